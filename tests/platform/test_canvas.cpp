// Pixel probes of the drawing surface's rules.
#include "platform/bandzeichnung.h"
#include "platform/canvas.h"
#include "platform/vektorzustand.h"
#include "rauschbild.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>

#include <atomic>
#include <functional>

using namespace platform;

namespace {

QImage blank(int w = 40, int h = 30, TColor c = clWhite)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(toQColor(c));
    return img;
}

// Pixels that differ from `colour`, as a bounding box (x1,y1,x2,y2 inclusive).
QRect changedBox(const QImage& img, TColor background)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (fromQRgb(img.pixel(x, y)) != background) r = r.united(QRect(x, y, 1, 1));
    return r;
}

int countColour(const QImage& img, TColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += fromQRgb(img.pixel(x, y)) == c;
    return n;
}

} // namespace

TEST(Canvas, LineLeavesOutItsEndPixel)
{
    QImage img = blank();
    Canvas c(img);
    c.moveTo(2, 3);
    c.lineTo(12, 3);
    EXPECT_EQ(c.pixel(2, 3), clBlack);
    EXPECT_EQ(c.pixel(11, 3), clBlack);
    EXPECT_EQ(c.pixel(12, 3), clWhite);
    EXPECT_EQ(c.penPos(), QPoint(12, 3));
    // Diagonal the other way round: start set, end left out.
    c.moveTo(20, 20);
    c.lineTo(10, 10);
    EXPECT_EQ(c.pixel(20, 20), clBlack);
    EXPECT_EQ(c.pixel(11, 11), clBlack);
    EXPECT_EQ(c.pixel(10, 10), clWhite);
    // A polyline's joints are drawn once, its last point not at all.
    QImage img2 = blank();
    Canvas c2(img2);
    c2.polyline({{1, 1}, {5, 1}, {5, 5}});
    EXPECT_EQ(c2.pixel(5, 1), clBlack);
    EXPECT_EQ(c2.pixel(5, 4), clBlack);
    EXPECT_EQ(c2.pixel(5, 5), clWhite);
    EXPECT_EQ(countColour(img2, clBlack), 8);
}

TEST(Canvas, PenStylePatterns)
{
    struct Case {
        PenStyle style;
        const char* expected; // '#' pen, '.' untouched, first 30 pixels of a horizontal line
    };
    const Case cases[] = {
        {PenStyle::Solid, "##############################"},
        {PenStyle::Dash, "##################......######"},
        {PenStyle::Dot, "###...###...###...###...###..."},
        {PenStyle::DashDot, "#########......###......######"},
        {PenStyle::DashDotDot, "#########...###...###...######"},
    };
    for (const Case& k : cases) {
        QImage img = blank(60, 3);
        Canvas c(img);
        c.brush().style = BrushStyle::Clear;
        c.pen().style = k.style;
        c.moveTo(0, 1);
        c.lineTo(50, 1);
        std::string got;
        for (int x = 0; x < 30; ++x) got += c.pixel(x, 1) == clBlack ? '#' : '.';
        EXPECT_EQ(got, k.expected) << int(k.style);
    }
    // With a solid brush the gaps take the brush colour (opaque background).
    QImage img = blank(60, 3);
    Canvas c(img);
    c.brush().color = clRed;
    c.pen().style = PenStyle::Dot;
    c.moveTo(0, 1);
    c.lineTo(10, 1);
    EXPECT_EQ(c.pixel(1, 1), clBlack);
    EXPECT_EQ(c.pixel(4, 1), clRed);
}

TEST(Canvas, WidePensAreSolidWithRoundEnds)
{
    QImage img = blank();
    Canvas c(img);
    c.pen().width = 5;
    c.pen().style = PenStyle::Dash; // wide pens draw solid
    c.moveTo(5, 10);
    c.lineTo(15, 10);
    EXPECT_EQ(c.pixel(3, 10), clBlack);  // the round end reaches 2.5 pixels beyond the point
    EXPECT_EQ(c.pixel(17, 10), clBlack); // the end point gets its round end too
    EXPECT_EQ(c.pixel(18, 10), clWhite);
    EXPECT_EQ(c.pixel(3, 8), clWhite);   // rounded, not square
    EXPECT_EQ(c.pixel(10, 8), clBlack);
    EXPECT_EQ(c.pixel(10, 12), clBlack);
    EXPECT_EQ(c.pixel(10, 7), clWhite);
    EXPECT_EQ(c.pixel(10, 13), clWhite);
    // A steep line keeps its width: every row it crosses has at least 3 pixels.
    QImage s = blank();
    Canvas cs(s);
    cs.pen().width = 3;
    cs.moveTo(10, 2);
    cs.lineTo(20, 27);
    for (int y = 2; y <= 27; ++y) {
        int n = 0;
        for (int x = 0; x < 40; ++x) n += cs.pixel(x, y) == clBlack;
        EXPECT_GE(n, 3) << y;
    }
}

