// The end of the program while the track recording holds points that a full
// disk refused: closing the main window (the quit question answered yes)
// writes them, once there is room again, and leaves a well-formed file.
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/jnform.h"
#include "app/pelagorform.h"
#include "mapview/einstellungen.h"
#include "mapview/schiffzustand.h"
#include "navigation/gpxspur.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "tests/common/gpxpunkte.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testutil::rmc;

TEST(SpurEnde, ClosingTheMainWindowWritesThePointsHeldByAFullDisk)
{
    QDir(platform::ordner().Trackordner).removeRecursively();
    QDir().mkpath(platform::ordner().Trackordner);
    // as the program starts: the subsystems first, then the windows
    app::subsystemeAnmelden();
    const auto fenster = app::erzeugeFormulare(QStringList{"Pelagor"});
    ASSERT_TRUE(fenster);
    PelagorForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PelagorForm));
    Einst.Com = 101;
    Einst.Udpport = 0;
    startnavigation();
    ASSERT_TRUE(navigation::NavQuellen::instanz().udpAktiv());
    ASSERT_TRUE(navigation::gpxOffen());
    const QString datei = GpxTrackdatei;

    // Fixes reach the program through its own timer; the first finds room,
    // the others a full disk.
    QUdpSocket sender;
    QStringList gesendet;
    std::optional<testutil::Dateigrenze> voll;
    for (int i = 0; i < 4; ++i) {
        if (i == 1)
            voll.emplace(QFileInfo(datei).size());
        QString zeit;
        sender.writeDatagram(rmc(i, zeit), QHostAddress::LocalHost, navigation::NavQuellen::instanz().udpPort());
        gesendet << zeit;
        const int sekunde = (i % 6) * 10;
        QElapsedTimer uhr;
        uhr.start();
        while (Schiff.LetzteSekunde != sekunde && uhr.elapsed() < testutil::kProzessGrenze)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(Schiff.LetzteSekunde, sekunde) << "fix " << i << " did not arrive";
    }
    EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList{"kaputt"}), gesendet.mid(0, 1));

    // The user frees the disk and ends the program at once.
    voll.reset();
    QTimer ja;
    QObject::connect(&ja, &QTimer::timeout, [] {
        if (JNForm && JNForm->isVisible())
            JNForm->JaBitBtn->click();
    });
    ja.start(20);
    PelagorForm->close();
    ja.stop();
    EXPECT_FALSE(PelagorForm->isVisible());
    EXPECT_FALSE(navigation::gpxOffen());
    EXPECT_EQ(testutil::punktzeiten(datei).value_or(QStringList{"kaputt"}), gesendet);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("</gpx>"));
    Einst.Com = 0;
}

} // namespace
