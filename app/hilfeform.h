#pragma once
// The program's help viewer: numbered topics of a plain text file, links
// between topics, back and forth in file order, printing of the shown topic.
//
// Help text lines are of three kinds: a line that reads whole as a whole
// number ends the topic before it and, when the number is above 0, opens the
// topic of that number; a line "#<digits>text" is a link to the topic of those
// digits, shown as "text" in blue; any other line is text (the first one after
// a topic number is the topic's title).
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class QWidget;
class QMenu;
class QAction;
class QPrinter;

class THilfeForm : public QDialog {
    Q_OBJECT
public:
    // `startText`: load "Help.txt" (else "Hilfe.txt") as the program does at
    // start; tests pass false to begin without any text.
    explicit THilfeForm(QWidget* parent = nullptr, bool startText = true);
    ~THilfeForm() override;

    QLabel* TopLabel = nullptr;
    QTextEdit* RichEdit = nullptr;
    QPushButton* ZurueckBitBtn = nullptr;
    QPushButton* WeiterBitBtn = nullptr;
    QPushButton* DruckBitBtn = nullptr;
    QPushButton* OKBitBtn = nullptr;
    QListWidget* HilfeListBox = nullptr; // every line of the help text
    QListWidget* IndexListBox = nullptr; // topic numbers above 0, file order
    QListWidget* LinkListBox = nullptr;  // each RichEdit line as read, then five empty lines

    // Reads a help text file (a relative name is looked up in the working
    // folder, then in the program's data folders). A file that cannot be
    // opened leaves the loaded text as it was; returns false then.
    bool LoadHilfe(const QString& datei);
    // Shows topic `thema` and the window (not modal).
    void ShowHilfe(int thema);

    void FormCreate();
    void ZurueckBitBtnClick();
    void WeiterBitBtnClick();
    void DruckBitBtnClick();
    void OKBitBtnClick();
    // The print dialog; false when cancelled. Tests replace it.
    std::function<bool(QPrinter&)> druckdialog;

    // Mouse released in the text: a link line under the caret opens its topic.
    void RichEditMouseUp();

    // The colour of RichEdit's line `zeile` (for tests and the printout).
    QColor zeilenfarbe(int zeile) const;
    // The text lines of RichEdit.
    QStringList textzeilen() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern THilfeForm* HilfeForm;

// `LoadHilfe` of that file on `HilfeForm`.
void loadhilfetext(const QString& datei);

namespace app {

// The topic the program shows for a help request with the keyboard focus on
// `fokus` (a control of any window) or with `menuAktion` highlighted in an
// open menu (then `fokus` is ignored). 0 when the window has no help topic.
int hilfethema(QWidget* fokus, QAction* menuAktion = nullptr);

} // namespace app
