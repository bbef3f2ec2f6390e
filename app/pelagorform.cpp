#include "app/pelagorform.h"
#include "platform/meldungsbox.h"

#include "app/jnform.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "platform/infofenster.h"
#include "platform/ordner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QtEndian>

TPelagorForm* PelagorForm = nullptr;

TPelagorForm::TPelagorForm(QWidget* parent) : TPelagorForm(QCoreApplication::arguments(), parent) {}

TPelagorForm::TPelagorForm(const QStringList& argumente, QWidget* parent)
    : QMainWindow(parent), argumente_(argumente)
{
    setObjectName("PelagorForm");
    // The map finds the main window through its window registry.
    mapview::setzeHauptfenster([] { return static_cast<QMainWindow*>(PelagorForm); });
    setWindowTitle("Pelagorix");
    FormCreate();
}

void TPelagorForm::FormCreate()
{
    ProgrammBereit = 0;

    // Single instance: a start without any parameter hands over to a running
    // Pelagor, which comes to the front, and ends.
    if (argumente_.size() <= 1 && platform::infoFensterLaeuft(app::kInfoFensterPelagor)) {
        platform::sendeInfo(app::kInfoFensterPelagor,
                            {platform::WM_INFOBEFEHL, platform::INFO_VORNE, 0});
        andereInstanz_ = true;
        return;
    }

    platform::initOrdner();
    QCoreApplication::processEvents();

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setFixedHeight(kToolBarHoehe);
    addToolBar(Qt::TopToolBarArea, ToolBar);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setFixedHeight(kStatusBarHoehe);
    setStatusBar(StatusBar);

    // Menus, tool-bar controls, status panels, the layer tree and the
    // settings boxes.
    erzeugeMenues();
    erzeugeEbenenbaum();
    erzeugeEinstellboxen();
    // The status panels only show texts: the mouse over them is the status
    // bar's (its measure zone lies over panels 1 to 3).
    for (QWidget* panel : StatusPanel)
        if (panel)
            panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Enter typed into the scale box reaches the box itself.
    if (MasstabComboBox)
        MasstabComboBox->installEventFilter(this);

    // The design size; the stored position and size replace it when the map
    // window reads the settings.
    resize(760, 550);
}

void TPelagorForm::FormActivate()
{
    HauptfensterAktiv = 1;
}

void TPelagorForm::FormDeactivate()
{
    HauptfensterAktiv = 0;
}

void TPelagorForm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) FormActivate();
        else FormDeactivate();
    }
    QMainWindow::changeEvent(e);
}

void TPelagorForm::FormCloseQuery(bool& canClose)
{
    if (JNForm)
        platform::ueberAllenFenstern(JNForm, this);
    const int antwort = JNForm ? JNForm->exec() : TJNForm::kJa;
    canClose = antwort == TJNForm::kJa;
    if (!canClose) return;
    ProgrammBereit = 0;
    // saveeinstellungen writes the normal window's position and size and
    // turns the window normal only afterwards: a window manager restores it
    // later, so the geometry read right after showNormal() would still be
    // the maximised one.
    const QString fehler = saveeinstellungen();
    if (!fehler.isEmpty())
        platform::meldungsfenster(this, windowTitle(), fehler);
    app::beendeDownloader();
}

void TPelagorForm::closeEvent(QCloseEvent* e)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        e->ignore();
        return;
    }
    e->accept();
    // The tool windows are top-level windows of their own: the end of the main
    // window ends the program.
    QCoreApplication::quit();
}

void TPelagorForm::startdownloader(bool ohneSynop)
{
    const QString programm = app::downloaderProgramm();
    if (programm.isEmpty()) {
        platform::meldungsfenster(this, windowTitle(),
                                  QString::fromUtf8("Das Download-Programm PelagorDl ist nicht installiert."),
                                  QMessageBox::Information);
        return;
    }
    if (!QProcess::startDetached(programm, app::downloaderArgumente(ohneSynop)))
        platform::meldungsfenster(this, windowTitle(),
                                  QString::fromUtf8("Das Download-Programm PelagorDl lässt sich nicht starten."),
                                  QMessageBox::Information);
}

namespace app {

QString downloaderProgramm()
{
    const QFileInfo neben(QCoreApplication::applicationDirPath() + "/PelagorDl");
    if (neben.isFile() && neben.isExecutable()) return neben.absoluteFilePath();
    return QStandardPaths::findExecutable("PelagorDl");
}

QStringList downloaderArgumente(bool ohneSynop)
{
    return ohneSynop ? QStringList() : QStringList{"/Synop"};
}

bool downloaderLaeuft()
{
    QLocalSocket s;
    s.connectToServer(kDownloaderName);
    const bool ok = s.waitForConnected(300);
    if (ok) s.abort();
    return ok;
}

bool beendeDownloader()
{
    QLocalSocket s;
    s.connectToServer(kDownloaderName);
    if (!s.waitForConnected(300)) return false;
    QByteArray rahmen(12, '\0');
    qToLittleEndian<qint32>(0x0012, rahmen.data());
    s.write(rahmen);
    const bool ok = s.waitForBytesWritten(500);
    s.disconnectFromServer();
    return ok;
}

} // namespace app
