// Picture layers: a picture stretched between its projected corners, its
// scale range, the visible-area test, transparency of black and missing files.
#include "ebenentest.h"

#include "project/ebene_bilder.h"

using namespace ebenentest;

namespace {

class Bilder : public Karte640 {
protected:
    // A 20 x 10 picture: red left half, black right half.
    QString bmp(const QString& name)
    {
        QImage b(20, 10, QImage::Format_RGB32);
        b.fill(Qt::red);
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                b.setPixel(x, y, qRgb(0, 0, 0));
        const QString p = platform::ordner().Datenordner + name;
        EXPECT_TRUE(b.save(p, "BMP"));
        return p;
    }
    static TObjektSatz rahmen(double s, double w, double n, double o, const QString& datei, int32_t min = 0,
                              int32_t max = 200000000)
    {
        TObjektSatz r;
        r.Breite = s;
        r.Laenge = w;
        r.Nord = n;
        r.Ost = o;
        r.MinNenner = min;
        r.MaxNenner = max;
        r.Datei = QFile::encodeName(datei);
        return r;
    }
};

} // namespace

TEST_F(Bilder, StretchedBetweenTheProjectedCorners)
{
    const QString p = bmp("karte.bmp");
    for (int projektion : {0, 1}) {
        SCOPED_TRACE(projektion);
        ansicht(54.0, 12.0, 20, projektion);
        bild.fill(Qt::white);
        schreibeObjekte(project::bildrahmenDat(2), {rahmen(53.98, 11.96, 54.02, 12.04, p)});
        zeichnebilder(*c, 2);
        const QPoint nw = pixel(54.02, 11.96), so = pixel(53.98, 12.04);
        EXPECT_EQ(farbe(nw), platform::clRed);
        EXPECT_EQ(farbe(nw.x() - 1, nw.y()), platform::clWhite);
        EXPECT_EQ(farbe(so.x() - 1, so.y() - 1), platform::clBlack);
        EXPECT_EQ(farbe(so), platform::clWhite); // right and bottom edge excluded
        EXPECT_EQ(farbe((nw + so) / 2 + QPoint(-3, 0)), platform::clRed);
        zeichnebilder(*c, 1); // another level's file is absent: nothing
    }
}

TEST_F(Bilder, ScaleRangeVisibilityTransparencyAndMissingFiles)
{
    const QString p = bmp("karte.bmp");
    ansicht(54.0, 12.0, 20, 0); // 1:100,000
    double latR, lonR;
    pixeltogeo(639 - 5, 240, latR, lonR);
    schreibeObjekte(project::bildrahmenDat(3),
                    {
                        rahmen(53.99, 11.95, 54.0, 11.97, p, 100000, 100000),     // both bounds equal: drawn
                        rahmen(54.0, 11.95, 54.01, 11.97, p, 100001, 200000),     // too small a scale: not drawn
                        rahmen(53.98, 11.95, 53.99, 11.97, "/weg/fehlt.bmp"),     // missing: skipped
                        rahmen(53.98, lonR, 54.02, lonR + 0.05, p),               // west edge at KartenXMax - 5
                        rahmen(53.99, 12.0, 54.0, 12.04, p),                      // after the missing one: drawn
                    });
    zeichnebilder(*c, 3);
    EXPECT_EQ(farbe(pixel(53.995, 11.955)), platform::clRed);
    EXPECT_EQ(farbe(pixel(54.005, 11.955)), platform::clWhite);
    EXPECT_EQ(farbe(pixel(53.985, 11.955)), platform::clWhite);
    EXPECT_EQ(farbe(636, pixel(54.0, 0).y()), platform::clWhite);
    const QPoint schwarz = pixel(53.995, 12.035);
    EXPECT_EQ(farbe(schwarz), platform::clBlack);
    // With transparency on, black picture pixels leave what lies below.
    bild.fill(Qt::yellow);
    Einst.Transparent = 1;
    zeichnebilder(*c, 3);
    EXPECT_EQ(farbe(schwarz), platform::clYellow);
    EXPECT_EQ(farbe(pixel(53.995, 12.005)), platform::clRed);
}

TEST_F(Bilder, PicturesByTheDateLineAreDrawnBesideItFromEitherSide)
{
    // The map does not wrap longitudes: a view just west of the date line
    // has its centre near 180, one just east of it near -180. A frame past
    // the date line (a world file of 180.01 or of 200 for 160 W) shows at
    // the copy nearest the view, 360 degrees away from its own numbers when
    // the view is on the other side.
    const QString p = bmp("karte.bmp");
    struct Ansicht {
        double mitte, westen; // the view's centre, where the frame's west edge is drawn
    };
    struct Fall {
        const char* was;
        double w, o;
        std::vector<Ansicht> ansichten;
    };
    const Fall faelle[] = {
        {"past 180 E", 180.01, 180.05, {{179.99, 180.01}, {-179.97, -179.99}}},
        {"past 180 W", -180.05, -180.01, {{-179.99, -180.05}, {179.97, 179.95}}},
        {"across 180", 179.98, 180.02, {{179.99, 179.98}, {-179.99, -180.02}}},
        {"0-360: 200 E is 160 W", 200.0, 200.04, {{-159.98, -160.0}}},
        {"east of the date line, seen from its west", -179.99, -179.95, {{-179.97, -179.99}, {179.99, 180.01}}},
    };
    for (int projektion : {0, 1}) {
        for (const Fall& f : faelle) {
            schreibeObjekte(project::bildrahmenDat(2), {rahmen(9.98, f.w, 10.02, f.o, p)});
            for (const Ansicht& a : f.ansichten) {
                SCOPED_TRACE(testing::Message() << f.was << ", view at " << a.mitte << ", projection " << projektion);
                ansicht(10.0, a.mitte, 20, projektion);
                bild.fill(Qt::white);
                zeichnebilder(*c, 2);
                const double breit = f.o - f.w;
                EXPECT_EQ(farbe(pixel(10.0, a.westen + breit / 4)), platform::clRed);
                EXPECT_EQ(farbe(pixel(10.0, a.westen + breit * 3 / 4)), platform::clBlack);
                EXPECT_EQ(farbe(pixel(10.0, a.westen - breit / 4)), platform::clWhite);
            }
        }
    }
}
