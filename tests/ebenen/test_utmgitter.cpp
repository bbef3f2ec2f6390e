// UTM and MGRS grid: crossings against GeographicLib's GeoConvert (north,
// south of the equator, beyond the zone edge), drawn at their pixels, and a
// grid that reaches the edge of a picture wider than the screen.
#include "tests/common/testutil.h"
#include "ebenentest.h"

#include "mapview/ebene_utmgitter.h"

#include <QProcess>
#include <QStandardPaths>

using namespace ebenentest;
using platform::clGreen;

namespace {

struct Kreuzung {
    int zone;
    bool sueden;
    double ost, nord;
};

// Latitude and longitude of a UTM position by GeoConvert; false when it cannot run.
bool geoconvert(const Kreuzung& k, double& lat, double& lon)
{
    const QString prog = QStandardPaths::findExecutable("GeoConvert");
    if (prog.isEmpty())
        return false;
    QProcess p;
    p.start(prog, {"-p", "6"});
    if (!p.waitForStarted(testutil::kProzessGrenze))
        return false;
    p.write(QStringLiteral("%1%2 %3 %4\n").arg(k.zone).arg(k.sueden ? "s" : "n").arg(k.ost, 0, 'f', 0).arg(k.nord, 0, 'f', 0).toLatin1());
    p.closeWriteChannel();
    if (!p.waitForFinished(testutil::kProzessGrenze))
        return false;
    const QList<QByteArray> teile = p.readAllStandardOutput().simplified().split(' ');
    if (teile.size() != 2)
        return false;
    bool ok1, ok2;
    lat = QLocale::c().toDouble(QString::fromLatin1(teile[0]), &ok1);
    lon = QLocale::c().toDouble(QString::fromLatin1(teile[1]), &ok2);
    return ok1 && ok2;
}

#define REQUIRE_GEOCONVERT()                                                     \
    if (QStandardPaths::findExecutable("GeoConvert").isEmpty())                  \
        GTEST_SKIP() << "GeoConvert (GeographicLib) is not installed";

const Kreuzung Faelle[] = {
    {33, false, 400000, 5800000}, // Berlin
    {34, true, 300000, 6240000},  // Cape Town, south of the equator
    {32, false, 718000, 5500000}, // 12.02 E: beyond the edge of zone 32, whose grid it still belongs to
    {19, true, 600000, 4500000},  // Patagonia: south and west
};

class Utmgitter : public Karte640 {
protected:
    void einrichten()
    {
        bild.fill(Qt::white);
        c->pen() = platform::Pen{};
        c->brush().style = platform::BrushStyle::Clear;
    }
};

} // namespace

TEST(UtmgitterKreuzung, AgreesWithGeoConvert)
{
    REQUIRE_GEOCONVERT();
    for (const Kreuzung& k : Faelle) {
        double lat, lon, glat, glon;
        mapview::utmgitter::gitterpunkt(k.zone, k.sueden, k.ost, k.nord, lat, lon);
        ASSERT_TRUE(geoconvert(k, glat, glon));
        EXPECT_NEAR(lat, glat, 1e-6) << k.zone << " " << k.ost << " " << k.nord;
        EXPECT_NEAR(lon, glon, 1e-6) << k.zone << " " << k.ost << " " << k.nord;
    }
}

// The 1 km grid passes through each crossing at GeoConvert's position, in both projections.
TEST_F(Utmgitter, CrossingsDrawnAtTheirPixels)
{
    REQUIRE_GEOCONVERT();
    for (int projektion : {0, 1}) {
        for (const Kreuzung& k : Faelle) {
            SCOPED_TRACE(std::to_string(k.zone) + (k.sueden ? "S " : "N ") + std::to_string(int(k.ost)) + " projection " +
                         std::to_string(projektion));
            double glat, glon;
            ASSERT_TRUE(geoconvert(k, glat, glon));
            // The centre a little south-west of the crossing, in the same zone
            // (for the crossing beyond 12 E still west of the zone edge).
            double clat, clon;
            mapview::utmgitter::gitterpunkt(k.zone, k.sueden, k.ost - 2300, k.nord - 1700, clat, clon);
            ansicht(clat, clon, 20, projektion);
            einrichten();
            zeichneutmgitter(*c);
            const QPoint p = pixel(glat, glon);
            ASSERT_TRUE(QRect(20, 20, 600, 440).contains(p));
            EXPECT_EQ(farbe(p), clGreen);
            // The lines leave the crossing northwards and eastwards; a pixel between
            // the grid lines stays empty.
            const QPoint nord = pixel(glat + 0.0045, glon), ost = pixel(glat, glon + 0.0045 / std::cos(glat * M_PI / 180));
            EXPECT_GT(zaehle((p + nord) / 2, 1, clGreen), 0);
            EXPECT_GT(zaehle((p + ost) / 2, 1, clGreen), 0);
            EXPECT_EQ(farbe(((p + nord) / 2 + (p + ost) / 2) / 2), platform::clWhite);
        }
    }
}

TEST_F(Utmgitter, LabelsOnlyFromTheirScaleStep)
{
    double lat, lon;
    mapview::utmgitter::gitterpunkt(33, false, 400000, 5800000, lat, lon);
    ansicht(lat + 0.03, lon + 0.05, 15, 0);
    auto gruen = [&] {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += (bild.pixel(x, y) & 0xFFFFFF) == 0x008000;
        return n;
    };
    einrichten();
    zeichneutmgitter(*c); // 1:750,000: 10 km lines without labels
    const int ohne = gruen();
    Karte.Masstab = 16;   // 1:500,000: with labels
    setprojektion();
    einrichten();
    zeichneutmgitter(*c);
    EXPECT_GT(ohne, 500);
    EXPECT_GT(gruen(), ohne * 11 / 10);
}

// On a picture wider than the screen (a large export) the fine grid reaches
// the far edge, beyond pixel 2000 and beyond 25 km from the centre.
TEST_F(Utmgitter, GridFollowsTheBoundsOfALargePicture)
{
    REQUIRE_GEOCONVERT();
    QImage gross(6000, 1200, QImage::Format_RGB32);
    gross.fill(Qt::white);
    platform::Canvas g(gross);
    Karte.KartenXMax = 5999;
    Karte.KartenYMax = 1199;
    Karte.KartenMitteX = 3000;
    Karte.KartenMitteY = 600;
    Karte.Exportmodus = 2;
    double lat, lon;
    ASSERT_TRUE(geoconvert({33, false, 400000, 5800000}, lat, lon));
    ansicht(lat, lon, 22, 0);
    zeichneutmgitter(g);
    for (double ost : {367000.0, 433000.0}) { // 33 km from the centre
        double glat, glon;
        ASSERT_TRUE(geoconvert({33, false, ost, 5800000}, glat, glon));
        const QPoint p = pixel(glat, glon);
        ASSERT_TRUE(p.x() < 1000 || p.x() > 5000) << p.x();
        EXPECT_EQ(g.pixel(p.x(), p.y()), clGreen) << ost;
    }
}