TEST(Canvas, RectangleAndEllipseLeaveOutRightAndBottom)
{
    QImage img = blank();
    Canvas c(img);
    c.brush().color = clRed;
    c.rectangle(2, 3, 10, 8);
    EXPECT_EQ(changedBox(img, clWhite), QRect(QPoint(2, 3), QPoint(9, 7)));
    EXPECT_EQ(c.pixel(9, 7), clBlack);
    EXPECT_EQ(c.pixel(5, 5), clRed);

    QImage e = blank();
    Canvas ce(e);
    ce.brush().color = clRed;
    ce.ellipse(4, 5, 25, 20);
    EXPECT_EQ(changedBox(e, clWhite), QRect(QPoint(4, 5), QPoint(24, 19)));
    EXPECT_EQ(ce.pixel(14, 12), clRed);  // inside
    EXPECT_EQ(ce.pixel(4, 5), clWhite);  // corner of the box
    EXPECT_EQ(ce.pixel(4, 12), clBlack); // leftmost point of the outline

    // fillRect is the brush alone over the same box.
    QImage f = blank();
    Canvas cf(f);
    cf.brush().color = clBlue;
    cf.fillRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(countColour(f, clBlue), 6);
    EXPECT_EQ(changedBox(f, clWhite), QRect(QPoint(1, 1), QPoint(3, 2)));
}

TEST(Canvas, InvertingModesRestoreThePictureWhenDrawnTwice)
{
    const QImage background = rauschbild(64, 48, 7);
    struct Figure {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Figure figures[] = {
        {"line", [](Canvas& c) { c.moveTo(-5, 3); c.lineTo(70, 40); }},
        {"dashed polyline", [](Canvas& c) { c.pen().style = PenStyle::DashDot; c.polyline({{1, 1}, {60, 5}, {3, 40}, {50, 44}}); }},
        {"wide polyline", [](Canvas& c) { c.pen().width = 5; c.polyline({{1, 1}, {60, 5}, {3, 40}, {50, 44}}); }},
        {"wide line from the ends of the integer range", [](Canvas& c) {
             c.pen().width = 3;
             c.moveTo(-2147483647, -2147483647);
             c.lineTo(2147483647, 2147483647);
         }},
        {"rectangle", [](Canvas& c) { c.rectangle(3, 4, 40, 30); }},
        {"hatched polygon", [](Canvas& c) { c.brush().style = BrushStyle::DiagCross; c.polygon({{2, 2}, {60, 10}, {10, 45}, {50, 40}}); }},
        {"ellipse", [](Canvas& c) { c.pen().width = 3; c.ellipse(5, 5, 60, 44); }},
        {"pie", [](Canvas& c) { c.pie(5, 5, 60, 44, 60, 5, 5, 44); }},
    };
    for (PenMode mode : {PenMode::NotXor, PenMode::Not, PenMode::Xor}) {
        for (const Figure& f : figures) {
            QImage img = background;
            Canvas c(img);
            c.pen().mode = mode;
            c.pen().color = 0x3377AA;
            c.brush().color = 0x118822;
            f.draw(c);
            EXPECT_NE(img, background) << f.name;
            f.draw(c);
            EXPECT_EQ(img, background) << f.name << " mode " << int(mode);
        }
    }
}

TEST(Canvas, NotModeInvertsAndNotXorWithWhiteIsIdentityOfInversion)
{
    QImage img = blank(10, 10, 0x123456);
    Canvas c(img);
    c.pen().mode = PenMode::Not;
    c.moveTo(0, 0);
    c.lineTo(5, 0);
    EXPECT_EQ(c.pixel(0, 0), 0xEDCBA9u);
    c.pen().mode = PenMode::NotXor;
    c.pen().color = clBlack; // not(black xor d) = not d
    c.moveTo(0, 1);
    c.lineTo(5, 1);
    EXPECT_EQ(c.pixel(0, 1), 0xEDCBA9u);
}

TEST(Canvas, HatchBrushIsAlignedToTheOriginAndTransparentBetweenLines)
{
    QImage img = blank(32, 32, clBlue);
    Canvas c(img);
    c.pen().style = PenStyle::Clear;
    c.brush().style = BrushStyle::Horizontal;
    c.brush().color = clRed;
    c.fillRect(Rect(3, 3, 30, 30));
    for (int y = 3; y < 30; ++y) {
        EXPECT_EQ(c.pixel(10, y), (y % 8 == 0) ? clRed : clBlue) << y;
    }
    // Pattern brush: tiles counted from the picture's origin.
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, toQRgb(clLime)); tile.setPixel(1, 0, toQRgb(clBlack));
    tile.setPixel(0, 1, toQRgb(clBlack)); tile.setPixel(1, 1, toQRgb(clLime));
    QImage p = blank();
    Canvas cp(p);
    cp.brush().setBitmap(tile);
    cp.fillRect(Rect(5, 5, 9, 9));
    EXPECT_EQ(cp.pixel(5, 5), clLime); // tile (1,1)
    EXPECT_EQ(cp.pixel(6, 6), clLime); // tile (0,0)
    EXPECT_EQ(cp.pixel(5, 6), clBlack);
    EXPECT_EQ(cp.pixel(6, 5), clBlack);
}

TEST(Canvas, PolygonFillsOddEven)
{
    // A five-pointed star: its centre is covered twice and stays empty.
    QImage img = blank(100, 100);
    Canvas c(img);
    c.pen().style = PenStyle::Clear;
    c.brush().color = clRed;
    c.polygon({{50, 5}, {79, 95}, {2, 38}, {98, 38}, {21, 95}});
    EXPECT_EQ(c.pixel(50, 55), clWhite);
    EXPECT_EQ(c.pixel(50, 20), clRed);
    EXPECT_EQ(c.pixel(15, 40), clRed);
}

