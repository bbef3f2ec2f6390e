#pragma once
// Window places kept between runs. The stored place of a top-level window is
// the top-left corner of its frame (title bar included), the same corner it
// is put back at, and it is kept so that the title bar stays on a screen.
#include <QPoint>

class QWidget;

namespace platform {

// The top-left corner of the window's frame, as stored.
QPoint rahmenposition(const QWidget* w);

// The corner moved so that a title bar there lies on one of the screens: the
// frame's top inside the screen's available area and at least `sichtbar`
// pixels of the title bar's width on it.
QPoint rahmenpositionAufBildschirm(QPoint rahmen, int breite, int sichtbar = 80);

// Puts the window's frame corner at `rahmen` (kept on a screen). A window
// that is not yet shown is moved again once the window manager has framed
// it, so the client area never stands in for the frame.
void setzeRahmenposition(QWidget* w, QPoint rahmen);

} // namespace platform
