#pragma once
// The messages, questions and notices of both programs, and the way they
// stand on the screen.
//
// A box belongs to a window (the one the user works in, else the main
// window) but stands above every window of the program: it stays above its
// own window and the others when one of them is clicked, and above a window
// that shows after it, the ones that stay on top (course, simulator) among
// them. A box is drawn as soon as it is on the screen, also when long work
// follows at once. The close button of its frame answers as its cancel
// button; a box without one offers no close button.
#include <QMessageBox>

class QWidget;

namespace platform {

// Gives a box or notice of the program (a dialog of its own as well) the
// place above all windows described above. Call it before the box shows;
// it holds for every later showing. `eigner`, when given, is the window the
// box belongs to from its next showing on (a box shared by several windows
// names the one that asks each time).
void ueberAllenFenstern(QWidget* box, QWidget* eigner = nullptr);

// Every dialog that the program opens and waits for (a colour, print, page
// or file dialog, a progress dialog, a dialog of its own) stands above all
// windows as a box does, from its first showing on, without a call of its
// own. Installed once at start.
void dialogeUeberAllenFenstern();

// Shows a box that does not wait for an answer and returns once the window
// manager has put it on the screen and it is drawn (at most about two
// seconds), so that work which follows at once leaves no empty box. Input
// stays queued meanwhile.
void zeigeGemalt(QWidget* box);

// The window a box belongs to when its caller names none: the active window,
// else the main window of the program (nullptr when neither exists).
QWidget* meldungsEigner();

class Meldungsbox : public QMessageBox {
public:
    // A message with "OK" (icon Warning), above all windows; `eigner` is the
    // window it belongs to (nullptr: meldungsEigner()).
    explicit Meldungsbox(const QString& text, const QString& titel, QWidget* eigner = nullptr,
                         QMessageBox::Icon symbol = QMessageBox::Warning,
                         QMessageBox::StandardButtons knoepfe = QMessageBox::Ok);

    void setVisible(bool sichtbar) override;
};

// A modal message with "OK".
void meldungsfenster(QWidget* eigner, const QString& titel, const QString& text,
                     QMessageBox::Icon symbol = QMessageBox::Warning);

// A modal question with "Yes" and "No" ("No" the default and the answer of
// the close button and Escape); true for "Yes".
bool jaNeinFrage(QWidget* eigner, const QString& titel, const QString& text);

} // namespace platform