// (their cost, which must not grow with the distance, is measured in bench/canvas)
TEST(Canvas, FarCoordinatesAreClippedToThePicture)
{
    QImage img = blank(50, 50);
    Canvas c(img);
    c.moveTo(-2000000000, -2000000000);
    c.lineTo(2000000000, 2000000000);
    EXPECT_EQ(c.pixel(25, 25), clBlack);
    EXPECT_EQ(c.pixel(25, 26), clWhite);
    // A triangle around the whole picture fills all of it.
    c.pen().style = PenStyle::Clear;
    c.brush().color = clRed;
    c.polygon({{-1000000000, -1000000000}, {1500000000, 0}, {0, 1500000000}});
    EXPECT_EQ(countColour(img, clRed), 50 * 50);
    // A circle of a million pixels' radius through the picture.
    QImage e = blank(50, 50);
    Canvas ce(e);
    ce.brush().style = BrushStyle::Clear;
    ce.ellipse(25 - 2000000, 10, 25 + 2000000, 10 + 4000000);
    EXPECT_EQ(ce.pixel(25, 10), clBlack);
    EXPECT_EQ(ce.pixel(25, 12), clWhite);
    // Radius 900 million: the top of the circle runs straight along row 10.
    QImage g = blank(50, 50);
    Canvas cg(g);
    cg.brush().style = BrushStyle::Clear;
    cg.ellipse(25 - 900000000, 10, 25 + 900000000 + 1, 10 + 1800000000 + 1);
    for (int x = 0; x < 50; ++x) {
        EXPECT_EQ(cg.pixel(x, 10), clBlack) << x;
        EXPECT_EQ(cg.pixel(x, 11), clWhite) << x;
    }
    // Wide pen through the picture from far away.
    QImage w = blank(50, 50);
    Canvas cw(w);
    cw.pen().width = 5;
    cw.moveTo(-900000000, 25);
    cw.lineTo(900000000, 25);
    EXPECT_EQ(cw.pixel(0, 23), clBlack);
    EXPECT_EQ(cw.pixel(49, 27), clBlack);
    EXPECT_EQ(cw.pixel(10, 20), clWhite);
}

// A line wholly beside the picture or its clip, beyond its pen's reach,
// draws nothing but leaves the pen where it ends and a thin pen's pattern
// where the line would: what follows is the picture's part of the same
// lines drawn on a larger picture, with helpers drawing in bands or not.
// Such lines are not handed to the helpers at all.
TEST(Canvas, LinesBesideThePictureOnlyMoveThePenAndItsPattern)
{
    struct Fall {
        int breite;
        PenStyle stil;
        PenMode modus;
        bool clip;
    };
    const Fall faelle[] = {
        {1, PenStyle::Dash, PenMode::Copy, false},    {1, PenStyle::DashDot, PenMode::Copy, true},
        {1, PenStyle::Solid, PenMode::Xor, false},    {2, PenStyle::Solid, PenMode::Copy, false},
        {2, PenStyle::Solid, PenMode::Copy, true},    {7, PenStyle::Solid, PenMode::Not, false},
        {40, PenStyle::Solid, PenMode::Copy, false}, // wider than the canvas stamps: the painter's
    };
    const int w = 80, h = 60;
    const QPoint weit(200, 150); // where the small picture lies in the large one
    auto zeichne = [](Canvas& c, const Fall& f, QPoint v) {
        c.pen().width = f.breite;
        c.pen().style = f.stil;
        c.pen().mode = f.modus;
        c.pen().color = clBlue;
        if (f.clip) c.setClipRect(Rect(v.x() + 10, v.y() + 8, v.x() + 70, v.y() + 52));
        auto zu = [&](int x, int y) { c.lineTo(v.x() + x, v.y() + y); };
        c.moveTo(v.x() - 120, v.y() + 10);
        zu(-60, 50);  // left of it
        zu(70, 20);   // across: the pattern goes on from the line before
        zu(90, -160); // up and out
        zu(30, -100); // above it
        zu(40, 30);
        zu(300, 40);
        zu(400, 500); // right and below
        zu(10, 55);
        c.moveTo(v.x() + 5, v.y() + 2);
        zu(9, 3); // inside the clip's margin only
        zu(-2000000000, 5);
        zu(-2000000000, 2000000000);
        zu(2, 2000000000);
        zu(5, 40);
    };
    for (const Fall& f : faelle) {
        QImage gross = blank(w + 400, h + 300);
        {
            Canvas c(gross);
            zeichne(c, f, weit);
        }
        const QImage erwartet = gross.copy(weit.x(), weit.y(), w, h);
        for (const bool baender : {false, true}) {
            setzeBandzeichnung(baender ? 2 : 0, baender ? 3 : 1);
            QImage klein = blank(w, h);
            {
                Canvas c(klein);
                const Bandzeichnung bz(c);
                zeichne(c, f, QPoint(0, 0));
            }
            setzeBandzeichnung(-1, -1);
            EXPECT_EQ(klein, erwartet) << "width " << f.breite << ", style " << int(f.stil) << ", clip " << f.clip
                                       << (baender ? ", in bands" : "");
        }
    }

    // A thousand lines left of the picture give the helpers nothing to draw.
    static std::atomic<int> gezeichnet{0};
    setzeBandprobe([] { ++gezeichnet; });
    setzeBandzeichnung(2, 3);
    for (const int breite : {1, 3}) {
        QImage bild = blank(300, 200);
        gezeichnet = 0;
        {
            Canvas c(bild);
            const Bandzeichnung bz(c);
            c.pen().width = breite;
            c.moveTo(-50, 0);
            for (int i = 0; i < 1000; ++i) c.lineTo(-10 - breite - i % 7, (i * 37) % 200);
        }
        EXPECT_EQ(gezeichnet.load(), 0) << "width " << breite;
        EXPECT_EQ(changedBox(bild, clWhite), QRect()) << "width " << breite;
    }
    setzeBandzeichnung(-1, -1);
    setzeBandprobe(nullptr);
}

