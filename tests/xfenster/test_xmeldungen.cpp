// Messages, questions and notices on a real X server with openbox: where
// they stand in the window manager's stacking order against the program's
// other windows (the course window stays on top of all others), whether
// they are drawn when they appear, and what their close button answers.
#include "tests/common/xecht.h"

#include "app/anmeldung.h"
#include "app/pelagorform.h"
#include "editors/achtungform.h"
#include "editors/routeeform.h"
#include "enc/ecdisform.h"
#include "enc/enckern.h"
#include "navigation/navanzeige.h"
#include "osm/osmform.h"
#include "platform/meldungsbox.h"
#include "platform/ordner.h"
#include "project/meldung.h"
#include "project/projektform.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testutil::liegtUeber;
using testutil::xWarte;

// A window of the program that stays on top of the others, as the course
// and the simulator window do.
struct ObenFenster : QWidget {
    ObenFenster(const char* name, QRect lage)
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(QString::fromLatin1(name));
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setGeometry(lage);
    }
};

void zeige(QWidget* w)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// The visible message box of the program (nullptr when none stands).
QMessageBox* offeneBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Runs `pruefe` once `box` gives a shown window, from inside the modal loop
// that the call under test runs; `fertig` tells whether it ran.
void sobaldOffen(const std::function<QWidget*()>& box, const std::function<void(QWidget*)>& pruefe, bool& fertig)
{
    auto* takt = new QTimer;
    takt->setInterval(50);
    QObject::connect(takt, &QTimer::timeout, [=, &fertig] {
        QWidget* b = box();
        if (!b || !b->windowHandle() || !b->windowHandle()->isExposed())
            return;
        takt->stop();
        takt->deleteLater();
        pruefe(b);
        fertig = true;
    });
    takt->start();
}

bool ueberAllen(const QWidget* box, std::initializer_list<const QWidget*> fenster)
{
    for (const QWidget* f : fenster)
        if (!liegtUeber(box, f))
            return false;
    return true;
}

TPelagorForm* hauptfenster()
{
    static TPelagorForm* f = [] {
        app::subsystemeAnmelden();
        auto* w = new TPelagorForm(QStringList{"Pelagor", "/test"});
        PelagorForm = w;
        if (!ProjektForm)
            ProjektForm = new TProjektForm;
        w->setGeometry(40, 40, 1000, 700);
        return w;
    }();
    return f;
}

} // namespace

// Datei > Neu over the course window: the question stands above the main and
// the course window, stays there when a window that stays on top shows later
// and when the main window is clicked, and Escape answers "No".
TEST(XMeldungen, MainWindowQuestionStandsAboveTheCourseWindow)
{
    REQUIRE_ECHTES_X();
    TPelagorForm* haupt = hauptfenster();
    zeige(haupt);
    ObenFenster kurs("KursForm", {300, 200, 500, 400});
    zeige(&kurs);
    ASSERT_TRUE(xWarte([&] { return liegtUeber(&kurs, haupt); }));

    const QString projekt = platform::ordner().Benutzerordner + QStringLiteral("Pelagor.txt");
    QFile p(projekt);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("Projekt\r\n");
    p.close();

    bool geprueft = false;
    bool oben = false, obenNachSimulator = false, obenNachKlick = false;
    ObenFenster simul("SimulForm", {500, 300, 300, 300});
    sobaldOffen(offeneBox, [&](QWidget* box) {
        oben = xWarte([&] { return ueberAllen(box, {haupt, &kurs}); });
        simul.show();
        QTest::qWaitForWindowExposed(&simul);
        obenNachSimulator = xWarte([&] { return ueberAllen(box, {haupt, &kurs, &simul}); });
        testutil::xKlick(haupt, {20, haupt->height() - 20});
        obenNachKlick = testutil::xAbgleich() && ueberAllen(box, {haupt, &kurs, &simul});
        box->activateWindow();
        xWarte([&] { return QApplication::activeWindow() == box; }, 2000);
        testutil::xTasten({QStringLiteral("Escape")});
    }, geprueft);
    haupt->FileNewItemClick();
    ASSERT_TRUE(geprueft);
    EXPECT_TRUE(oben);
    EXPECT_TRUE(obenNachSimulator);
    EXPECT_TRUE(obenNachKlick);
    EXPECT_TRUE(QFile::exists(projekt)) << "Escape must answer No";
    EXPECT_EQ(offeneBox(), nullptr);
}

