// Start-up: the windows and their order, the single-instance hand-over, the
// quit dialog, the download program; end to end with the real program.
#include "app/aboutbox.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/hilfeform.h"
#include "app/hqform.h"
#include "app/jnform.h"
#include "app/legendeform.h"
#include "app/pelagorform.h"
#include "app/versionform.h"
#include "editors/achtungform.h"
#include "editors/bildform.h"
#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeaform.h"
#include "editors/routeeform.h"
#include "editors/suchform.h"
#include "editors/trackform.h"
#include "editors/videoform.h"
#include "editors/zeitform.h"
#include "editors/zentrform.h"
#include "enc/ecdisaform.h"
#include "enc/ecdisform.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "navigation/aisform.h"
#include "navigation/kursform.h"
#include "navigation/quellen.h"
#include "navigation/simulform.h"
#include "osm/osmaform.h"
#include "osm/osmform.h"
#include "platform/infofenster.h"
#include "platform/ordner.h"
#include "project/hinweisform.h"
#include "project/projektform.h"
#include "weather/gridform.h"
#include "weather/tidekalform.h"
#include "weather/wetterform.h"
#include "tests/common/ereignisse.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

template <class F>
bool warteBis(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString programm()
{
    return testutil::programm("Pelagor");
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QStringList gespeicherteSchluessel()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Halvorix", "Pelagor");
    return s.allKeys();
}

} // namespace

TEST(Start, CreatesAllWindowsWithTheMapWindowInTheMainWindow)
{
    const auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    const QStringList namen = app::formularReihenfolge();
    ASSERT_EQ(namen.size(), 31);
    EXPECT_EQ(namen.first(), "PelagorForm");
    EXPECT_EQ(namen.last(), "KartenForm");
    QSet<QString> gefunden;
    for (QWidget* w : QApplication::allWidgets())
        if (namen.contains(w->objectName())) gefunden.insert(w->objectName());
    EXPECT_EQ(gefunden.size(), 31);
    // The map window fills the client area between tool bar and status bar,
    // and grows with the main window; tool buttons and status text are whole.
    EXPECT_TRUE(PelagorForm->centralWidget()->isAncestorOf(KartenForm));
    PelagorForm->resize(1000, 700);
    PelagorForm->show();
    QCoreApplication::processEvents();
    auto inHaupt = [](QWidget* w) { return QRect(w->mapTo(PelagorForm, QPoint(0, 0)), w->size()); };
    const QRect karte = inHaupt(KartenForm), zentrum = inHaupt(PelagorForm->centralWidget());
    EXPECT_EQ(karte.right(), zentrum.right());
    EXPECT_EQ(karte.bottom(), zentrum.bottom());
    EXPECT_GT(karte.width(), zentrum.width() / 2);
    EXPECT_LE(inHaupt(PelagorForm->ToolBar).bottom(), karte.top());
    EXPECT_GE(inHaupt(PelagorForm->StatusBar).top(), karte.bottom());
    EXPECT_GE(PelagorForm->StatusBar->height(), PelagorForm->StatusBar->fontMetrics().height());
    for (QWidget* knopf : PelagorForm->ToolBar->findChildren<QToolButton*>())
        if (knopf->isVisibleTo(PelagorForm->ToolBar))
            EXPECT_GE(PelagorForm->ToolBar->height(), knopf->height()) << knopf->objectName().toStdString();
    const QSize vorher = KartenForm->size();
    PelagorForm->resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(KartenForm->width() - vorher.width(), 200);
    EXPECT_EQ(KartenForm->height() - vorher.height(), 100);
    PelagorForm->hide();
    EXPECT_EQ(PelagorForm->windowTitle(), "Pelagorix");

    // The folders exist, end with "/", and the user folder is documents + "Pelagor/".
    const platform::Ordner& o = platform::ordner();
    for (const QString& f : {o.Projektordner, o.Benutzerordner, o.Trackordner, o.Datenordner, o.EncOrdner,
                             o.OsmOrdner}) {
        EXPECT_TRUE(f.endsWith('/')) << f.toStdString();
        EXPECT_TRUE(QDir(f).exists()) << f.toStdString();
    }
    EXPECT_EQ(o.Benutzerordner, o.Projektordner);
    EXPECT_TRUE(o.Benutzerordner.endsWith("/Pelagor/"));
    EXPECT_EQ(o.Trackordner, o.Benutzerordner + "Tracks/");
    EXPECT_TRUE(o.Datenordner.startsWith(QDir::homePath())) << "no folder outside the user's home";
    EXPECT_TRUE(o.Datenordner.endsWith("/Halvorix/Pelagor/"));

    // The message window opened under "Info " + this program's name.
    EXPECT_EQ(AboutBox->windowTitle(), platform::eigenerInfoFensterTitel());
    EXPECT_TRUE(platform::infoFensterLaeuft(AboutBox->windowTitle()));
}

