#pragma once
// The keyboard as the program's original platform handles it, where Qt's
// widgets differ: Enter presses a focused button, a field the user replaces
// has its text selected when the keyboard brings the focus to it, and a list
// acts on a selection moved by key as on a click. A dialog shown again starts
// with the keyboard where it started when new.
#include <QListWidget>

#include <functional>

class QLineEdit;

namespace platform {

// Enter (also the keypad's) on a focused push button presses it, as Space
// does, in every window of the program; buttons that Qt already presses on
// Enter (a dialog's default buttons) keep their own handling. The button
// that Enter presses is the one drawn as the default: a focused button is
// drawn so, and the window's default button plain while another button has
// the focus. Installed once, before the first window is made.
void enterDruecktKnoepfe();

// A dialog or tool window that the program keeps between its uses starts
// every showing with the focus where it started when new, whichever control
// the user left it on: on the control that had the focus as the dialog first
// showed, else where the dialog chose then. A focus that the program gives
// the dialog while it is hidden, or as it shows, stays. Installed once.
void dialogeBeginnenWieNeu();

// The focus goes to `feld` with its whole text selected, so that what the
// user types next replaces it.
void fokusMitAuswahl(QLineEdit* feld);

// A list whose selection, moved by a key (arrows, Home, End, Page Up/Down,
// a typed letter), runs `beiTastenwahl` as a click on the new line does.
class Auswahlliste : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> beiTastenwahl;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace platform