TEST(Canvas, ClipRectangleLimitsEveryKindOfDrawing)
{
    QImage img = blank(40, 40);
    Canvas c(img);
    c.setClipRect(Rect(10, 10, 20, 20));
    c.brush().color = clRed;
    c.moveTo(0, 15);
    c.lineTo(40, 15);
    c.ellipse(0, 0, 40, 40);
    c.font().size = 20;
    c.textOut(0, 5, "MMMM");
    c.setPixel(5, 5, clBlue);
    EXPECT_EQ(c.pixel(5, 5), clInvalid);
    EXPECT_EQ(changedBox(img, clWhite), QRect(QPoint(10, 10), QPoint(19, 19)));
    c.clearClip();
    EXPECT_EQ(c.pixel(5, 5), clWhite);
    EXPECT_EQ(c.pixel(-1, 5), clInvalid);
}

TEST(Canvas, TextIsPlacedByItsTopLeftCorner)
{
    QImage img = blank(200, 60);
    Canvas c(img);
    c.brush().style = BrushStyle::Clear;
    c.font().name = "Arial";
    c.font().size = 12;
    c.font().color = clNavy;
    const int w = c.textWidth("Hallo"), h = c.textHeight("Hallo");
    EXPECT_GT(w, 20);
    EXPECT_EQ(h, QFontMetrics(toQFont(c.font())).height());
    c.textOut(30, 10, "Hallo");
    const QRect box = changedBox(img, clWhite);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 30);
    EXPECT_GE(box.top(), 10);
    EXPECT_LE(box.right(), 30 + w);
    EXPECT_LE(box.bottom(), 10 + h);
    EXPECT_EQ(countColour(img, clNavy) + countColour(img, clWhite), 200 * 60); // no antialiasing
    EXPECT_EQ(c.penPos(), QPoint(30 + w, 10));
    // A solid brush fills the text's cell.
    QImage o = blank(200, 60);
    Canvas co(o);
    co.brush().color = clYellow;
    co.textOut(5, 5, "Hallo");
    EXPECT_EQ(co.pixel(5, 5), clYellow);
}

TEST(Canvas, FontNamesMapToInstalledFamilies)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"}, {"MS Sans Serif", "Liberation Sans"},
        {"courier new", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"},
        {"DejaVu Sans", "DejaVu Sans"}};
    for (auto [in, out] : cases) EXPECT_EQ(systemFontFamily(in), out) << in;
    Font f;
    f.size = 9; // 9 pt at 96 dpi = 12 pixels
    EXPECT_EQ(toQFont(f).pixelSize(), 12);
    f.size = 8; // 10.67 -> 11
    EXPECT_EQ(toQFont(f).pixelSize(), 11);
}

TEST(Canvas, TransparentAndStretchedPictures)
{
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(toQColor(clPurple));
    pic.setPixel(0, 0, toQRgb(clRed));
    pic.setPixel(3, 1, toQRgb(clBlue));
    QImage img = blank(20, 20, clGreen);
    Canvas c(img);
    c.drawTransparent(2, 3, pic);
    EXPECT_EQ(c.pixel(2, 3), clRed);
    EXPECT_EQ(c.pixel(5, 4), clBlue);
    EXPECT_EQ(c.pixel(3, 3), clGreen);
    EXPECT_EQ(countColour(img, clPurple), 0);
    c.draw(10, 10, pic); // opaque
    EXPECT_EQ(c.pixel(11, 10), clPurple);

    // Stretched ten times, mostly outside the picture: nearest pixels, clipped.
    QImage s = blank(20, 20, clGreen);
    Canvas cs(s);
    cs.stretchDraw(Rect(-30, -10, 10, 10), pic, true);
    EXPECT_EQ(cs.pixel(0, 0), clBlue);     // source (3,1) covers x -0..9, y 0..9
    EXPECT_EQ(cs.pixel(9, 9), clBlue);
    EXPECT_EQ(cs.pixel(10, 0), clGreen);
    EXPECT_EQ(cs.pixel(0, 10), clGreen);
    cs.stretchDraw(Rect(-1000000000, -1000000000, 1000000000, 1000000000), pic);
    EXPECT_EQ(countColour(s, clPurple), 400);
}

