// The world-file editor with real keys and clicks: an edge typed into a field
// reaches the world file (and a running Pelagor is told) when the field is
// left by Tab or a click, when Enter is pressed and when the window closes,
// also after the open dialog was ended by typing the picture's name and
// Enter, after which Qt counts none of the program's windows as active.
#include "gerfa/gerfaform.h"
#include "gerfa/weltdatei.h"
#include "platform/einstellungen.h"
#include "platform/infofenster.h"
#include "tests/common/xecht.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <unistd.h>

using namespace testutil;

namespace {

void loescheEinstellungen()
{
    platform::Einstellungen reg;
    for (const char* n : {"GerfaDatum", "GerfaTop", "GerfaLeft", "GerfaFile", "GerfaLat1", "GerfaLat2", "GerfaLon1",
                          "GerfaLon2"})
        reg.remove(n);
    reg.sync();
}

// Ctrl+O, the picture's name typed into the open dialog while its completer
// list shows, Enter: the way of a user who knows the name.
void oeffneMitGetipptemNamen(TGerfaForm& f, const QString& name)
{
    // The dialog runs its own event loop: the typing starts from a timer once
    // the dialog is the active window.
    QTimer tippen;
    tippen.setInterval(50);
    bool getippt = false;
    QElapsedTimer uhr;
    uhr.start();
    QObject::connect(&tippen, &QTimer::timeout, [&] {
        if (f.OpenDialog && uhr.elapsed() > 10000) f.OpenDialog->reject(); // never stay in the dialog
        if (!f.OpenDialog || !f.OpenDialog->isVisible() || QApplication::activeWindow() != f.OpenDialog) return;
        tippen.stop();
        xTippen(name);
        xWarte([] { return QApplication::activePopupWidget() != nullptr; }, 3000); // the completer's list
        getippt = true;
        xTasten({QStringLiteral("Return")});
    });
    tippen.start();
    xTasten({QStringLiteral("ctrl+o")});
    ASSERT_TRUE(xWarte([&] { return getippt && !f.OpenDialog->isVisible(); }, 15000));
    // The completer's list may stay after the dialog has gone.
    if (QApplication::activePopupWidget()) xTasten({QStringLiteral("Escape")});
    ASSERT_TRUE(xWarte([] { return QApplication::activePopupWidget() == nullptr; }));
}

// Ctrl+O and a double click on the picture in the dialog's list.
void oeffneMitDoppelklick(TGerfaForm& f, const QString& name)
{
    QTimer klicken;
    klicken.setInterval(50);
    bool geklickt = false;
    QElapsedTimer uhr;
    uhr.start();
    QObject::connect(&klicken, &QTimer::timeout, [&] {
        if (f.OpenDialog && uhr.elapsed() > 10000) f.OpenDialog->reject(); // never stay in the dialog
        if (!f.OpenDialog || !f.OpenDialog->isVisible() || QApplication::activeWindow() != f.OpenDialog) return;
        // The list shown (details or icons) once it holds the picture.
        for (QAbstractItemView* v : f.OpenDialog->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !v->model() || v->model()->rowCount(v->rootIndex()) == 0) continue;
            const QModelIndexList da = v->model()->match(v->model()->index(0, 0, v->rootIndex()), Qt::DisplayRole,
                                                         name, 1, Qt::MatchExactly);
            if (da.isEmpty()) continue;
            klicken.stop();
            const QPoint wo = v->viewport()->mapToGlobal(v->visualRect(da.first()).center());
            xdotool({QStringLiteral("mousemove"), QString::number(wo.x()), QString::number(wo.y())});
            QTest::qWait(30);
            geklickt = true;
            xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
            QTest::qWait(50);
            return;
        }
    });
    klicken.start();
    xTasten({QStringLiteral("ctrl+o")});
    ASSERT_TRUE(xWarte([&] { return geklickt && !f.OpenDialog->isVisible(); }, 15000));
}

