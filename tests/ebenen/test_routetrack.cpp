// Route and track layers: legs and vertices at the projected pixels, the
// breaks of the polyline, track ticks and hover texts, the route editor's
// lines, and the route listing of a click.
#include "ebenentest.h"

#include "editors/anmeldung.h"
#include "editors/routeaform.h"
#include "editors/routeeform.h"
#include "mapview/dienste.h"
#include "platform/datumzeit.h"
#include "mapview/ebene_gemeinsam.h"
#include "project/ebene_routetrack.h"

#include <QListWidget>
#include <QRandomGenerator>
#include <algorithm>
#include <numbers>

using namespace ebenentest;
using platform::clWhite;

namespace {

class RouteTrack : public Karte640 {
protected:
    TDienste gesichert = Dienste;
    void SetUp() override
    {
        Karte640::SetUp();
        // The editors offer the edited route and the route listing.
        editors::anmelden();
        Farben.ClRoute = platform::clGreen;
        Farben.ClTrack = platform::clBlue;
        Farben.ClEditRoute = platform::clNavy;
    }
    void TearDown() override
    {
        Dienste = gesichert;
        Karte640::TearDown();
    }
    static QPoint mitte(QPoint a, QPoint b) { return (a + b) / 2; }
};

TTrackSatz zeit(int tag, int h, int m, int s, double kursGrad = 90, double kn = 5.3)
{
    return TTrackSatz::zeitsatz(platform::encodeDateTime(2023, 7, tag, h, m, s), kursGrad * std::numbers::pi / 180, kn);
}

} // namespace

TEST_F(RouteTrack, RouteLegsAndPointsInBothProjections)
{
    for (int projektion : {0, 1}) {
        SCOPED_TRACE(projektion);
        ansicht(54.0, 12.0, 20, projektion);
        bild.fill(Qt::white);
        Objektregister.leeren();
        schreibeTrack(project::RouteDat, {TTrackSatz::punkt(54.0, 11.99, 0), TTrackSatz::punkt(54.005, 12.01, 0),
                                          TTrackSatz::ende(),
                                          // a second route, not joined to the first
                                          TTrackSatz::punkt(53.99, 12.01, 0), TTrackSatz::punkt(53.99, 12.02, 0)});
        zeichneroute(*c);
        const QPoint a = pixel(54.0, 11.99), b = pixel(54.005, 12.01), d = pixel(53.99, 12.01);
        EXPECT_EQ(farbe(mitte(a, b)), Farben.ClRoute);
        EXPECT_EQ(farbe(mitte(b, d)), clWhite);
        // The point circle: its top pixel two above the point.
        EXPECT_EQ(farbe(b.x(), b.y() - 2), Farben.ClRoute);
        EXPECT_EQ(Objektregister.PositListBox.mid(1),
                  (QStringList{"R       0     0     0", "R       0     0     1", "R       0     0     3",
                               "R       0     0     4"}));
        EXPECT_EQ(Objektregister.HintListBox[1], "Route");
        EXPECT_EQ(Objektregister.zelle(b.x() + 3, b.y() + 3), 2);
        EXPECT_EQ(Objektregister.zelle(b.x() + 4, b.y()), 0);
    }
}

// A point far outside the view: the route leaves it out, the track joins it.
TEST_F(RouteTrack, FarPointSkippedByRoutesJoinedByTracks)
{
    ansicht(54.0, 12.0, 30, 0);
    const QPoint a = pixel(54.0, 12.0), b = pixel(54.0005, 12.001);
    schreibeTrack(project::RouteDat,
                  {TTrackSatz::punkt(54.0, 12.0, 0), TTrackSatz::punkt(54.0, -170, 0), TTrackSatz::punkt(54.0005, 12.001, 0)});
    zeichneroute(*c);
    EXPECT_EQ(farbe(mitte(a, b)), Farben.ClRoute);
    EXPECT_EQ(farbe(a.x() - 30, a.y()), clWhite);

    bild.fill(Qt::white);
    schreibeTrack(project::TrackDat, {TTrackSatz::punkt(54.0, 12.0, 0), zeit(5, 10, 0, 0), TTrackSatz::punkt(54.0, -170, 0),
                                      zeit(5, 10, 0, 10), TTrackSatz::punkt(54.0005, 12.001, 0), zeit(5, 10, 0, 20)});
    zeichnetracks(*c);
    EXPECT_EQ(farbe(a.x() - 30, a.y()), Farben.ClTrack);
}

