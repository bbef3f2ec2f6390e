// Shortened figures must draw exactly the pixels of the full ones, and leave
// the pen pattern where the full ones left it: a dashed line drawn on after
// each figure shows the pattern's place.
#include "platform/canvas.h"
#include "platform/figurkuerzung.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace platform;

namespace {

struct Stift {
    const char* name;
    bool flaeche;
    PenStyle stift;
    BrushStyle pinsel;
    bool ausschnitt; // a clip rectangle within the picture
};

constexpr Stift Stifte[] = {
    {"solid polygon", true, PenStyle::Solid, BrushStyle::Solid, false},
    {"dashed outline", true, PenStyle::Dash, BrushStyle::Clear, false},
    {"dotted outline, filled, clipped", true, PenStyle::Dot, BrushStyle::Solid, true},
    {"polygon without pen, clipped", true, PenStyle::Clear, BrushStyle::Solid, true},
    {"solid polyline", false, PenStyle::Solid, BrushStyle::Clear, false},
    {"dash-dot polyline, clipped", false, PenStyle::DashDot, BrushStyle::Clear, true},
};

void zeichne(QImage& bild, const Stift& s, const QVector<QPoint>& punkte)
{
    bild.fill(Qt::white);
    Canvas c(bild);
    if (s.ausschnitt) c.setClipRect(Rect(17, 11, 150, 101));
    c.pen().style = s.stift;
    c.pen().color = clBlack;
    c.brush().style = s.pinsel;
    c.brush().color = clBlue;
    if (s.flaeche) c.polygon(punkte);
    else c.polyline(punkte);
    // a dashed line that goes on with the pattern where the figure left it
    c.pen().style = PenStyle::Dash;
    c.pen().color = clRed;
    c.moveTo(-3, 60);
    c.lineTo(190, 63);
}

QVector<QPoint> gekuerzt(const Stift& s, QVector<QPoint> punkte)
{
    QImage bild(180, 120, QImage::Format_RGB32);
    Canvas c(bild);
    if (s.ausschnitt) c.setClipRect(Rect(17, 11, 150, 101));
    c.pen().style = s.stift;
    c.brush().style = s.pinsel;
    kuerzeFigur(punkte, c, s.flaeche);
    return punkte;
}

// A random walk in a field far larger than the picture of 180 x 120: long
// stretches beyond every side and the corners, steps of every size, and
// repeated vertices as where many vertices fall onto one pixel.
QVector<QPoint> irrweg(QRandomGenerator& z)
{
    QVector<QPoint> p;
    const int zahl = 3 + int(z.bounded(120));
    int x = int(z.bounded(-400, 580)), y = int(z.bounded(-300, 420));
    for (int i = 0; i < zahl; ++i) {
        p << QPoint(x, y);
        const int weite = z.bounded(4) == 0 ? 200 : 12;
        if (z.bounded(5) != 0) {
            x += int(z.bounded(-weite, weite + 1));
            y += int(z.bounded(-weite, weite + 1));
        }
    }
    return p;
}

} // namespace

TEST(Figurkuerzung, SamePixelsAndPatternPlaceAsTheFullFigure)
{
    QImage voll(180, 120, QImage::Format_RGB32), kurz(180, 120, QImage::Format_RGB32);
    for (const Stift& s : Stifte) {
        QRandomGenerator z(4711);
        qsizetype vorher = 0, nachher = 0;
        for (int fall = 0; fall < 1500; ++fall) {
            const QVector<QPoint> p = irrweg(z);
            const QVector<QPoint> q = gekuerzt(s, p);
            vorher += p.size();
            nachher += q.size();
            ASSERT_EQ(q.first(), p.first()) << s.name;
            ASSERT_EQ(q.last(), p.last()) << s.name;
            zeichne(voll, s, p);
            zeichne(kurz, s, q);
            ASSERT_EQ(voll, kurz) << s.name << ", figure " << fall;
        }
        // the walks must have given the shortening something to do
        EXPECT_LT(nachher * 2, vorher) << s.name;
    }
}

TEST(Figurkuerzung, DetourKeepsThePatternOfWhatFollows)
{
    // Beyond the top, a stretch of 3 + 5 + 7 + 11 + 5 = 31 pixels with a
    // straight line of 4 between its ends: the dashes of the line after the
    // polygon show whether the detour makes up the odd rest of 27.
    const QVector<QPoint> p{{20, 40},  {30, -20}, {33, -20}, {33, -25}, {40, -25},
                            {29, -25}, {34, -20}, {90, 50}, {20, 90}};
    const Stift s{"dashed outline", true, PenStyle::Dash, BrushStyle::Clear, false};
    const QVector<QPoint> q = gekuerzt(s, p);
    EXPECT_LT(q.size(), p.size());
    QImage voll(180, 120, QImage::Format_RGB32), kurz(180, 120, QImage::Format_RGB32);
    zeichne(voll, s, p);
    zeichne(kurz, s, q);
    EXPECT_EQ(voll, kurz);
}

TEST(Figurkuerzung, FiguresOtherWaysDrawnStayWhole)
{
    QImage bild(180, 120, QImage::Format_RGB32);
    const QVector<QPoint> p{{-50, -50}, {-60, 10}, {-70, 20}, {-80, 30}, {-90, 40}, {-50, 60}, {90, 60}};
    struct Fall {
        const char* name;
        int breite;
        BrushStyle pinsel;
        PenMode modus;
        Rect ausschnitt;
    } faelle[] = {
        {"wide pen", 2, BrushStyle::Solid, PenMode::Copy, Rect()},
        {"hatch brush", 1, BrushStyle::DiagCross, PenMode::Copy, Rect()},
        {"xor pen", 1, BrushStyle::Solid, PenMode::Xor, Rect()},
        {"clip outside the picture", 1, BrushStyle::Solid, PenMode::Copy, Rect(300, 300, 400, 400)},
    };
    for (const Fall& f : faelle) {
        Canvas c(bild);
        c.pen().width = f.breite;
        c.pen().mode = f.modus;
        c.brush().style = f.pinsel;
        if (!f.ausschnitt.isEmpty()) c.setClipRect(f.ausschnitt);
        QVector<QPoint> q = p;
        kuerzeFigur(q, c, true);
        EXPECT_EQ(q, p) << f.name;
    }
    // a polyline with a wide pen: its ends are drawn as stamps
    Canvas c(bild);
    c.pen().width = 3;
    QVector<QPoint> q = p;
    kuerzeFigur(q, c, false);
    EXPECT_EQ(q, p);
}