namespace {
// What each entry of the service table holds now (the type of its function).
std::map<std::string, std::string> dienstbelegung()
{
#define DIENST(x) std::pair<const char*, const std::type_info&>(#x, Dienste.x.target_type())
    const std::pair<const char*, const std::type_info&> eintraege[] = {
        DIENST(loaddaten),
        DIENST(loadliste),
        DIENST(loaddefault),
        DIENST(adddateien),
        DIENST(updateTimerLaeuft),
        DIENST(setUpdateTimer),
        DIENST(filterload),
        DIENST(messAnzeigen),
        DIENST(punkteGeopos),
        DIENST(videoSichtbar),
        DIENST(zeigetextbild),
        DIENST(editpunkt),
        DIENST(editroute),
        DIENST(playvideofile),
        DIENST(zeigeliste),
        DIENST(encres),
        DIENST(encsetfarben),
        DIENST(encsetlicht),
        DIENST(encsettext),
        DIENST(encsetttw),
        DIENST(encsetzellfilter),
        DIENST(encdel),
        DIENST(osmok),
        DIENST(osmdel),
        DIENST(startnavigation),
        DIENST(stopnavigation),
        DIENST(loadhilfetext),
        DIENST(showhilfe),
        DIENST(lalopanelSichtbar),
        DIENST(kopieren),
        DIENST(farbhoehentext),
        DIENST(oeffne),
        DIENST(markenBild),
        DIENST(markenBildZeigen),
    };
#undef DIENST
    std::map<std::string, std::string> m;
    for (const auto& [name, typ] : eintraege)
        m[name] = typ.name();
    return m;
}
} // namespace

// The subsystems are wired in their one registration place before any window
// exists: making the windows changes no entry of the service table, and the
// entries a window serves reach it once it is there.
TEST(Start, WindowsWireNoServiceAndTheServicesReachThem)
{
    app::subsystemeAnmelden();
    const auto vorher = dienstbelegung();
    const auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    const auto nachher = dienstbelegung();
    for (const auto& [name, typ] : vorher)
        EXPECT_EQ(nachher.at(name), typ) << name << " set by a window";

    EXPECT_FALSE(Dienste.lalopanelSichtbar());
    PelagorForm->LaLoPanel->setVisible(true);
    PelagorForm->show();
    EXPECT_TRUE(Dienste.lalopanelSichtbar());
    PelagorForm->hide();
    Dienste.setUpdateTimer(true);
    EXPECT_TRUE(ProjektForm->UpdateTimer->isActive());
    Dienste.setUpdateTimer(false);
    EXPECT_FALSE(ProjektForm->UpdateTimer->isActive());
    EXPECT_EQ(Dienste.markenBild(), &KartenForm->KartenImage->Bild);
}

