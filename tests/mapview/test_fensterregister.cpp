// The window registry: stored positions of registered windows (read, clamped,
// applied, written back), read-only entries, further values, and the windows
// that close with the map window or hide at the end.
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "platform/einstellungen.h"
#include "platform/ordner.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

struct Fensterregister : ::testing::Test {
    QTemporaryDir dir;
    QString datei() const { return dir.filePath("Pelagor.ini"); }
    void SetUp() override
    {
        platform::initOrdner();
        setzestandardeinstellungen();
    }
    void TearDown() override
    {
        // The test windows leave the registry with the test.
        for (const char* n : {"LageTestForm", "GrossTestForm", "ErsterTestForm", "FolgerTestForm", "SpielerTestForm",
                              "WerteTestForm", "MitKarteTestForm", "AmEndeTestForm", "BleibtTestForm"})
            mapview::meldeFensterAb(QString::fromLatin1(n));
        EXPECT_EQ(mapview::fenstereintrag("WerteTestForm"), nullptr);
        setzestandardeinstellungen();
    }
    void schreibeRoh(const QString& name, int wert)
    {
        QSettings s(datei(), QSettings::IniFormat);
        s.setValue(name, wert);
        s.sync();
    }
    QSettings roh() const { return QSettings(datei(), QSettings::IniFormat); }
    void lade()
    {
        platform::Einstellungen reg(datei());
        ladeeinstellungen(reg);
    }
    void schreibe()
    {
        platform::Einstellungen reg(datei());
        schreibeeinstellungen(reg);
    }
    // A window that the registry finds only while it exists.
    static std::function<QWidget*()> finde(QWidget* w)
    {
        QPointer<QWidget> p(w);
        return [p] { return p.data(); };
    }
};

TEST_F(Fensterregister, StoredPositionIsClampedAppliedAndWrittenBack)
{
    auto fenster = std::make_unique<QWidget>();
    fenster->resize(200, 100);
    mapview::meldeFensterAn("LageTestForm", finde(fenster.get())).position("LageTest", {20, 30});
    auto gross = std::make_unique<QWidget>();
    mapview::meldeFensterAn("GrossTestForm", finde(gross.get())).position("GrossTest", {5, 6, 70, 80}, true);

    // Nothing stored: the defaults are applied, the size only where it is kept;
    // a window's area keeps room for its title bar below the screen's top.
    const int oben = QGuiApplication::primaryScreen()->availableGeometry().top() + 32;
    lade();
    EXPECT_EQ(fenster->pos(), QPoint(30, std::max(20, oben)));
    EXPECT_EQ(fenster->size(), QSize(200, 100));
    EXPECT_EQ(gross->pos(), QPoint(6, std::max(5, oben)));
    EXPECT_EQ(gross->size(), QSize(80, 70));

    // A stored position off the screens comes back onto them.
    const mapview::Bildschirm b = mapview::bildschirm();
    schreibeRoh("LageTestTop", -50);
    schreibeRoh("LageTestLeft", 99999);
    schreibeRoh("LageTestHeight", 40); // not kept for this window: ignored
    lade();
    EXPECT_EQ(fenster->pos(), QPoint(b.sw * b.n - 40, std::max(10, oben)));
    EXPECT_EQ(fenster->size(), QSize(200, 100));
    EXPECT_EQ(mapview::fenstereintrag("LageTestForm")->lage.Top, 10);

    // Writing takes the windows' current places.
    fenster->move(111, 77);
    gross->setGeometry(12, 34, 56, 78);
    schreibe();
    EXPECT_EQ(roh().value("LageTestTop").toInt(), 77);
    EXPECT_EQ(roh().value("LageTestLeft").toInt(), 111);
    EXPECT_EQ(roh().value("GrossTestWidth").toInt(), gross->frameGeometry().width());
    EXPECT_EQ(roh().value("GrossTestHeight").toInt(), gross->frameGeometry().height());

    // A window created anew keeps what was read for its predecessor; the
    // defaults come back with the default settings.
    fenster = std::make_unique<QWidget>();
    mapview::meldeFensterAn("LageTestForm", finde(fenster.get())).position("LageTest", {20, 30});
    EXPECT_EQ(mapview::fenstereintrag("LageTestForm")->lage.Top, 77);
    setzestandardeinstellungen();
    EXPECT_EQ(mapview::fenstereintrag("LageTestForm")->lage.Top, 20);
}

