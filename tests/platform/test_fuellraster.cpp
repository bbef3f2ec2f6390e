// Filled polygons without the painter: their pixels must be exactly those
// QPainter's aliased odd-even fill sets, for every kind of vertex the map
// produces (whole pixels, clipped edges with fractional ends, points of
// ellipses) and for every figure the canvas fills.
#include "platform/canvas.h"
#include "platform/fuellraster.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <functional>

using namespace platform;

namespace {

// The pictures are kept from polygon to polygon: fresh ones of full-screen
// size cost more than the fills.
void painterFill(QImage& img, const QPolygonF& poly, const QRect& clip)
{
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(poly, Qt::OddEvenFill);
}

void rasterFill(QImage& img, const QPolygonF& poly, const QRect& clip)
{
    img.fill(Qt::black);
    static Fuellraster raster;
    const bool ok = raster.fuelle(poly.constData(), int(poly.size()), 0, 0, clip, [&](int y, int a, int b) {
        QRgb* z = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = a; x <= b; ++x) z[x] = 0xFFFFFFFFu;
    });
    EXPECT_TRUE(ok);
}

QString describe(const QPolygonF& poly)
{
    QString s;
    for (const QPointF& p : poly) s += QStringLiteral("(%1,%2) ").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    return s;
}

struct Kind {
    const char* name;
    QSize size;
    // Vertex i of a polygon of n in a picture of size w x h.
    std::function<QPointF(QRandomGenerator&, int i, int n, int w, int h, const QPolygonF& sofar)> vertex;
};

double uniform(QRandomGenerator& g, double lo, double hi) { return lo + g.generateDouble() * (hi - lo); }
double tiny(QRandomGenerator& g) { return (int(g.bounded(3)) - 1) * std::ldexp(1.0, -40); }

} // namespace

TEST(Fuellraster, SetsThePaintersPixelsForRandomPolygons)
{
    const QList<Kind> kinds = {
        {"whole pixels", {64, 48},
         [](QRandomGenerator& g, int, int, int w, int h, const QPolygonF&) {
             return QPointF(int(g.bounded(w + 16)) - 8, int(g.bounded(h + 16)) - 8);
         }},
        {"fractional", {64, 48},
         [](QRandomGenerator& g, int, int, int w, int h, const QPolygonF&) {
             return QPointF(uniform(g, -8, w + 8), uniform(g, -8, h + 8));
         }},
        // 1/128 pixel: halfway between two fixed-point steps, and a hair either side.
        {"half steps", {64, 48},
         [](QRandomGenerator& g, int, int, int w, int h, const QPolygonF&) {
             return QPointF((int(g.bounded((w + 16) * 128)) - 1024) / 128.0 + tiny(g),
                            (int(g.bounded((h + 16) * 128)) - 1024) / 128.0 + tiny(g));
         }},
        // A vertex a hair below half a step from the origin: rounded as the
        // painter rounds (adding a half in floating point), it lands on the
        // step, and the slope of its long edges changes.
        {"a hair below half a step", {640, 480},
         [](QRandomGenerator& g, int i, int, int w, int h, const QPolygonF&) {
             const double s = std::nextafter(0.5, 0.0) / 64;
             if (i == 0) return g.bounded(2) ? QPointF(s, uniform(g, 0, h)) : QPointF(uniform(g, 0, w), s);
             return QPointF(uniform(g, 0, w), uniform(g, 0, h));
         }},
        {"pixel centres and edges", {64, 48},
         [](QRandomGenerator& g, int, int, int w, int h, const QPolygonF&) {
             return QPointF((int(g.bounded((w + 8) * 2)) - 8) / 2.0 + tiny(g),
                            (int(g.bounded((h + 8) * 2)) - 8) / 2.0 + tiny(g));
         }},
        // Long, nearly level edges across the picture, ending a few steps either side of a row centre.
        {"nearly level", {640, 120},
         [](QRandomGenerator& g, int i, int, int w, int h, const QPolygonF& sofar) {
             if (i % 2 == 0) return QPointF(uniform(g, -3, 10), int(g.bounded(h)) + 0.5 + (int(g.bounded(7)) - 3) / 64.0);
             return QPointF(uniform(g, w - 10, w + 3), sofar.last().y() + (int(g.bounded(5)) - 2) / 64.0);
         }},
        // Spikes: thin wedges from far out to a point and back.
        {"spikes", {96, 64},
         [](QRandomGenerator& g, int i, int, int w, int h, const QPolygonF& sofar) {
             if (i % 2 == 1) return sofar.last() + QPointF(uniform(g, -0.3, 0.3), uniform(g, -0.3, 0.3));
             return QPointF(uniform(g, -3, w + 3), uniform(g, -3, h + 3));
         }},
        {"upright edges", {64, 48},
         [](QRandomGenerator& g, int i, int, int w, int h, const QPolygonF& sofar) {
             if (i > 0 && g.bounded(2)) {
                 const QPointF l = sofar.last();
                 return i % 2 ? QPointF(l.x(), uniform(g, -3, h + 3)) : QPointF(uniform(g, -3, w + 3), l.y());
             }
             return QPointF(uniform(g, -3, w + 3), uniform(g, -3, h + 3));
         }},
        {"tiny", {24, 24},
         [](QRandomGenerator& g, int, int, int, int, const QPolygonF& sofar) {
             const QPointF c = sofar.isEmpty() ? QPointF(uniform(g, 2, 22), uniform(g, 2, 22)) : sofar.first();
             return c + QPointF(uniform(g, -1.2, 1.2), uniform(g, -1.2, 1.2));
         }},
        // A full-screen picture, vertices within the two pixels round it that clipping leaves.
        {"full screen", {1920, 1080},
         [](QRandomGenerator& g, int, int, int w, int h, const QPolygonF&) {
             return g.bounded(2) ? QPointF(uniform(g, -2, w + 2), uniform(g, -2, h + 2))
                                 : QPointF(int(g.bounded(w + 4)) - 2, int(g.bounded(h + 4)) - 2);
         }},
    };
    int compared = 0;
    QRandomGenerator g(21);
    for (const Kind& kind : kinds) {
        QImage want(kind.size, QImage::Format_RGB32), got(kind.size, QImage::Format_RGB32);
        const int rounds = kind.size.width() > 1000 ? 200 : 2500;
        for (int round = 0; round < rounds; ++round) {
            const int n = 3 + int(g.bounded(round % 5 == 0 ? 40 : 7));
            QPolygonF poly;
            for (int i = 0; i < n; ++i)
                poly << kind.vertex(g, i, n, kind.size.width(), kind.size.height(), poly);
            QRect clip(QPoint(0, 0), kind.size);
            if (round % 4 == 1) {
                const int x = int(g.bounded(kind.size.width())), y = int(g.bounded(kind.size.height()));
                clip = QRect(x, y, 1 + int(g.bounded(kind.size.width() - x)), 1 + int(g.bounded(kind.size.height() - y)));
            }
            painterFill(want, poly, clip);
            rasterFill(got, poly, clip);
            ++compared;
            if (got != want) {
                ADD_FAILURE() << kind.name << " round " << round << ": " << describe(poly).toStdString();
                return;
            }
        }
    }
    EXPECT_EQ(compared, 9 * 2500 + 200);
}

