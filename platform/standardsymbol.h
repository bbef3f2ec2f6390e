#pragma once
// The style's standard pictures (OK, cancel, arrows, ...) for buttons.
#include <QIcon>
#include <QStyle>

class QWidget;

namespace platform {

// `w->style()->standardIcon(art)`. The style decodes every size of the
// picture each time it is asked; this keeps one decoded copy per style,
// picture and layout direction of the program for the run.
QIcon standardSymbol(const QWidget* w, QStyle::StandardPixmap art);

} // namespace platform