// A long route walks in steps smaller than a pixel, in and out of the
// view, with names and breaks between its points: the picture and the
// objects registered are those of every point drawn one by one (its line,
// its circle), whatever the pen's width.
TEST_F(RouteTrack, RouteOfManyPointsOnFewPixelsIsEveryPointDrawn)
{
    ansicht(54.0, 12.0, 22, 0);
    Ebenen.Beschriftung1 = 1;
    QRandomGenerator g(7);
    std::vector<TTrackSatz> saetze;
    double lat = 54.0, lon = 12.0;
    for (int i = 0; i < 6000; ++i) {
        // steps of a fraction of a pixel, now and then one out of the view and back
        lat = std::clamp(lat + 0.00008 * (g.generateDouble() - 0.5), 53.99, 54.01);
        lon = std::clamp(lon + 0.00016 * (g.generateDouble() - 0.5), 11.97, 12.03);
        if (g.bounded(300u) == 0) saetze.push_back(TTrackSatz::punkt(lat + 0.3 * (g.generateDouble() - 0.5), lon + 0.5, 0));
        saetze.push_back(TTrackSatz::punkt(lat, lon, 0));
        if (g.bounded(500u) == 0) saetze.push_back(TTrackSatz::textsatz(TTrackSatz::Name, "MM"));
        if (g.bounded(700u) == 0) saetze.push_back(TTrackSatz::ende());
    }
    schreibeTrack(project::RouteDat, saetze);
    // most points lie on the pixel of the point before
    int wieder = 0;
    QPoint vorher;
    for (const TTrackSatz& s : saetze)
        if (s.Art == TTrackSatz::Punkt) {
            const QPoint p = pixel(s.breite(), s.laenge());
            wieder += p == vorher;
            vorher = p;
        }
    EXPECT_GT(wieder, 3000);
    for (const int breite : {1, 2, 3}) {
        SCOPED_TRACE(breite);
        Einst.Linienweite = breite;
        bild.fill(Qt::white);
        Objektregister.leeren();
        zeichneroute(*c);
        const QImage gezeichnet = bild.copy();
        const QStringList objekte = Objektregister.PositListBox;

        bild.fill(Qt::white);
        Objektregister.leeren();
        platform::Canvas& r = *c;
        r.pen().color = Farben.ClRoute;
        r.pen().width = breite;
        r.font().color = Farben.ClRoute;
        bool verbunden = false;
        int32_t x = 0, y = 0;
        for (size_t i = 0; i < saetze.size(); ++i) {
            const TTrackSatz& s = saetze[i];
            if (s.Art == TTrackSatz::Punkt) {
                geotopixel(s.breite(), s.laenge(), x, y);
                if (verbunden)
                    r.lineTo(x, y);
                else
                    r.moveTo(x, y);
                if (mapview::ebenen::innen(x, y)) {
                    r.brush().style = platform::BrushStyle::Clear;
                    r.ellipse(x - 2, y - 2, x + 3, y + 3);
                    r.moveTo(x, y);
                    Objektregister.registriereObjekt('R', int32_t(i), x, y, 7, QStringLiteral("Route"));
                }
                verbunden = true;
            } else if (s.Art == TTrackSatz::Name) {
                if (mapview::ebenen::innen(x, y))
                    mapview::ebenen::schreibe(r, x + 6, y - 16, QStringLiteral("MM"));
            } else {
                verbunden = false;
            }
        }
        EXPECT_EQ(gezeichnet, bild);
        EXPECT_EQ(objekte, Objektregister.PositListBox);
        EXPECT_GT(objekte.size(), 3000);
    }
}

TEST_F(RouteTrack, TrackVerticesTicksAndHoverTexts)
{
    for (int projektion : {0, 1}) {
        SCOPED_TRACE(projektion);
        ansicht(54.0, 12.0, 20, projektion);
        bild.fill(Qt::white);
        Objektregister.leeren();
        // Eleven timed points 0.005 degrees apart going east (about 12 pixels).
        std::vector<TTrackSatz> t;
        for (int i = 0; i <= 10; ++i) {
            t.push_back(TTrackSatz::punkt(54.0, 11.97 + 0.005 * i, 0));
            t.push_back(zeit(5, 14, 3, 9 + i));
        }
        schreibeTrack(project::TrackDat, t);
        zeichnetracks(*c);
        const double ppg = pixel(54.0, 12.0).x() - pixel(54.0, 11.0).x();
        ASSERT_GT(ppg * 0.005, 10);
        ASSERT_LT(ppg * 0.005, 12.5);
        // Ticks (a filled 3 x 3 square) where the track has moved more than 50 pixels.
        std::vector<int> ticks;
        for (int i = 0; i <= 10; ++i) {
            const QPoint p = pixel(54.0, 11.97 + 0.005 * i);
            EXPECT_EQ(farbe(p), Farben.ClTrack) << i;
            if (farbe(p.x(), p.y() - 1) == Farben.ClTrack)
                ticks.push_back(i);
        }
        EXPECT_EQ(ticks, (std::vector<int>{0, 5, 10}));
        ASSERT_EQ(Objektregister.PositListBox.size(), 4);
        EXPECT_EQ(Objektregister.PositListBox[2], "T       0     0    10"); // point record of the 6th point
        EXPECT_EQ(Objektregister.HintListBox[1], QString::fromUtf8("05.07.2023  14:03:09  090°  5.3kn"));
    }
    // Times before 1970 give the plain text "Track".
    Objektregister.leeren();
    schreibeTrack(project::TrackDat, {TTrackSatz::punkt(54.0, 12.0, 0), TTrackSatz::zeitsatz(100.5, 0, 0)});
    zeichnetracks(*c);
    EXPECT_EQ(Objektregister.HintListBox.mid(1), QStringList{"Track"});
    // Switched off: nothing.
    Objektregister.leeren();
    Ebenen.TrackEin = 0;
    zeichnetracks(*c);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
}

