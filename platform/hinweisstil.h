#pragma once
// The look of the small notice windows shown while files are converted:
// white background, bold "MS Sans Serif" 13 px (Liberation Sans here).
class QWidget;

namespace platform {

void hinweisStil(QWidget* w);

} // namespace platform