// Opens chart.jpg of a new folder through the dialog in the way given, then
// types an edge into each field and leaves it in another way; each time the
// world file holds the typed edge and Pelagor is told once.
void tippeUndVerlasse(const std::function<void(TGerfaForm&, const QString&)>& oeffne)
{
    loescheEinstellungen();
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage bild(600, 300, QImage::Format_RGB32);
    bild.fill(Qt::darkCyan);
    ASSERT_TRUE(bild.save(dir.filePath("chart.jpg")));
    const QString welt = dir.filePath("chart.jgw");
    // The open dialog starts at the picture chosen last, with its name.
    {
        platform::Einstellungen reg;
        reg.writeString("GerfaFile", dir.filePath("chart.jpg"));
        reg.sync();
    }

    // A message window of the test in place of Pelagor's.
    const QString titel = QStringLiteral("Info XGerfa%1").arg(getpid());
    platform::InfoServer server;
    int nachrichten = 0;
    ASSERT_TRUE(server.starte(titel, [&](const platform::InfoNachricht& n) {
        if (n.nachricht == platform::WM_INFOBEFEHL && n.wParam == platform::INFO_AKTUALISIEREN) ++nachrichten;
        return true;
    }));

    TGerfaForm f;
    f.InfoZiel = titel;
    QStringList meldungen;
    f.meldung = [&](const QString& t) { meldungen << t; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    oeffne(f, QStringLiteral("chart.jpg"));
    ASSERT_EQ(f.BildGroupBox->title(), QStringLiteral("chart.jpg"));
    ASSERT_TRUE(xWarte([&] { return nachrichten == 1; })); // chart.jgw made at the opening
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    auto weltwerte = [&] {
        gerfa::WeltWerte w;
        EXPECT_TRUE(gerfa::leseWeltdatei(welt, w));
        return w;
    };
    struct Schritt {
        const char* wie;
        QLineEdit* feld;
        const char* text; // typed from the start of the field
        std::function<void()> verlassen;
        std::function<double(const gerfa::WeltWerte&)> rand;
        double soll;
    };
    const std::vector<Schritt> schritte = {
        {"Tab", f.Lat1MaskEdit, "58", [] { xTasten({QStringLiteral("Tab")}); },
         [](const gerfa::WeltWerte& w) { return w.F; }, 58.0},
        {"Enter", f.Lon1MaskEdit, "013", [] { xTasten({QStringLiteral("Return")}); },
         [](const gerfa::WeltWerte& w) { return w.C; }, 13.0},
        {"a click on another field", f.Lat2MaskEdit, "57", [&] { xKlick(f.Lon2MaskEdit); },
         [](const gerfa::WeltWerte& w) { return w.F + 300 * w.E; }, 57.0 + 59.9 / 60},
        {"closing the window", f.Lon2MaskEdit, "014", [] { xTasten({QStringLiteral("alt+F4")}); },
         [](const gerfa::WeltWerte& w) { return w.C + 600 * w.A; }, 14.0 + 0.1 / 60},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.wie);
        xKlick(s.feld);
        xTasten({QStringLiteral("Home")});
        xTippen(QString::fromLatin1(s.text));
        ASSERT_TRUE(s.feld->displayText().startsWith(QString::fromLatin1(s.text).rightJustified(3, ' ')))
            << s.feld->displayText().toStdString();
        QTest::qWait(200);
        const int gesendet = nachrichten;
        const QByteArray alt = [&] {
            QFile d(welt);
            return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
        }();
        s.verlassen();
        EXPECT_TRUE(xWarte([&] { return nachrichten > gesendet; })) << "Pelagor was not told";
        QTest::qWait(200);
        EXPECT_LE(nachrichten, gesendet + 1) << "told more than once";
        EXPECT_NEAR(s.rand(weltwerte()), s.soll, 1e-6) << "world file:\n" << alt.toStdString();
    }
    EXPECT_FALSE(f.isVisible());
}

} // namespace

TEST(XGerfa, TypedEdgeIsWrittenWhenLeftAfterTheDialogWasEndedByTyping)
{
    REQUIRE_ECHTES_X();
    tippeUndVerlasse(oeffneMitGetipptemNamen);
}

// Here the window is active again after the dialog: the focus-out reaches
// the field, and the edge is still written once.
TEST(XGerfa, TypedEdgeIsWrittenOnceAfterTheDialogWasEndedByADoubleClick)
{
    REQUIRE_ECHTES_X();
    tippeUndVerlasse(oeffneMitDoppelklick);
}
