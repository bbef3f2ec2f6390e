#pragma once
// A message of the program. It opens over the window the user works in (the
// main window when none is active), but belongs to the program as a whole
// rather than to that window: the window manager then keeps it above every
// window of the program, whichever of them is raised or clicked while it
// stands. Some of the program's windows (course, simulator) stay above all
// others: while one of them is shown, the message stays above as well, else
// it would open beneath them.
#include <QMessageBox>

namespace platform {

class Meldungsbox : public QMessageBox {
public:
    explicit Meldungsbox(const QString& text, const QString& titel);

protected:
    void showEvent(QShowEvent* e) override;

private:
    static QWidget* eltern();
};

} // namespace platform