TEST_F(RouteTrack, UntimedTrackPointIsNeitherDrawnNorJoined)
{
    const QPoint a = pixel(54.0, 11.99), off = pixel(54.005, 12.0), b = pixel(54.0, 12.01);
    schreibeTrack(project::TrackDat, {TTrackSatz::punkt(54.0, 11.99, 0), zeit(5, 10, 0, 0), TTrackSatz::punkt(54.005, 12.0, 0),
                                      TTrackSatz::punkt(54.0, 12.01, 0), zeit(5, 10, 0, 20)});
    zeichnetracks(*c);
    EXPECT_EQ(farbe(mitte(a, b)), Farben.ClTrack);
    EXPECT_EQ(farbe(mitte(a, off)), clWhite);
    EXPECT_EQ(farbe(off), clWhite);
}

TEST_F(RouteTrack, LabelsOnePerPoint)
{
    Ebenen.Beschriftung1 = 1;
    Ebenen.Beschriftung2 = 1;
    const QPoint p = pixel(54.0, 12.0);
    auto dunkel = [&](int dy) { return zaehle(QPoint(p.x() + 20, p.y() + dy), 4, Farben.ClRoute); };
    schreibeTrack(project::RouteDat, {TTrackSatz::punkt(54.0, 12.0, 0), TTrackSatz::textsatz(TTrackSatz::Kommentar, "MMMM")});
    zeichneroute(*c);
    const QImage einmal = bild.copy();
    EXPECT_GT(dunkel(-7 + 5), 3);
    // A second comment after the same point is not written over the first.
    bild.fill(Qt::white);
    schreibeTrack(project::RouteDat, {TTrackSatz::punkt(54.0, 12.0, 0), TTrackSatz::textsatz(TTrackSatz::Kommentar, "MMMM"),
                                      TTrackSatz::textsatz(TTrackSatz::Kommentar, "iiii")});
    zeichneroute(*c);
    EXPECT_EQ(bild, einmal);
}

TEST(EditedRouteLine, SplitAtSlash)
{
    struct Fall { const char* zeile; bool ok; double lat, lon; } faelle[] = {
        {" 54.08333 / 12.08333", true, 54.08333, 12.08333},
        {"-10.50000 /-100.25000   Kap Horn", true, -10.5, -100.25},
        {"-45.12345 / 170.00000   Name mit / Strich", true, -45.12345, 170.0},
        {"  5.00000 /  -5.00000", true, 5.0, -5.0},
        {"**", false, 0, 0},
        {"abc / 12.0", false, 0, 0},
        {" 54.0 / x", false, 0, 0},
    };
    for (const auto& f : faelle) {
        double lat = -1, lon = -1;
        EXPECT_EQ(mapview::ebenen::leseEditroutenZeile(f.zeile, lat, lon), f.ok) << f.zeile;
        if (f.ok) {
            EXPECT_DOUBLE_EQ(lat, f.lat) << f.zeile;
            EXPECT_DOUBLE_EQ(lon, f.lon) << f.zeile;
        }
    }
}

TEST_F(RouteTrack, EditedRouteFromTheEditorList)
{
    TRouteeForm form;
    // The editor's own point list when it has one, else a stand-in of the same name.
    auto* liste = form.findChild<QListWidget*>("PunkteListBox");
    if (!liste) {
        liste = new QListWidget(&form);
        liste->setObjectName("PunkteListBox");
    }
    liste->clear();
    // Southern and western points: the reading must not depend on column widths.
    ansicht(-10.0, -100.0, 20, 0);
    liste->addItems({"**", "-10.00500 /-100.01000", "-10.00000 / -99.99000   Ziel", "**"});
    liste->setCurrentRow(2);
    auto* alt = RouteeForm;
    RouteeForm = &form;
    zeichneeditroute(*c);
    EXPECT_EQ(nichtWeiss(), 0); // hidden editor: nothing
    form.show();
    // the editor may refill its list when shown
    liste->clear();
    liste->addItems({"**", "-10.00500 /-100.01000", "-10.00000 / -99.99000   Ziel", "**"});
    liste->setCurrentRow(2);
    zeichneeditroute(*c);
    const QPoint a = pixel(-10.005, -100.01), b = pixel(-10.0, -99.99);
    EXPECT_EQ(farbe(mitte(a, b)), Farben.ClEditRoute);
    EXPECT_EQ(farbe(b.x(), b.y() - 4), Farben.ClEditRoute); // selected: second circle
    EXPECT_EQ(farbe(a.x(), a.y() - 4), clWhite);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
    RouteeForm = alt;
}