TEST(Canvas, CopyRectBetweenPictures)
{
    QImage src = rauschbild(16, 16, 3);
    QImage dst = blank(32, 32);
    Canvas c(dst);
    c.copyRect(Rect(10, 10, 18, 18), src, Rect(4, 4, 12, 12));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.pixel(10 + x, 10 + y), src.pixel(4 + x, 4 + y));
    EXPECT_EQ(c.pixel(18, 10), clWhite);
    // Doubled in size.
    c.copyRect(Rect(0, 0, 4, 4), src, Rect(0, 0, 2, 2));
    EXPECT_EQ(dst.pixel(1, 1), src.pixel(0, 0));
    EXPECT_EQ(dst.pixel(3, 2), src.pixel(1, 1));
    // Within one picture, overlapping.
    QImage same = rauschbild(16, 16, 5);
    const QImage before = same;
    Canvas cs(same);
    cs.copyRect(Rect(2, 0, 16, 16), cs, Rect(0, 0, 14, 16));
    EXPECT_EQ(same.pixel(15, 7), before.pixel(13, 7));
    EXPECT_EQ(same.pixel(2, 7), before.pixel(0, 7));
}

TEST(Canvas, FloodFillIsFourConnectedExactColourWithinClip)
{
    QImage img = blank(20, 20);
    Canvas c(img);
    // A diagonal wall: 4-connected filling does not pass between its pixels.
    for (int i = 0; i < 20; ++i) c.setPixel(i, i, clBlack);
    c.setPixel(15, 2, 0xFEFEFE); // a near-white pixel is not the same colour
    c.brush().color = clRed;
    c.floodFill(15, 1, clWhite);
    EXPECT_EQ(c.pixel(19, 0), clRed);
    EXPECT_EQ(c.pixel(1, 18), clWhite);
    EXPECT_EQ(c.pixel(15, 2), 0xFEFEFEu);
    EXPECT_EQ(countColour(img, clRed), 190 - 1);
    // Border fill up to black, limited by the clip rectangle.
    QImage b = blank(20, 20);
    Canvas cb(b);
    cb.pen().color = clBlack;
    cb.brush().style = BrushStyle::Clear;
    cb.rectangle(2, 2, 12, 12);
    cb.setClipRect(Rect(0, 0, 8, 20));
    cb.brush().style = BrushStyle::Solid;
    cb.brush().color = clBlue;
    cb.floodFill(5, 5, clBlack, FillStyle::Border);
    EXPECT_EQ(cb.pixel(3, 3), clBlue);
    EXPECT_EQ(cb.pixel(7, 7), clBlue);
    cb.clearClip();
    EXPECT_EQ(cb.pixel(9, 9), clWhite);
    EXPECT_EQ(cb.pixel(1, 1), clWhite);
}

// Every 4-connected area the fill can meet: pictures of few colours in
// random blobs and speckles, filled from every kind of seed, with and
// without a clip, against a plain breadth-first fill.
TEST(Canvas, FloodFillMatchesAPlainAreaSearch)
{
    auto reference = [](QImage img, int x, int y, QRgb key, QRgb fill, const QRect& clip, bool border) {
        auto match = [&](int px, int py) {
            const QRgb v = img.pixel(px, py) & 0xFFFFFFu;
            return border ? v != key : v == key;
        };
        if (!clip.contains(x, y) || !match(x, y)) return img;
        std::vector<char> seen(size_t(img.width() * img.height()), 0);
        std::vector<QPoint> todo{QPoint(x, y)};
        seen[size_t(y * img.width() + x)] = 1;
        std::vector<QPoint> area;
        while (!todo.empty()) {
            const QPoint p = todo.back();
            todo.pop_back();
            area.push_back(p);
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = p + d;
                if (!clip.contains(q) || seen[size_t(q.y() * img.width() + q.x())] || !match(q.x(), q.y())) continue;
                seen[size_t(q.y() * img.width() + q.x())] = 1;
                todo.push_back(q);
            }
        }
        for (const QPoint& p : area) img.setPixel(p, fill | 0xFF000000u);
        return img;
    };
    const QRgb palette[] = {0xFFFFFFFFu, 0xFF000000u, 0xFF4080FFu, 0xFFFEFEFEu /* near white */};
    QRandomGenerator g(21);
    for (int round = 0; round < 60; ++round) {
        const int w = 5 + int(g.bounded(70)), h = 3 + int(g.bounded(40));
        QImage img(w, h, QImage::Format_RGB32);
        const int colours = 2 + int(g.bounded(3));
        const int blob = 1 + int(g.bounded(6)); // blob size: 1 gives speckles, larger long runs
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint n = (uint(x / blob) * 7919u + uint(y / blob) * 104729u + uint(round) * 31u) % 97u;
                img.setPixel(x, y, palette[(g.bounded(4) == 0 ? g.bounded(colours) : n) % uint(colours)]);
            }
        const int x = int(g.bounded(w)), y = int(g.bounded(h));
        const bool withClip = g.bounded(2) == 1;
        const QRect clip = withClip ? QRect(int(g.bounded(w)) / 2, int(g.bounded(h)) / 2, w / 2 + 1, h / 2 + 1)
                                               .intersected(img.rect())
                                    : img.rect();
        const QRgb key = img.pixel(x, y) & 0xFFFFFFu;
        const bool border = round % 5 == 4;
        const QRgb fill = border ? 0xFF123456u : 0xFF0000FFu;
        QImage got = img;
        Canvas c(got);
        if (withClip) c.setClipRect(Rect::fromQRect(clip));
        c.brush().color = fromQRgb(fill);
        c.floodFill(x, y, fromQRgb(key), border ? FillStyle::Border : FillStyle::Surface);
        EXPECT_TRUE(got == reference(img, x, y, key, fill, clip, border)) << "round " << round;
        // The same area filled with its runs kept, then the runs set again.
        if (!border) {
            QImage withRuns = img;
            Canvas cr(withRuns);
            if (withClip) cr.setClipRect(Rect::fromQRect(clip));
            cr.brush().color = fromQRgb(fill);
            std::vector<Canvas::Run> runs;
            ASSERT_TRUE(cr.floodFillRuns(x, y, fromQRgb(key), runs));
            EXPECT_TRUE(withRuns == got) << "round " << round;
            std::vector<char> once(size_t(w * h), 0);
            for (const Canvas::Run& r : runs)
                for (int i = r.x1; i <= r.x2; ++i) {
                    EXPECT_FALSE(once[size_t(r.y * w + i)]) << "pixel in two runs, round " << round;
                    once[size_t(r.y * w + i)] = 1;
                }
            cr.brush().color = clGreen;
            cr.fillRuns(runs);
            EXPECT_TRUE(withRuns == reference(img, x, y, key, toQRgb(clGreen), clip, false)) << "round " << round;
        }
    }
    // Runs are kept only for a solid brush of another colour than the area's.
    QImage img = blank(10, 10);
    Canvas c(img);
    std::vector<Canvas::Run> runs;
    c.brush().color = clWhite;
    EXPECT_FALSE(c.floodFillRuns(5, 5, clWhite, runs));
    c.brush().color = clRed;
    c.brush().style = BrushStyle::Cross;
    EXPECT_FALSE(c.floodFillRuns(5, 5, clWhite, runs));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(countColour(img, clWhite), 100);
}

