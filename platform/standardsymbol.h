#pragma once
// The style's standard pictures (OK, cancel, arrows, ...) for buttons.
#include <QStyle>

class QAbstractButton;

namespace platform {

// Gives `knopf` the style's standard picture `art` (`style()->standardIcon`)
// when it is first made ready to be shown (polished), before its size is
// asked or it is drawn; at once when that has happened already. The style
// decodes every size of a picture each time it is asked, and most buttons
// are in windows the user may never open: those pictures are never read.
// One decoded copy per style, picture and layout direction serves the run.
void standardSymbolSetzen(QAbstractButton* knopf, QStyle::StandardPixmap art);

} // namespace platform