// "/S800X600" with the layer tree shown: the main window makes room for the
// tree, the bars and the frames, so the whole picture of that size shows
// inside the map area, its border included.
TEST(Start, PictureOfTheCommandLineSizeShowsWholeBesideTheLayerTree)
{
    const struct {
        const char* groesse;
        QSize bild;
    } faelle[] = {{"/S800X600", {800, 600}}, {"/S1100X700", {1100, 700}}};
    for (const auto& fall : faelle) {
        const auto fenster = app::erzeugeFormulare({"Pelagor", fall.groesse});
        ASSERT_TRUE(fenster);
        PelagorForm->show();
        ASSERT_TRUE(PelagorForm->FilterTreeView && PelagorForm->FilterTreeView->isVisible());
        // the first picture is drawn once the start is over
        warteBis([] { return KartenForm->KartenImage->Bild.size() != QSize(1921, 1081); }, 30000);
        QCoreApplication::processEvents();
        EXPECT_EQ(KartenForm->KartenImage->Bild.size(), fall.bild) << fall.groesse;
        const QRect bild(KartenForm->KartenImage->mapTo(PelagorForm, QPoint(0, 0)), fall.bild);
        const QRect karte(KartenForm->mapTo(PelagorForm, QPoint(0, 0)), KartenForm->size());
        EXPECT_TRUE(karte.contains(bild)) << fall.groesse << ": map area " << karte.width() << " x "
                                          << karte.height();
        EXPECT_TRUE(PelagorForm->rect().contains(bild)) << fall.groesse;
        EXPECT_LT(bild.bottom(), PelagorForm->StatusBar->geometry().top()) << fall.groesse;
        const QRect baum(PelagorForm->FilterTreeView->mapTo(PelagorForm, QPoint(0, 0)),
                         PelagorForm->FilterTreeView->size());
        EXPECT_FALSE(baum.intersects(bild)) << fall.groesse;
        PelagorForm->hide();
    }
}

// No window keeps a file dialog from the start: a file dialog watches its
// folder from its creation on and kept reading every file of the working
// folder for the whole run, so the program's end waited for it.
TEST(Start, NoFileDialogWatchesAFolderFromTheStart)
{
    const auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w->findChildren<QFileDialog*>().isEmpty()) << w->objectName().toStdString();
}

// The windows shown from the map belong to the main window, so the window
// manager keeps them above it when the map is clicked.
TEST(Start, ToolWindowsBelongToTheMainWindow)
{
    const auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    PelagorForm->show();
    ASSERT_NE(PelagorForm->windowHandle(), nullptr);
    for (QWidget* w : {static_cast<QWidget*>(AisForm), static_cast<QWidget*>(KursForm),
                       static_cast<QWidget*>(WetterForm), static_cast<QWidget*>(EcdisaForm)}) {
        w->show();
        ASSERT_NE(w->windowHandle(), nullptr) << w->objectName().toStdString();
        EXPECT_EQ(w->windowHandle()->transientParent(), PelagorForm->windowHandle()) << w->objectName().toStdString();
        w->hide();
    }
    // The main window itself belongs to no window.
    EXPECT_EQ(PelagorForm->windowHandle()->transientParent(), nullptr);
}