TEST_F(RouteTrack, ClickListsTheRouteAndReturnsThePoint)
{
    if (!RouteAForm)
        RouteAForm = new TRouteAForm;
    schreibeTrack(project::RouteDat, {TTrackSatz::punkt(54.0, 12.0, 12.5), TTrackSatz::textsatz(TTrackSatz::Name, "St\xC3\xBC" "tzpunkt"),
                                      TTrackSatz::punkt(-33.5, -70.25, -20000), TTrackSatz::ende()});
    int32_t x = 0, y = 0;
    zeigeroutenpunkt(2, x, y);
    EXPECT_EQ(QPoint(x, y), pixel(-33.5, -70.25));
    ASSERT_EQ(RouteAForm->ListBox->count(), 4);
    EXPECT_EQ(RouteAForm->ListBox->currentRow(), 2);
    EXPECT_EQ(RouteAForm->ListBox->item(0)->text().toStdString(), "Point    :  54°00.000'N /  12°00.000'E  / 12.5m");
    EXPECT_EQ(RouteAForm->ListBox->item(1)->text(), QString::fromUtf8("Name     : Stützpunkt"));
    EXPECT_EQ(RouteAForm->ListBox->item(3)->text(), "");
    EXPECT_TRUE(RouteAForm->isVisible());
    RouteAForm->hide();

    // Beyond the file, or no file: nothing happens.
    x = 5;
    y = 6;
    zeigeroutenpunkt(4, x, y);
    QFile::remove(project::arbeitsdatei(project::RouteDat));
    zeigeroutenpunkt(0, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(5, 6));
    EXPECT_FALSE(RouteAForm->isVisible());
}

// Files longer than one piece of their reader: the records of the short last
// piece are drawn, registered and listed like the others.
TEST_F(RouteTrack, RecordsOfTheLastPieceOfALongFile)
{
    if (!RouteAForm)
        RouteAForm = new TRouteAForm;
    ansicht(54.0, 12.0, 20, 0);
    const qint64 n = project::TrackDateiLeser::StueckSaetze;
    const QPoint a = pixel(54.0, 11.99), b = pixel(54.005, 12.01);
    // A whole piece of breaks, then one leg in the next, short piece.
    std::vector<TTrackSatz> r(size_t(n), TTrackSatz::ende());
    r.push_back(TTrackSatz::punkt(54.0, 11.99, 0));
    r.push_back(TTrackSatz::punkt(54.005, 12.01, 0));
    schreibeTrack(project::RouteDat, r);
    Objektregister.leeren();
    zeichneroute(*c);
    EXPECT_EQ(farbe(mitte(a, b)), Farben.ClRoute);
    ASSERT_EQ(Objektregister.PositListBox.size(), 3);
    EXPECT_TRUE(Objektregister.PositListBox[2].endsWith(QString::number(n + 1))) << Objektregister.PositListBox[2].toStdString();

    int32_t x = 0, y = 0;
    zeigeroutenpunkt(int32_t(n + 1), x, y);
    EXPECT_EQ(QPoint(x, y), b);
    ASSERT_EQ(RouteAForm->ListBox->count(), n + 2);
    EXPECT_EQ(RouteAForm->ListBox->currentRow(), n + 1);
    EXPECT_TRUE(RouteAForm->ListBox->item(int(n + 1))->text().startsWith(QString::fromUtf8("Point    :  54°00.300'N")))
        << RouteAForm->ListBox->item(int(n + 1))->text().toStdString();
    RouteAForm->hide();

    bild.fill(Qt::white);
    std::vector<TTrackSatz> t(size_t(n), TTrackSatz::ende());
    for (const TTrackSatz& s : {TTrackSatz::punkt(54.0, 11.99, 0), zeit(5, 10, 0, 0), TTrackSatz::punkt(54.005, 12.01, 0),
                                zeit(5, 10, 0, 10)})
        t.push_back(s);
    schreibeTrack(project::TrackDat, t);
    zeichnetracks(*c);
    EXPECT_EQ(farbe(mitte(a, b)), Farben.ClTrack);
}
