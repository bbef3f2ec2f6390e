#pragma once
// Helpers for the test programs that run on a real X server with openbox
// (tests/x*/, started through tests/common/xserver.sh): the window manager's
// stacking order and real input through the XTEST extension (xdotool).
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace testutil {

// True when the program runs on an X server (xcb), not offscreen.
bool echtesX();

// The window manager's stacking order of the program's top-level windows
// (_NET_CLIENT_LIST_STACKING), bottom first, as X window ids.
QList<WId> stapelung();

// True when both windows are managed and `oben` stands above `unten` in the
// window manager's stacking order.
bool liegtUeber(const QWidget* oben, const QWidget* unten);

// Runs xdotool with these arguments and waits for it; the events it sends
// go through the X server like a user's keys and clicks. Returns its exit
// status (-1 when it did not run).
int xdotool(const QStringList& argumente);

// Real key presses, as `xdotool key --clearmodifiers` names them ("Escape",
// "Tab", "ctrl+g"), each followed by a round of the event loop.
void xTasten(const QStringList& tasten);
// Real typing of a text.
void xTippen(const QString& text);
// A real click of the left button at a point of a widget.
void xKlick(const QWidget* w, QPoint wo);
void xKlick(const QWidget* w); // its centre

// The X server's window with the input focus (0 when none).
WId xFokusfenster();

// Returns once the window manager has handled every request and input sent
// before the call (the clicks and keys of xdotool, the program's own
// requests), the program every event that came of it, and the window
// manager what the program asked for in answer (a window raised again).
// What a test reads after it is the state that this input led to, however
// slow the machine; no fixed wait stands in for it. False when the window
// manager or the program did not answer within testutil::kProzessGrenze.
bool xAbgleich();

// Runs the event loop until the condition holds or `ms` have gone.
bool xWarte(const std::function<bool()>& bedingung, int ms = 5000);

} // namespace testutil

// Skips the current test when it does not run on a real X server.
#define REQUIRE_ECHTES_X()                                                                \
    do {                                                                                  \
        if (!testutil::echtesX())                                                         \
            GTEST_SKIP() << "needs a real X server (run through tests/common/xserver.sh)"; \
    } while (0)