// One owner holds the windows: when it ends (main() ends it after the event
// loop), every window is gone, shown or not, and no window pointer is left
// leading to a window that is gone. A new start in the same process finds no
// instance of its own still running.
TEST(Start, WindowsGoWithTheirOwnerAndNoPointerIsLeft)
{
    auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    const QStringList namen = app::formularReihenfolge();
    std::vector<std::pair<QString, QPointer<QWidget>>> erzeugt;
    QSet<QString> gefunden;
    for (QWidget* w : QApplication::allWidgets())
        if (namen.contains(w->objectName())) {
            erzeugt.emplace_back(w->objectName(), w);
            gefunden.insert(w->objectName());
        }
    ASSERT_EQ(gefunden.size(), namen.size());
    PelagorForm->show();
    for (QWidget* w : std::initializer_list<QWidget*>{AisForm, KursForm, WetterForm, EcdisaForm, ProjektForm})
        w->show();
    QCoreApplication::processEvents();

    fenster.reset();
    for (const auto& [name, w] : erzeugt)
        EXPECT_TRUE(w.isNull()) << name.toStdString() << " outlived its owner";
    // in the order of their creation
    const QWidget* const zeiger[] = {
        PelagorForm, ProjektForm, HinweisForm, LegendeForm, BildForm,   VideoForm,   WetterForm, TrackForm,
        ZentrForm,   SuchForm,    MessForm,    TidekalForm, SimulForm,  KursForm,    PunkteForm, RouteeForm,
        AchtungForm, HilfeForm,   AboutBox,    VersionForm, JNForm,     ZeitForm,    RouteAForm, HQForm,
        AisForm,     GridForm,    EcdisForm,   EcdisaForm,  OsmForm,    OsmaForm,    KartenForm};
    ASSERT_EQ(std::size(zeiger), size_t(namen.size()));
    for (size_t i = 0; i < std::size(zeiger); ++i)
        EXPECT_EQ(zeiger[i], nullptr) << namen[int(i)].toStdString() << " still leads to a window that is gone";

    fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster) << "the first windows left their instance running";
    EXPECT_TRUE(PelagorForm->centralWidget()->isAncestorOf(KartenForm));
}

// The scan for serial devices runs beside the start; when it is over (and at
// the latest when the navigation box opens) the port list names each device
// after its number, as a scan at the list's creation would have.
TEST(Start, PortListNamesTheSerialDevicesOnceTheirScanIsOver)
{
    const QStringList geraete = navigation::seriellePorts();
    auto erwartet = [&geraete](int i) {
        return i <= geraete.size() ? QString::number(i) + "  " + geraete[i - 1] : QString::number(i);
    };
    for (const bool boxGeoeffnet : {false, true}) {
        const auto fenster = app::erzeugeFormulare();
        ASSERT_TRUE(fenster);
        QComboBox* liste = PelagorForm->ComComboBox;
        if (boxGeoeffnet)
            PelagorForm->EditNavItemClick();
        else if (!geraete.isEmpty())
            EXPECT_TRUE(warteBis([&] { return liste->itemText(1) == erwartet(1); }));
        ASSERT_EQ(liste->count(), 100);
        EXPECT_EQ(liste->itemText(0), "-");
        for (int i = 1; i <= 99; ++i)
            EXPECT_EQ(liste->itemText(i), erwartet(i)) << boxGeoeffnet;
        PelagorForm->NavGroupBox->hide();
    }
}

// The keyboard starts on the map: a key typed right after the start (a
// blank, Enter) reaches no command button and opens no dialog.
TEST(Start, KeyboardStartsOnTheMap)
{
    const auto fenster = app::erzeugeFormulare();
    ASSERT_TRUE(fenster);
    int dialoge = 0;
    const auto alt = PelagorForm->dateidialog;
    PelagorForm->dateidialog = [&dialoge](TPelagorForm::Dialogart) {
        ++dialoge;
        return TPelagorForm::Dateiwahl{};
    };
    PelagorForm->show();
    PelagorForm->activateWindow();
    if (!warteBis([] { return PelagorForm->isActiveWindow(); }, 30000))
        GTEST_SKIP() << "the platform gives no window activation";
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    EXPECT_TRUE(fokus == KartenForm || KartenForm->isAncestorOf(fokus)) << fokus->objectName().toStdString();
    {
        const testutil::Tastenzeuge zeuge;
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), k);
        testutil::ereignisrunden(); // what the keys set off has run
        EXPECT_TRUE(zeuge.knoepfe.isEmpty()) << zeuge.knoepfe.join(' ').toStdString();
    }
    EXPECT_EQ(dialoge, 0);
    PelagorForm->dateidialog = alt;
    PelagorForm->hide();
    warteBis([] { return !PelagorForm->isActiveWindow(); }, 30000);
}

