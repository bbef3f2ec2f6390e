/*
 * Gives each weather test a fixed map and a fresh weather folder, and restores every changed
 * global afterwards. SetUp saves Karte, Farben, the calendar date and time and the weather folder,
 * then points the folder at an emptied directory under home and sets up the projection; TearDown
 * puts the saved values back. schreibe and schreibePaar write into that folder through
 * wetterdatei, and schreibePaar keeps index and report records in the same order, so record n of
 * .idx belongs to record n of .wet. position and pixel rely on setprojektion having run after the
 * Karte values were set.
 */
#pragma once
// Shared set-up of the weather tests: a 640 x 480 map picture around 54 N
// 12 E, an empty weather folder inside the test's home, the registry emptied,
// and writers for the report files.
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "weather/kalender.h"
#include "weather/wetterdateien.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace wettertest {

// Truncates any existing file; a failed open ends only this helper, not the calling test.
inline void schreibe(const QString& name, const QByteArray& inhalt)
{
    QFile f(weather::wetterdatei(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when f goes out of scope, so its contents are on disk before the code
    // under test opens it.
    f.write(inhalt);
}

// One station: position in degrees and the report text.
struct Bericht {
    double lat, lon;
    QByteArray text;
};

// An index file and its report file with records of `groesse` bytes.
inline void schreibePaar(const QString& basis, int groesse, const std::vector<Bericht>& berichte)
{
    QByteArray idx, wet;
    for (const Bericht& b : berichte) {
        // Rounds to whole millionths, e.g. 53.633333 becomes 53633333, matching how the tests
        // compute positions.
        idx += weather::indexSatzBytes({int32_t(std::lround(b.lat * 1e6)), int32_t(std::lround(b.lon * 1e6))});
        wet += weather::berichtSatz(b.text, groesse);
    }
    schreibe(basis + ".idx", idx);
    schreibe(basis + ".wet", wet);
}

class Wetterkarte : public ::testing::Test {
protected:
    QImage bild{640, 480, QImage::Format_RGB32};
    // Draws into bild; created anew in each SetUp.
    std::unique_ptr<platform::Canvas> c;
    TKartenZustand karteAlt;
    TKartenFarben farbenAlt;
    int32_t datumAlt = 0, zeitAlt = 0;
    QString ordnerAlt;

    void SetUp() override
    {
        karteAlt = Karte;
        farbenAlt = Farben;
        datumAlt = KalenderDatum;
        zeitAlt = KalenderZeit;
        // Folders are set up once, only if the data folder is still unset.
        if (platform::ordner().Datenordner.isEmpty())
            platform::initOrdner();
        ordnerAlt = platform::ordner().Wetterordner;
        const QString w = QDir::homePath() + "/wettertest/";
        // removeRecursively below may only act on a folder inside home.
        ASSERT_TRUE(w.startsWith(QDir::homePath() + "/"));
        // Clears files left by an earlier test.
        QDir(w).removeRecursively();
        QDir().mkpath(w);
        platform::ordner().Wetterordner = w;

        bild.fill(Qt::white);
        c = std::make_unique<platform::Canvas>(bild);
        // 640 x 480 map with its centre pixel at 320, 240 and at 54 N 12 E.
        Karte.KartenXMax = 639;
        Karte.KartenYMax = 479;
        Karte.KartenMitteX = 320;
        Karte.KartenMitteY = 240;
        Karte.Exportmodus = 0;
        Karte.KursOben = 0;
        Karte.Hochwert = 54.0;
        Karte.Rechtswert = 12.0;
        Karte.Masstab = 20;
        Karte.Projektion = 0;
        // Must follow the Karte values, since pixeltogeo and geotopixel use the projection it
        // sets.
        setprojektion();
        // Afterwards only row 0 remains, which the tests count in the registry sizes.
        Objektregister.leeren();
        KalenderDatum = 20240307;
        // 1245 selects the Synop_…1230 files.
        KalenderZeit = 1245;
    }
    // Restores the saved globals so later tests see the state from before SetUp.
    void TearDown() override
    {
        Karte = karteAlt;
        Farben = farbenAlt;
        KalenderDatum = datumAlt;
        KalenderZeit = zeitAlt;
        platform::ordner().Wetterordner = ordnerAlt;
        Objektregister.leeren();
    }
    // The position of a pixel, and back.
    static std::pair<double, double> position(int x, int y)
    {
        double lat, lon;
        pixeltogeo(x, y, lat, lon);
        return {lat, lon};
    }
    static QPoint pixel(double lat, double lon)
    {
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        return QPoint(x, y);
    }
};

} // namespace wettertest