TEST(Fuellraster, RefusesCoordinatesItCannotHold)
{
    Fuellraster raster;
    int spans = 0;
    auto count = [&](int, int, int) { ++spans; };
    const QPointF nan(std::nan(""), 1);
    const QPointF far(1e12, 5);
    const QPointF tri[] = {{1, 1}, {9, 1}, {5, 9}};
    EXPECT_TRUE(raster.fuelle(tri, 3, 0, 0, QRect(0, 0, 10, 10), count));
    EXPECT_GT(spans, 0);
    spans = 0;
    for (const QPointF& bad : {nan, far}) {
        const QPointF p[] = {{1, 1}, bad, {5, 9}};
        EXPECT_FALSE(raster.fuelle(p, 3, 0, 0, QRect(0, 0, 10, 10), count));
    }
    EXPECT_EQ(spans, 0);
}

// Every figure the canvas fills, drawn with the canvas's own scan lines and
// through the painter as before: the pictures must be byte-equal, in the
// direct path (copy mode, solid and pattern brushes) and through the
// figure's mask (inverting modes, hatch brushes), with clip rectangles and
// far corners.
TEST(Canvas, FiguresFillAsThroughThePainter)
{
    QRandomGenerator g(7);
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        const int w = 80, h = 60;
        const int figure = round % 5; // polygon, ellipse, pie, chord, rectangle
        const bool far = round % 7 == 0;
        auto coord = [&](int range) {
            const int v = int(g.bounded(range + 20)) - 10;
            // (curves far out are made of many points: a million pixels is far enough for them)
            const int reach = figure == 0 || figure == 4 ? 1000000000 : 1000000;
            if (far && g.bounded(2)) return v + (g.bounded(2) ? 1 : -1) * int(g.bounded(reach));
            return v;
        };
        QVector<QPoint> pts;
        const int n = 3 + int(g.bounded(9));
        for (int i = 0; i < n; ++i) pts << QPoint(coord(w), coord(h));
        int c[8];
        for (int i = 0; i < 8; ++i) c[i] = i % 2 ? coord(h) : coord(w);
        const bool withClip = round % 3 == 0;
        const QRect clip(int(g.bounded(w / 2)), int(g.bounded(h / 2)), 5 + int(g.bounded(w / 2)), 5 + int(g.bounded(h / 2)));
        const PenMode mode = round % 4 == 1 ? PenMode::Xor : PenMode::Copy;
        const BrushStyle brush = round % 6 == 2 ? BrushStyle::Cross : BrushStyle::Solid;
        // a tile of random colours, of a size that does not divide the picture's
        QImage tile;
        if (g.bounded(4) == 0) {
            tile = QImage(3 + int(g.bounded(14)), 2 + int(g.bounded(9)), QImage::Format_RGB32);
            for (int y = 0; y < tile.height(); ++y)
                for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, 0xFF000000u | (g.generate() & 0xFFFFFFu));
        }
        const int penWidth = round % 5 == 3 ? 3 : 1;
        const bool noPen = round % 2 == 0;
        QImage pictures[2];
        for (int way = 0; way < 2; ++way) {
            QImage& img = pictures[way];
            img = QImage(w, h, QImage::Format_RGB32);
            img.fill(QColor(200, 180, 40));
            Canvas cv(img);
            cv.setFillThroughPainter(way == 1);
            if (withClip) cv.setClipRect(Rect::fromQRect(clip));
            cv.pen().mode = mode;
            cv.pen().width = penWidth;
            cv.pen().color = clBlue;
            if (noPen) cv.pen().style = PenStyle::Clear;
            cv.brush().color = clRed;
            cv.brush().style = brush;
            if (!tile.isNull()) cv.brush().setBitmap(tile);
            switch (figure) {
            case 0: cv.polygon(pts); break;
            case 1: cv.ellipse(c[0], c[1], c[2], c[3]); break;
            case 2: cv.pie(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]); break;
            case 3: cv.chord(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]); break;
            default: cv.rectangle(c[0], c[1], c[2], c[3]); break;
            }
        }
        ++compared;
        ASSERT_TRUE(pictures[0] == pictures[1]) << "round " << round << " figure " << figure;
    }
    EXPECT_EQ(compared, 3000);
}