TEST(Start, ActivationFlagFollowsTheMainWindow)
{
    TPelagorForm f(QStringList{"Pelagor", "/S"});
    HauptfensterAktiv = 0;
    f.show();
    f.activateWindow();
    warteBis([&] { return f.isActiveWindow(); }, 30000);
    if (!f.isActiveWindow()) GTEST_SKIP() << "the platform gives no window activation";
    EXPECT_EQ(HauptfensterAktiv, 1);
    QWidget other;
    other.show();
    other.activateWindow();
    warteBis([&] { return !f.isActiveWindow(); }, 30000);
    EXPECT_EQ(HauptfensterAktiv, 0);
}

TEST(Start, QuitDialogNoKeepsRunningAndWritesNothingYesSaves)
{
    TPelagorForm f(QStringList{"Pelagor", "Projekt.txt"});
    PelagorForm = &f;
    JNForm = new TJNForm;
    ProgrammBereit = 1;
    const QStringList vorher = gespeicherteSchluessel();
    ASSERT_TRUE(vorher.isEmpty());

    bool canClose = true;
    QTimer::singleShot(50, [] { JNForm->NeinBitBtn->click(); });
    f.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(ProgrammBereit, 1);
    EXPECT_TRUE(gespeicherteSchluessel().isEmpty());

    // Closing the dialog by its close box is not a yes either.
    QTimer::singleShot(50, [] { JNForm->reject(); });
    f.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);

    // A yes while maximised saves the normal place and size, not the
    // maximised ones the window still has until it is restored.
    f.setGeometry(110, 130, 700, 500);
    f.show();
    f.showMaximized();
    warteBis([&] { return f.isMaximized() && f.height() != 500; }, 30000);
    ASSERT_TRUE(f.isMaximized());
    const QRect normal = f.normalGeometry();
    ASSERT_NE(normal.height(), f.height());
    QTimer::singleShot(50, [] { JNForm->JaBitBtn->click(); });
    f.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(ProgrammBereit, 0);
    EXPECT_FALSE(f.isMaximized());
    EXPECT_FALSE(gespeicherteSchluessel().isEmpty());
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Halvorix", "Pelagor");
    EXPECT_EQ(s.value("Width").toInt(), normal.width());
    EXPECT_EQ(s.value("Height").toInt(), normal.height());
    EXPECT_EQ(s.value("Left").toInt(), normal.left());
    EXPECT_EQ(s.value("Top").toInt(), normal.top());
    delete JNForm;
    JNForm = nullptr;
    PelagorForm = nullptr;
}

// The quit question answers yes only on purpose: Enter and Escape leave the
// program running, the yes button ends it. The loading notice shows a file's
// whole name.
TEST(Start, DialogsAnswerAsTheUserMeansThem)
{
    auto taste = [](QWidget* w, int key) {
        QKeyEvent d(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &d);
    };
    const struct { const char* was; std::function<void(TJNForm&)> tun; int antwort; } faelle[] = {
        {"Ja", [](TJNForm& f) { f.JaBitBtn->click(); }, TJNForm::kJa},
        {"Nein", [](TJNForm& f) { f.NeinBitBtn->click(); }, TJNForm::kNein},
        {"Enter", [&](TJNForm& f) { taste(&f, Qt::Key_Return); }, TJNForm::kNein},
        {"Escape", [&](TJNForm& f) { taste(&f, Qt::Key_Escape); }, QDialog::Rejected},
    };
    for (const auto& f : faelle) {
        TJNForm jn;
        jn.show();
        f.tun(jn);
        EXPECT_FALSE(jn.isVisible()) << f.was;
        EXPECT_EQ(jn.result(), f.antwort) << f.was;
    }
    TJNForm jn;
    EXPECT_TRUE(jn.EndeLabel->text().contains("beenden"));

    THinweisForm hinweis;
    hinweis.show();
    const QString name = QStringLiteral("Ostsee_Kieler_Bucht.osm");
    hinweis.DateinamenLabel->setText(name);
    EXPECT_GE(hinweis.DateinamenLabel->contentsRect().width(),
              hinweis.DateinamenLabel->fontMetrics().horizontalAdvance(name));
    EXPECT_TRUE(hinweis.DateinamenLabel->isVisibleTo(&hinweis));
}