TEST(Canvas, HasColourBetweenLooksWithinTheClipOnly)
{
    QImage img = blank(30, 20);
    Canvas c(img);
    c.setPixel(25, 15, 0x7F0100); // the colour numbers run on across the byte of green
    EXPECT_TRUE(c.hasColourBetween(0x7F00FE, 0x7F0100));
    EXPECT_FALSE(c.hasColourBetween(0x7F00FE, 0x7F00FF));
    EXPECT_FALSE(c.hasColourBetween(0x7F0101, 0x7F0200));
    c.setClipRect(Rect(0, 0, 25, 20));
    EXPECT_FALSE(c.hasColourBetween(0x7F00FE, 0x7F0100));
    EXPECT_TRUE(c.hasColourBetween(clWhite, clWhite));
}

// The pixel of step i of a line lies round(i * minor / major) off the major
// axis, halves away from the start, also when the line starts far outside.
TEST(Canvas, LinePixelsFollowTheRoundedSlope)
{
    QRandomGenerator g(7);
    for (int round = 0; round < 300; ++round) {
        const int far = round % 3 == 0 ? 3000000 : 60;
        const int x0 = int(g.bounded(2 * far)) - far + 20, y0 = int(g.bounded(2 * far)) - far + 15;
        const int x1 = int(g.bounded(2 * far)) - far + 20, y1 = int(g.bounded(2 * far)) - far + 15;
        QImage img = blank(40, 30);
        Canvas c(img);
        c.moveTo(x0, y0);
        c.lineTo(x1, y1);
        QImage want = blank(40, 30);
        const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy), minor = xMajor ? std::llabs(dy) : std::llabs(dx);
        // Only the steps whose major coordinate lies in the picture.
        const std::int64_t m0 = xMajor ? x0 : y0, size = xMajor ? 40 : 30;
        const bool up = (xMajor ? dx : dy) >= 0;
        const std::int64_t from = std::max<std::int64_t>(0, up ? -m0 : m0 - (size - 1));
        const std::int64_t to = std::min<std::int64_t>(major - 1, up ? size - 1 - m0 : m0);
        for (std::int64_t i = from; i <= to; ++i) {
            const std::int64_t off = (2 * i * minor + major) / (2 * major);
            const std::int64_t px = xMajor ? x0 + (dx < 0 ? -i : i) : x0 + (dx < 0 ? -off : off);
            const std::int64_t py = xMajor ? y0 + (dy < 0 ? -off : off) : y0 + (dy < 0 ? -i : i);
            if (px >= 0 && px < 40 && py >= 0 && py < 30) want.setPixel(int(px), int(py), 0xFF000000u);
        }
        EXPECT_TRUE(img == want) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

// A wide pen covers the pixels within half its width of the pixels of the
// one-pixel line (for even widths around the corner above and left of each),
// end pixel included, each changed once whatever the pen mode.
TEST(Canvas, WideLinesAreTheTipSweptAlongTheLinePixels)
{
    QRandomGenerator g(11);
    for (int round = 0; round < 200; ++round) {
        const int w = 2 + int(g.bounded(11));
        const int n = 2 + int(g.bounded(4));
        QVector<QPoint> pts;
        for (int i = 0; i < n; ++i) pts << QPoint(int(g.bounded(70)) - 15, int(g.bounded(50)) - 10);
        const bool xorMode = round % 4 == 3;
        const bool withClip = round % 3 == 1;
        const QRect clip = withClip ? QRect(5, 4, 30, 20) : QRect(0, 0, 40, 30);
        QImage want = blank(40, 30);
        std::vector<char> cover(40 * 30, 0);
        const bool even = w % 2 == 0;
        const int lo = even ? -w / 2 : -(w - 1) / 2, hi = even ? w / 2 - 1 : (w - 1) / 2;
        const double c0 = even ? 0.5 : 0.0;
        auto tip = [&](std::int64_t cx, std::int64_t cy) {
            for (int dy = lo; dy <= hi; ++dy)
                for (int dx = lo; dx <= hi; ++dx) {
                    if ((dx + c0) * (dx + c0) + (dy + c0) * (dy + c0) > w * w / 4.0 + 1e-9) continue;
                    const std::int64_t x = cx + dx, y = cy + dy;
                    if (clip.contains(int(x), int(y))) cover[size_t(y * 40 + x)] = 1;
                }
        };
        for (int i = 0; i + 1 < n; ++i) {
            const QPoint a = pts[i], b = pts[i + 1];
            const std::int64_t dx = b.x() - a.x(), dy = b.y() - a.y();
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy), minor = xMajor ? std::llabs(dy) : std::llabs(dx);
            for (std::int64_t k = 0; k <= major; ++k) {
                const std::int64_t off = major ? (2 * k * minor + major) / (2 * major) : 0;
                tip(xMajor ? a.x() + (dx < 0 ? -k : k) : a.x() + (dx < 0 ? -off : off),
                    xMajor ? a.y() + (dy < 0 ? -off : off) : a.y() + (dy < 0 ? -k : k));
            }
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (cover[size_t(y * 40 + x)]) want.setPixel(x, y, xorMode ? 0xFF000000u | (0xFFFFFFu ^ 0x0000FFu) : 0xFF0000FFu);
        QImage img = blank(40, 30);
        Canvas c(img);
        if (withClip) c.setClipRect(Rect::fromQRect(clip));
        c.pen().width = w;
        c.pen().color = fromQRgb(0xFF0000FFu);
        if (xorMode) c.pen().mode = PenMode::Xor;
        c.polyline(pts);
        EXPECT_TRUE(img == want) << "round " << round << " width " << w;
    }
}

// Filled boxes are written without the painter: the pixels must be the
// painter's, for boxes inside, across and outside the picture and the clip,
// with and without an outline.
TEST(Canvas, FilledBoxesAreThePaintersPixels)
{
    QRandomGenerator g(5);
    for (int round = 0; round < 300; ++round) {
        int v[4];
        for (int& k : v) k = int(g.bounded(90)) - 25;
        if (round % 10 == 0) {
            v[0] -= 1000000000;
            v[2] += 1000000000;
        }
        const bool withClip = round % 3 == 0;
        const int kind = round % 3; // 0 rectangle without pen, 1 fillRect, 2 rectangle with pen
        const QRect clip = withClip ? QRect(7, 3, 25, 22) : QRect(0, 0, 40, 30);
        // The painter's fill of the same box, as the canvas made it before.
        QImage want = blank(40, 30);
        double l = v[0], t = v[1], r = v[2], b = v[3];
        bool fill = r > l && b > t;
        if (kind != 1) {
            l = std::min(v[0], v[2]), r = std::max(v[0], v[2]), t = std::min(v[1], v[3]), b = std::max(v[1], v[3]);
            fill = l != r && t != b;
            if (kind == 0) r -= 1, b -= 1;
        }
        const QRectF box = QRectF(clip).adjusted(-2, -2, 2, 2);
        l = std::max(l, box.left()), r = std::min(r, box.right()), t = std::max(t, box.top()), b = std::min(b, box.bottom());
        if (fill && l < r && t < b) {
            QPainter p(&want);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setClipRect(clip);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 128, 255));
            p.drawPolygon(QPolygonF({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)}), Qt::OddEvenFill);
        }
        if (kind == 2) {
            Canvas outline(want);
            if (withClip) outline.setClipRect(Rect::fromQRect(clip));
            outline.brush().style = BrushStyle::Clear;
            outline.rectangle(v[0], v[1], v[2], v[3]);
        }
        QImage img = blank(40, 30);
        Canvas c(img);
        if (withClip) c.setClipRect(Rect::fromQRect(clip));
        c.brush().color = fromQRgb(0xFF0080FFu);
        if (kind == 0) c.pen().style = PenStyle::Clear;
        if (kind == 1) c.fillRect(Rect(v[0], v[1], v[2], v[3]));
        else c.rectangle(v[0], v[1], v[2], v[3]);
        EXPECT_TRUE(img == want) << round << ": " << v[0] << "," << v[1] << " " << v[2] << "," << v[3];
    }
}