// A notice raised before the course window shows (a UDP port in use at
// start) is on the screen and drawn when the call returns, and the course
// window opening later does not cover it.
TEST(XMeldungen, NoticeStaysAboveACourseWindowShownLater)
{
    REQUIRE_ECHTES_X();
    QWidget haupt;
    haupt.setObjectName(QStringLiteral("Hauptfenster"));
    haupt.setGeometry(40, 40, 900, 700);
    zeige(&haupt);
    navigation::hinweisfunktion()(QStringLiteral("UDP-Port 10110: belegt"));
    QPointer<QWidget> box = qobject_cast<QWidget*>(navigation::objekt("Hinweismeldung"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowHandle() && box->windowHandle()->isExposed()) << "returned before the notice was on the screen";
    ASSERT_TRUE(xWarte([&] { return liegtUeber(box, &haupt); }));
    ObenFenster kurs("KursForm", {200, 150, 500, 400});
    zeige(&kurs);
    EXPECT_TRUE(xWarte([&] { return liegtUeber(box, &kurs); }));
    testutil::xKlick(&haupt, {20, 20});
    ASSERT_TRUE(testutil::xAbgleich());
    EXPECT_TRUE(ueberAllen(box, {&haupt, &kurs}));
    delete box;
}

// A damaged cell at start: the chart kernel's box opens before the main
// window, is drawn before the import goes on, and stays above the main
// window (maximised) and the course window that show after it.
TEST(XMeldungen, ChartBoxBeforeTheMainWindowStaysAbove)
{
    REQUIRE_ECHTES_X();
    QWidget haupt;
    haupt.setObjectName(QStringLiteral("Hauptfenster"));
    TEcdisForm ecdis(&haupt);
    ecdis.meldung(QString::fromUtf8("Zelle beschädigt: GB5X01NE.000"));
    auto* box = haupt.findChild<QMessageBox*>(QStringLiteral("EncMeldungBox"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->windowHandle() && box->windowHandle()->isExposed()) << "returned before the box was on the screen";
    haupt.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    EXPECT_TRUE(xWarte([&] { return liegtUeber(box, &haupt); }));
    ObenFenster kurs("KursForm", {200, 150, 500, 400});
    zeige(&kurs);
    EXPECT_TRUE(xWarte([&] { return ueberAllen(box, {&haupt, &kurs}); }));
    // the windows shown after it took the keyboard as they came; it is back
    // with the box, so that a real Enter answers it
    QPointer<QMessageBox> offen(box);
    EXPECT_TRUE(xWarte([&] { return QApplication::activeWindow() == box; }));
    testutil::xTasten({"Return"});
    EXPECT_TRUE(xWarte([&] { return !offen || !offen->isVisible(); }));
    if (offen)
        offen->close();
}

// The route editor's "Jetzt speichern ?" stays above the editor when the
// editor is clicked, also when the main window was the active one before
// (a route point is set by a click on the map); its close button answers as
// "&Abbr.".
TEST(XMeldungen, EditorQuestionStaysAboveTheEditorWhenClicked)
{
    REQUIRE_ECHTES_X();
    QWidget haupt;
    haupt.setGeometry(40, 40, 900, 700);
    zeige(&haupt);
    TAchtungForm achtung(&haupt);
    AchtungForm = &achtung;
    TRouteeForm editor(&haupt);
    editor.move(300, 200);
    zeige(&editor);
    haupt.activateWindow();
    ASSERT_TRUE(xWarte([&] { return QApplication::activeWindow() == &haupt; }));

    bool geprueft = false, oben = false, obenNachKlick = false;
    sobaldOffen([&]() -> QWidget* { return achtung.isVisible() ? &achtung : nullptr; }, [&](QWidget* box) {
        oben = xWarte([&] { return ueberAllen(box, {&haupt, &editor}); });
        testutil::xKlick(&editor, {20, editor.height() - 20});
        const bool abgleich = testutil::xAbgleich();
        const bool obenNachErstemKlick = ueberAllen(box, {&haupt, &editor});
        testutil::xKlick(&editor, {editor.width() / 2, 5});
        // the window manager raises a clicked window as it handles the click
        obenNachKlick = abgleich && obenNachErstemKlick && testutil::xAbgleich() &&
                        ueberAllen(box, {&haupt, &editor});
        box->activateWindow();
        xWarte([&] { return QApplication::activeWindow() == box; }, 2000);
        // openbox closes the active window on Alt+F4 (its close button)
        testutil::xTasten({QStringLiteral("alt+F4")});
    }, geprueft);
    ASSERT_TRUE(editor.Achtung);
    const int antwort = editor.Achtung();
    AchtungForm = nullptr;
    ASSERT_TRUE(geprueft);
    EXPECT_TRUE(oben);
    EXPECT_TRUE(obenNachKlick);
    EXPECT_NE(antwort, TAchtungForm::mrJa);
    EXPECT_NE(antwort, TAchtungForm::mrNein);
}

// The OSM notice belongs to the conversion: when a file is refused, the
// notice is gone before the refusal is shown.
TEST(XMeldungen, OsmNoticeIsGoneWhenTheRefusalShows)
{
    REQUIRE_ECHTES_X();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString datei = dir.filePath(QStringLiteral("fehlt.osm"));
    TOsmForm osm;
    QStringList gemeldet;
    bool hinweisSichtbar = true;
    project::Meldungsfunktion vorher = project::meldungsfunktion();
    project::meldungsfunktion() = [&](const QString& t) {
        gemeldet << t;
        hinweisSichtbar = osm.isVisible();
    };
    const bool ok = osm.osmload(datei, nullptr);
    project::meldungsfunktion() = vorher;
    EXPECT_FALSE(ok);
    ASSERT_EQ(gemeldet.size(), 1);
    EXPECT_TRUE(gemeldet[0].startsWith(QString::fromUtf8("OSM-Datei nicht übernommen"))) << gemeldet[0].toStdString();
    EXPECT_FALSE(hinweisSichtbar);
}

// The chart import's notice: its close button answers as "&Abbr." (the
// import is told to stop) and the notice stays until the import ends.
TEST(XMeldungen, ChartImportNoticeCloseButtonCancels)
{
    REQUIRE_ECHTES_X();
    TEcdisForm ecdis;
    enc::importzustand().Abbruch = 0;
    ecdis.zelleBeginnt(QStringLiteral("US4MD81M"));
    ecdis.abbruchFreigeben();
    ASSERT_TRUE(ecdis.windowHandle() && ecdis.windowHandle()->isExposed());
    ecdis.activateWindow();
    ASSERT_TRUE(xWarte([&] { return QApplication::activeWindow() == &ecdis; }));
    // openbox closes the active window on Alt+F4 (its close button)
    testutil::xTasten({QStringLiteral("alt+F4")});
    EXPECT_TRUE(xWarte([&] { return enc::importzustand().Abbruch == 1; }, 2000));
    EXPECT_TRUE(ecdis.isVisible());
    EXPECT_FALSE(ecdis.AbbrButton->isEnabled());
    ecdis.zelleEndet();
    EXPECT_FALSE(ecdis.isVisible());
    enc::importzustand().Abbruch = 0;
}