TEST(Start, DownloadProgramIsFoundStartedAndAskedToQuit)
{
    EXPECT_EQ(app::downloaderArgumente(true), QStringList());
    EXPECT_EQ(app::downloaderArgumente(false), QStringList{"/Synop"});

    QTemporaryDir bin;
    const QByteArray altPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    EXPECT_EQ(app::downloaderProgramm(), QString()); // not installed
    QFile f(bin.filePath("PelagorDl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(app::downloaderProgramm(), bin.filePath("PelagorDl"));
    qputenv("PATH", altPath);

    // Quit request: frame 0x0012, 0, 0 on the socket "Pelagor-Download".
    EXPECT_FALSE(app::downloaderLaeuft());
    EXPECT_FALSE(app::beendeDownloader());
    QLocalServer dl;
    QLocalServer::removeServer(app::kDownloaderName);
    ASSERT_TRUE(dl.listen(app::kDownloaderName));
    QByteArray empfangen;
    QObject::connect(&dl, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = dl.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&, s] { empfangen += s->readAll(); });
    });
    EXPECT_TRUE(app::beendeDownloader());
    ASSERT_TRUE(warteBis([&] { return empfangen.size() >= 12; }));
    EXPECT_EQ(empfangen.toHex(), QByteArray("120000000000000000000000"));
}

// With a running instance (here the test plays it), a start without any
// parameter hands over and ends with 0; a start with a parameter runs.
TEST(Start, SecondStartWithoutParametersHandsOverAndEnds)
{
    std::vector<platform::InfoNachricht> empfangen;
    platform::InfoServer erster;
    ASSERT_TRUE(erster.starte(app::kInfoFensterPelagor, [&](const platform::InfoNachricht& n) {
        empfangen.push_back(n);
        return true;
    }));

    QProcess zweiter;
    zweiter.setProcessEnvironment(offscreen());
    zweiter.start(programm(), {});
    ASSERT_TRUE(zweiter.waitForStarted(testutil::kProzessGrenze));
    ASSERT_TRUE(warteBis([&] { return zweiter.state() == QProcess::NotRunning; }, testutil::kProzessGrenze));
    EXPECT_EQ(zweiter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zweiter.exitCode(), 0);
    ASSERT_EQ(empfangen.size(), 1u);
    EXPECT_EQ(empfangen[0].nachricht, platform::WM_INFOBEFEHL);
    EXPECT_EQ(empfangen[0].wParam, platform::INFO_VORNE);

    // With a parameter it makes its windows (it names the steps of its start)
    // and runs on.
    QProcess mitProjekt;
    QProcessEnvironment schritte = offscreen();
    schritte.insert("QT_LOGGING_RULES", "pelagor.start.info=true");
    mitProjekt.setProcessEnvironment(schritte);
    mitProjekt.start(programm(), {QDir::temp().filePath("kein-projekt.txt")});
    ASSERT_TRUE(mitProjekt.waitForStarted(testutil::kProzessGrenze));
    QByteArray fehler;
    warteBis([&] {
        fehler += mitProjekt.readAllStandardError();
        return fehler.contains("windows created") || mitProjekt.state() == QProcess::NotRunning;
    }, testutil::kProzessGrenze);
    EXPECT_TRUE(fehler.contains("windows created")) << fehler.toStdString();
    EXPECT_EQ(mitProjekt.state(), QProcess::Running);
    EXPECT_EQ(empfangen.size(), 1u);
    mitProjekt.kill();
    mitProjekt.waitForFinished(testutil::kProzessGrenze);
}

