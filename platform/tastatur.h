#pragma once
// The keyboard as the program's original platform handles it, where Qt's
// widgets differ: Enter presses a focused button, a field the user replaces
// has its text selected when the keyboard brings the focus to it, and a list
// acts on a selection moved by key as on a click.
#include <QListWidget>

#include <functional>

class QLineEdit;

namespace platform {

// Enter (also the keypad's) on a focused push button presses it, as Space
// does, in every window of the program; buttons that Qt already presses on
// Enter (a dialog's default buttons) keep their own handling. Installed once.
void enterDruecktKnoepfe();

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