TEST(Canvas, ArcsRunCounterClockwiseFromStartToEndRay)
{
    // Quarter from the ray to the right (east) to the ray upwards (north).
    QImage img = blank(41, 41);
    Canvas c(img);
    c.arc(0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(c.pixel(34, 6), clBlack);   // north-east part of the circle
    EXPECT_EQ(c.pixel(34, 34), clWhite);  // south-east untouched
    EXPECT_EQ(c.pixel(6, 6), clWhite);
    // Pie of the other three quarters: its inside in the south-west is filled.
    QImage p = blank(41, 41);
    Canvas cp(p);
    cp.brush().color = clRed;
    cp.pie(0, 0, 41, 41, 20, 0, 40, 20);
    EXPECT_EQ(cp.pixel(10, 30), clRed);
    EXPECT_EQ(cp.pixel(30, 10), clWhite);
}

// A line steps along its longer axis and rounds the other coordinate to the
// nearest pixel (halves away from the start), also where it begins far
// outside the picture and only its visible steps are walked.
TEST(Canvas, LinePixelsFollowTheRoundedSlopeWhereverTheyStart)
{
    struct Fall {
        int x0, y0, x1, y1;
    } faelle[] = {{0, 0, 59, 17}, {59, 0, 0, 17}, {3, 44, 40, 1}, {-1000, 7, 50, 29}, {-70001, -20003, 45, 38},
                  {30, -5000, 10, 39}, {1, 1, 58, 39}, {0, 20, 59, 20}, {-3, 5, 2000000, 35}};
    for (const Fall& f : faelle) {
        QImage img = blank(60, 40);
        Canvas c(img);
        c.moveTo(f.x0, f.y0);
        c.lineTo(f.x1, f.y1);
        QImage soll = blank(60, 40);
        const long long dx = f.x1 - f.x0, dy = f.y1 - f.y0;
        const bool xLang = std::llabs(dx) >= std::llabs(dy);
        const long long n = xLang ? std::llabs(dx) : std::llabs(dy), kurz = xLang ? std::llabs(dy) : std::llabs(dx);
        for (long long i = 0; i < n; ++i) {
            const long long off = (2 * i * kurz + n) / (2 * n);
            const long long x = xLang ? f.x0 + (dx < 0 ? -i : i) : f.x0 + (dx < 0 ? -off : off);
            const long long y = xLang ? f.y0 + (dy < 0 ? -off : off) : f.y0 + (dy < 0 ? -i : i);
            if (x >= 0 && x < 60 && y >= 0 && y < 40) soll.setPixel(int(x), int(y), 0xFF000000u);
        }
        EXPECT_TRUE(img == soll) << f.x0 << "," << f.y0 << " to " << f.x1 << "," << f.y1;
    }
}

// A chain of lines (polyline, polygon outline) sets the pixels its segments
// set one by one, each without its end pixel, the dash pattern running on
// from segment to segment; inside the clip, across its edges and far out.
TEST(Canvas, ChainsOfLinesAreTheirSegments)
{
    QRandomGenerator g(23);
    const PenStyle stile[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Solid};
    for (int round = 0; round < 120; ++round) {
        const int weit = round % 4 == 0 ? 200000 : round % 4 == 1 ? 90 : 40;
        QVector<QPoint> kette;
        const int n = 2 + int(g.bounded(12));
        for (int i = 0; i < n; ++i)
            kette << QPoint(int(g.bounded(2 * weit)) - weit + 30, int(g.bounded(2 * weit)) - weit + 20);
        if (round % 5 == 0) kette << kette.last(); // a segment of no length
        const bool geschlossen = round % 2 == 1;
        const PenStyle stil = stile[round % 3];
        const bool beschnitten = round % 3 == 2;
        auto einrichten = [&](Canvas& c) {
            c.pen().style = stil;
            c.pen().color = clRed;
            c.brush().style = BrushStyle::Clear;
            if (beschnitten) c.setClipRect(Rect(7, 5, 50, 33));
        };
        // A dashed line after the chain goes on where the chain left the pattern.
        auto danach = [](Canvas& c) {
            c.pen().style = PenStyle::Dash;
            c.pen().color = clBlue;
            c.moveTo(1, 2);
            c.lineTo(58, 37);
        };
        QImage ist = blank(60, 40);
        {
            Canvas c(ist);
            einrichten(c);
            if (geschlossen) c.polygon(kette);
            else c.polyline(kette);
            danach(c);
        }
        QImage soll = blank(60, 40);
        {
            Canvas c(soll);
            einrichten(c);
            c.moveTo(kette[0].x(), kette[0].y());
            for (int i = 1; i < kette.size(); ++i) c.lineTo(kette[i].x(), kette[i].y());
            if (geschlossen) c.lineTo(kette[0].x(), kette[0].y());
            danach(c);
        }
        EXPECT_TRUE(ist == soll) << "round " << round;
    }
}

// Parts of Qt (its painters' fills and wide lines, its hash of short
// strings) return with the upper halves of the vector registers in use; on
// many processors every SSE instruction that runs next then waits for a
// merge with them, which made a chart redraw about twice as slow. Each
// drawing call, text measuring included, leaves that state clean. Checked
// where the processor reports the state (XGETBV 1).
TEST(Canvas, DrawingCallsLeaveTheUpperVectorStateClean)
{
    if (vektorzustandBelegt() < 0) GTEST_SKIP() << "the processor does not report the vector state";
    QImage img = blank(400, 300);
    Canvas c(img);
    c.font().name = "Arial";
    c.font().size = 8;
    const std::pair<const char*, std::function<void()>> schritte[] = {
        {"filled polygon", [&] { c.brush().style = BrushStyle::Solid; c.polygon({{5, 5}, {300, 40}, {120, 250}}); }},
        {"filled box", [&] { c.rectangle(0, 0, 400, 300); }},
        {"wide line", [&] { c.pen().width = 3; c.polyline({{0, 0}, {350, 280}, {10, 200}}); c.pen().width = 1; }},
        {"text", [&] { c.textOut(20, 20, "12"); }},
        {"short text measured again", [&] { (void)c.textWidth("7"); (void)c.textWidth("7"); (void)c.textWidth("12"); }},
        {"text extent", [&] { (void)c.textExtent("5"); }},
    };
    for (const auto& [name, schritt] : schritte) {
        vektorzustandFreigeben();
        schritt();
        EXPECT_EQ(vektorzustandBelegt(), 0) << name;
    }
}
