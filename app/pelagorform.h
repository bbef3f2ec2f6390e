#pragma once
// The main window: the frame around the map window, with the tool bar and the
// status bar. It decides at its creation whether this start is a further
// instance, sets up the program's folders, keeps the activation flag and asks
// before the program ends.
#include <QMainWindow>
#include <QStringList>

class QCloseEvent;
class QStatusBar;
class QToolBar;

class TPelagorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPelagorForm(QWidget* parent = nullptr);
    // With the command-line arguments given explicitly (arguments()[0] is the program).
    explicit TPelagorForm(const QStringList& argumente, QWidget* parent = nullptr);

    // The creation handler; run by the constructor.
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    // Asks the quit dialog; on yes ends the program's work and sets canClose.
    void FormCloseQuery(bool& canClose);

    // Starts the download program (with "/Synop" unless ohneSynop).
    void startdownloader(bool ohneSynop);

    // True when the creation found a running instance, brought it to the
    // front and this start is to end (status 0) before any window shows.
    bool andereInstanzGefunden() const { return andereInstanz_; }

    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;

    static constexpr int kToolBarHoehe = 30;
    static constexpr int kStatusBarHoehe = 19;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QStringList argumente_;
    bool andereInstanz_ = false;
};

extern TPelagorForm* PelagorForm;

namespace app {

// The caption under which a running Pelagor's message window is looked for.
inline constexpr const char* kInfoFensterPelagor = "Info Pelagor";
// The local socket of the download program.
inline constexpr const char* kDownloaderName = "Pelagor-Download";

// The download program: PelagorDl beside this program, else on PATH; empty
// when it is not installed.
QString downloaderProgramm();
// Command-line arguments of the download program.
QStringList downloaderArgumente(bool ohneSynop);
// True when the download program is running (its socket answers).
bool downloaderLaeuft();
// Asks a running download program to quit (frame 0x0012, 0, 0); does not wait.
bool beendeDownloader();

} // namespace app