TEST_F(Fensterregister, ReadOnlyEntriesAndFurtherValues)
{
    // Two windows under one prefix: the second only follows the first.
    auto erster = std::make_unique<QWidget>();
    auto folger = std::make_unique<QWidget>();
    mapview::meldeFensterAn("ErsterTestForm", finde(erster.get())).position("Paar", {140, 140});
    mapview::meldeFensterAn("FolgerTestForm", finde(folger.get())).position("Paar", {140, 140}).nurLesen();
    auto spieler = std::make_unique<QWidget>();
    mapview::meldeFensterAn("SpielerTestForm", finde(spieler.get())).position("Spieler").nurLesen();
    QString notiz = "alt";
    mapview::meldeFensterAn("WerteTestForm", [] { return static_cast<QWidget*>(nullptr); })
        .werte([&](const platform::Einstellungen& reg) { notiz = reg.readString("WerteNotiz", notiz); },
               [&](platform::Einstellungen& reg) { reg.writeString("WerteNotiz", notiz + "!"); });

    schreibeRoh("PaarTop", 300);
    schreibeRoh("PaarLeft", 200);
    lade();
    EXPECT_EQ(erster->pos(), QPoint(200, 300));
    EXPECT_EQ(folger->pos(), QPoint(200, 300));
    // Without a stored place the read-only window keeps its own.
    spieler->move(3, 4);
    lade();
    EXPECT_EQ(spieler->pos(), QPoint(3, 4));
    EXPECT_EQ(notiz, "alt");

    // The follower's own moves and the player's place are never written.
    erster->move(50, 60);
    folger->move(500, 600);
    schreibe();
    EXPECT_EQ(roh().value("PaarTop").toInt(), 60);
    EXPECT_FALSE(roh().contains("SpielerTop"));
    EXPECT_EQ(roh().value("WerteNotiz").toString(), "alt!");
    lade();
    EXPECT_EQ(notiz, "alt!");
    EXPECT_EQ(folger->pos(), QPoint(50, 60));
}

TEST_F(Fensterregister, ToolWindowsCloseWithTheMapAndHideAtTheEnd)
{
    auto mitKarte = std::make_unique<QWidget>();
    auto amEnde = std::make_unique<QWidget>();
    auto bleibt = std::make_unique<QWidget>();
    mapview::meldeFensterAn("MitKarteTestForm", finde(mitKarte.get())).schliesstMitKarte();
    mapview::meldeFensterAn("AmEndeTestForm", finde(amEnde.get())).verstecktAmEnde();
    mapview::meldeFensterAn("BleibtTestForm", finde(bleibt.get()));
    for (QWidget* w : {mitKarte.get(), amEnde.get(), bleibt.get()})
        w->show();

    mapview::schliesseKartenfenster();
    EXPECT_FALSE(mitKarte->isVisible());
    EXPECT_TRUE(amEnde->isVisible());
    mapview::versteckeFensterAmEnde();
    EXPECT_FALSE(amEnde->isVisible());
    EXPECT_TRUE(bleibt->isVisible());

    // A window opened by its registered name; a window that is gone is skipped.
    mapview::zeigeFenster("MitKarteTestForm");
    EXPECT_TRUE(mitKarte->isVisible());
    bleibt.reset();
    mapview::zeigeFenster("BleibtTestForm");
    mapview::schliesseKartenfenster();
    EXPECT_FALSE(mitKarte->isVisible());
}

TEST_F(Fensterregister, MainWindowIsFoundThroughItsSource)
{
    QMainWindow* haupt = nullptr;
    auto vorher = mapview::setzeHauptfenster([&] { return haupt; });
    EXPECT_EQ(mapview::hauptfenster(), nullptr);
    EXPECT_EQ(mapview::hauptfensterKind("FilterTreeView"), nullptr);
    QMainWindow w;
    auto* kind = new QWidget(&w);
    kind->setObjectName("FilterTreeView");
    haupt = &w;
    EXPECT_EQ(mapview::hauptfensterKind("FilterTreeView"), kind);
    schreibeRoh("Top", 40);
    schreibeRoh("Left", 30);
    lade();
    EXPECT_EQ(w.pos(), QPoint(30, 40));
    haupt = nullptr;
    EXPECT_EQ(mapview::hauptfenster(), nullptr);
    mapview::setzeHauptfenster(vorher);
}

} // namespace