// The real program: a second start brings it to the front and ends; a
// position message moves its map centre.
TEST(Start, RunningProgramTakesMessagesFromOtherProcesses)
{
    QProcess erster;
    erster.setProcessEnvironment(offscreen());
    erster.setProcessChannelMode(QProcess::MergedChannels);
    erster.start(programm(), {});
    ASSERT_TRUE(erster.waitForStarted(testutil::kProzessGrenze));
    ASSERT_TRUE(warteBis([&] {
                    return platform::infoFensterLaeuft(app::kInfoFensterPelagor) || erster.state() == QProcess::NotRunning;
                }, testutil::kProzessGrenze) &&
                platform::infoFensterLaeuft(app::kInfoFensterPelagor))
        << erster.readAll().toStdString();

    QProcess zweiter;
    zweiter.setProcessEnvironment(offscreen());
    zweiter.start(programm(), {});
    ASSERT_TRUE(zweiter.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(zweiter.exitCode(), 0);

    QProcess send;
    // (the program, busy with its start, answers when it gets to it)
    send.start(testutil::tool("infosend"), {"--warten", QString::number(testutil::kProzessGrenze), "0x8191", "54500000", "10250000"});
    ASSERT_TRUE(send.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(send.exitCode(), 0);
    QByteArray ausgabe;
    warteBis([&] {
        ausgabe += erster.readAll();
        return ausgabe.contains("map centre 54.500000 10.250000") || erster.state() == QProcess::NotRunning;
    }, testutil::kProzessGrenze);
    EXPECT_TRUE(ausgabe.contains("map centre 54.500000 10.250000")) << ausgabe.toStdString();
    EXPECT_EQ(erster.state(), QProcess::Running);
    erster.kill();
    erster.waitForFinished(testutil::kProzessGrenze);
}

// A further instance, started with a project while another runs, imports into
// working files of its own: the first instance's files stay as they are.
TEST(Start, FurtherInstanceWorksOnItsOwnWorkingFiles)
{
    EXPECT_GE(platform::sperreDatenordner(), 1); // this process plays the first instance
    const QString erster = platform::ordner().Datenordner;
    ASSERT_TRUE(QDir().mkpath(erster));
    QFile poi(erster + "Track.dat");
    ASSERT_TRUE(poi.open(QIODevice::WriteOnly));
    poi.write(QByteArray(40, '\0'));
    poi.close();
    const QByteArray vorher = QByteArray(40, '\0');

    QTemporaryDir projektordner;
    QFile gpx(projektordner.filePath("weg.gpx"));
    ASSERT_TRUE(gpx.open(QIODevice::WriteOnly));
    gpx.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
              "<trk><name>Zweit</name><trkseg><trkpt lat=\"54.1\" lon=\"10.1\"/><trkpt lat=\"54.2\" lon=\"10.2\"/>"
              "</trkseg></trk></gpx>\n");
    gpx.close();
    QFile projekt(projektordner.filePath("Zweit.txt"));
    ASSERT_TRUE(projekt.open(QIODevice::WriteOnly));
    projekt.write("Gpx1=weg.gpx\r\n");
    projekt.close();

    QProcess zweiter;
    zweiter.setProcessEnvironment(offscreen());
    zweiter.setProcessChannelMode(QProcess::MergedChannels);
    // The options before the project file: it is found at any position.
    zweiter.start(programm(), {"/S800X600", "/MS20", projekt.fileName()});
    ASSERT_TRUE(zweiter.waitForStarted(testutil::kProzessGrenze));
    const QString eigener = erster + "Instanz2/Track.dat";
    const bool importiert =
        warteBis([&] { return QFileInfo(eigener).size() > 40 || zweiter.state() == QProcess::NotRunning; }, testutil::kProzessGrenze) &&
        QFileInfo(eigener).size() > 40;
    zweiter.kill();
    zweiter.waitForFinished(testutil::kProzessGrenze);
    ASSERT_TRUE(importiert) << zweiter.readAll().toStdString();
    QFile nachher(erster + "Track.dat");
    ASSERT_TRUE(nachher.open(QIODevice::ReadOnly));
    EXPECT_EQ(nachher.readAll(), vorher) << "the first instance's working file was changed";
    EXPECT_TRUE(QFile::exists(erster + "Instanz2/Pelagor.lock"));
}
