#pragma once
// The drawing surface of the map picture and of export bitmaps.
//
// A Canvas draws on a QImage (RGB32) with the drawing rules the program's
// painters are written for:
//  - a line leaves out its end pixel; a rectangle's or ellipse's box leaves
//    out its right and bottom edge (Rect right/bottom are exclusive);
//  - 1-pixel pens draw the patterns dash 18/6, dot 3/3, dash-dot 9/6/3/6,
//    dash-dot-dot 9/3/3/3/3/3; wider pens are solid with round ends;
//  - pen modes copy, not (invert the destination), xor and not-xor; in the
//    inverting modes every pixel of one figure is changed exactly once, so
//    drawing the same figure twice restores the picture;
//  - hatch brushes are aligned to the picture's origin and leave the pixels
//    between their lines untouched; pattern brushes tile a bitmap from the
//    origin; polygons fill odd-even;
//  - text is placed by its top-left corner; its background is filled with
//    the brush unless the brush is clear;
//  - everything is clipped to the picture and the clip rectangle, and far
//    coordinates are clipped before they reach QPainter.
#include "platform/farbe.h"
#include "platform/fuellraster.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QVector>

#include <atomic>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

class Bandzeichner;

// Work on one drawing handed to the helper threads that every band would
// do alike: the first band to get to it does it, those after it take the
// result; a band that comes while it is being done does its own.
class Einmal {
public:
    // Whether the result is there for this band: done now by `tun`, or
    // before by another band.
    template <class F>
    bool nimm(F&& tun)
    {
        if (zustand_.load(std::memory_order_acquire) == 2) return true;
        int frei = 0;
        if (!zustand_.compare_exchange_strong(frei, 1, std::memory_order_acquire)) return false;
        tun();
        zustand_.store(2, std::memory_order_release);
        return true;
    }
    // For the next drawing (no band works on it).
    void vergiss() { zustand_.store(0, std::memory_order_relaxed); }

private:
    std::atomic<int> zustand_{0}; // 0 not done, 1 being done, 2 done
};

// The outline of a polygon in runs of segments, each with the rows it
// reaches and how far it moves the pen pattern: a band passes over the
// runs beside its rows.
struct Umrisslaeufe {
    static constexpr int Lauflaenge = 64; // segments
    struct Lauf {
        int oben, unten;
        std::int64_t weiter;
    };
    std::vector<Lauf> laeufe;
    // the segments of pts[0..n) (back to the first when there are n)
    void berechne(const QPoint* pts, int n, int segmente);
};

// What the bands share of one polygon handed to the helper threads.
struct GeteilterSchnitt {
    // its cut (see clipPolygon)
    Einmal schnitt;
    bool ganz = false; // the polygon lies wholly inside: itself
    std::vector<QPointF> punkte;
    // the runs of its outline, for the pen
    Einmal umriss;
    Umrisslaeufe umrisslaeufe;
    // the runs of the edges of its cut, for the fill
    Einmal kanten;
    Kantenlaeufe kantenlaeufe;
    void vergiss()
    {
        schnitt.vergiss();
        umriss.vergiss();
        kanten.vergiss();
    }
};
class Bandzeichnung;

// A rectangle as the drawing calls take it: right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    static Rect fromQRect(const QRect& r) { return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
    bool operator==(const Rect&) const = default;
};

// Returned by Canvas::pixel outside the picture or the clip rectangle.
constexpr TColor clInvalid = 0xFFFFFFFF;
// The colour that drawTransparent and transparent stretchDraw leave out.
constexpr TColor clTransparentDefault = clPurple;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class PenMode { Copy, Not, Xor, NotXor };
enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross, Pattern };
enum class FillStyle { Surface, Border };

struct Pen {
    TColor color = clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};

struct Brush {
    TColor color = clWhite;
    BrushStyle style = BrushStyle::Solid;
    QImage bitmap; // tile for BrushStyle::Pattern (setting it selects that style)
    void setBitmap(const QImage& b)
    {
        bitmap = b.convertToFormat(QImage::Format_RGB32);
        style = b.isNull() ? BrushStyle::Solid : BrushStyle::Pattern;
    }
};

struct Font {
    QString name = QStringLiteral("MS Sans Serif");
    int size = 8; // points at 96 dpi
    TColor color = clBlack;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int orientation = 0; // tenths of a degree, counter-clockwise
};

// Maps a font of the program's designs onto the fonts installed here
// (Arial/MS Sans Serif -> Liberation Sans, Courier New -> Liberation Mono).
QString systemFontFamily(const QString& name);
// A QFont for `f`, pixel size from points at 96 dpi, no antialiasing.
QFont toQFont(const Font& f);
// The font of a window's controls: the same mapping and size, drawn smooth.
QFont fensterSchrift(const QString& name, int punkte = 8, bool fett = false);

class Canvas {
public:
    // The pen pattern's position moves on by the longer axis of every line
    // drawn and is counted modulo this multiple of every pattern's length.
    static constexpr int Musterperiode = 1440;

    // Draws on `image`, which is converted to RGB32 when it is not already.
    explicit Canvas(QImage& image);

    // The picture, with every figure handed to helper threads drawn (see
    // bandzeichnung.h).
    QImage& image()
    {
        baenderAbwarten();
        return *img_;
    }
    const QImage& image() const
    {
        baenderAbwarten();
        return *img_;
    }
    int width() const { return img_->width(); }
    int height() const { return img_->height(); }

    Pen& pen() { return pen_; }
    Brush& brush() { return brush_; }
    Font& font() { return font_; }
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }

    // Clip rectangle (in addition to the picture's bounds).
    void setClipRect(const Rect& r);
    void clearClip();
    Rect clipRect() const { return clip_; }

    // Lines.
    QPoint penPos() const { return pos_; }
    void moveTo(int x, int y) { pos_ = QPoint(x, y); }
    void lineTo(int x, int y);
    void polyline(const QVector<QPoint>& points);
    // Figures drawn with the pen's outline and the brush's interior.
    void polygon(const QVector<QPoint>& points);
    void rectangle(int x1, int y1, int x2, int y2);
    void rectangle(const Rect& r) { rectangle(r.left, r.top, r.right, r.bottom); }
    void ellipse(int x1, int y1, int x2, int y2);
    void ellipse(const Rect& r) { ellipse(r.left, r.top, r.right, r.bottom); }
    // Arcs in the box x1..x2, y1..y2, counter-clockwise from the ray through
    // (x3,y3) to the ray through (x4,y4).
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // The brush alone, without outline.
    void fillRect(const Rect& r);
    // A one-pixel frame in the brush colour.
    void frameRect(const Rect& r);

    // Text.
    void textOut(int x, int y, const QString& text);
    int textWidth(const QString& text) const;
    int textHeight(const QString& text) const;
    QSize textExtent(const QString& text) const;

    // Pixels.
    TColor pixel(int x, int y) const;
    void setPixel(int x, int y, TColor c);

    // Copies srcRect of `source` into destRect (stretched when sizes differ).
    void copyRect(const Rect& destRect, const QImage& source, const Rect& srcRect);
    void copyRect(const Rect& destRect, const Canvas& source, const Rect& srcRect)
    {
        copyRect(destRect, source.image(), srcRect);
    }
    // Draws a picture at (x,y): opaque, or leaving out one colour.
    void draw(int x, int y, const QImage& picture);
    void drawTransparent(int x, int y, const QImage& picture, TColor transparent = clTransparentDefault);
    // Draws a picture stretched into `dest`, clipped to the canvas.
    void stretchDraw(const Rect& dest, const QImage& picture, bool transparent = false,
                     TColor transparentColor = clTransparentDefault);

    // Fills with the brush from (x,y): Surface fills the 4-connected area of
    // colour `c`, Border fills up to pixels of colour `c`.
    void floodFill(int x, int y, TColor c, FillStyle style = FillStyle::Surface);

    // A run of pixels of row y, columns x1..x2.
    struct Run {
        int y = 0, x1 = 0, x2 = 0;
    };
    // floodFill(x, y, c, Surface) with a solid brush that is not of colour c,
    // appending the runs it fills to `runs`; false, with nothing filled, for
    // any other brush.
    bool floodFillRuns(int x, int y, TColor c, std::vector<Run>& runs);
    // Sets the runs, within the clip, to the brush colour.
    void fillRuns(const std::vector<Run>& runs);
    // Whether a pixel within the clip has a colour between lo and hi (as numbers).
    bool hasColourBetween(TColor lo, TColor hi) const;

    // Fills figures through QPainter, as the canvas did before it scanned
    // them itself: the comparison tests draw both ways.
    void setFillThroughPainter(bool on) { malerFuellung_ = on; }

private:
    friend class Bandzeichner;
    friend class Bandzeichnung;
    // A canvas that draws only rows oben..unten of `image`, through `roh`
    // (the picture's pixels, taken once by the thread that owns it).
    Canvas(QImage& image, uchar* roh, int oben, int unten);
    void neuePixel(const QImage& image, uchar* roh);
    struct Mask;
    QRect effectiveClip() const;                    // inclusive pixel bounds, may be empty
    // The pixels a figure may change: the effective clip, within the band
    // of rows of a band canvas. Where a figure is cut and how it is
    // shortened always follow the effective clip, so each band draws the
    // pixels of the whole figure that lie in it.
    QRect rasterClip() const;
    // A line from a to b lies wholly beside the picture and its clip, beyond
    // the reach of the pen.
    bool nebenDemBild(QPoint a, QPoint b) const;
    uchar* daten() { return roh_ ? roh_ : img_->bits(); }
    // Waits until the helper threads have drawn every figure handed to them.
    void baenderAbwarten() const
    {
        if (baender_) warteAufBaender();
    }
    void warteAufBaender() const;
    // Hands a polygon or polyline to the helper threads; false where it
    // must be drawn here.
    bool uebergeben(bool vieleck, const QVector<QPoint>& points);
    bool uebergebeLinie(int x, int y);
    // A figure call with numbers `z`, its box first.
    bool uebergebeFigur(int art, std::initializer_list<int> z);
    // Whether the pen and fill let a drawing go to the helper threads.
    bool abgebbar() const;
    // Draws srcRect of a picture into dest as the picture calls do (mode:
    // 0 opaque, 1 without `key`, 2 without low alpha).
    void bildZeichnen(const Rect& dest, const QImage& picture, const Rect& srcRect, int mode, QRgb key);
    // The box of a figure drawn through a mask (its pixels within `clip`); empty when nothing shows.
    QRect figurKasten(const QVector<QPolygonF>& fill, const QVector<QPoint>& outline, const QRect& clip) const;
    void drawLineRaw(int x0, int y0, int x1, int y1, bool lastPixel, Mask* mask);
    // The same within `clip` (the effective clip, found once for a figure).
    void drawLineRaw(int x0, int y0, int x1, int y1, bool lastPixel, Mask* mask, const QRect& clip);
    // The one-pixel lines from point to point (and back to the first when
    // `closed`), each without its end pixel, drawn as drawLineRaw draws them
    // one by one; n >= 2.
    void lineChain(const QPoint* pts, int n, bool closed, const QRect& clip);
    void wideLines(const QVector<QPoint>& pts, bool closed, Mask* mask);
    // A figure: `fill` polygons (odd-even) with the brush, `outline` with the pen.
    void drawFigure(const QVector<QPolygonF>& fill, const QVector<QPoint>& outline, bool closed);
    // The points of `poly` cut at `box` (see clipPolygon), through the
    // shared cut of the drawing a band draws, if it has one.
    std::pair<const QPointF*, int> schnitt(const QPolygonF& poly, const QRectF& box, bool einzig);
    // The runs of the edges of that cut (`punkte`, n), for a band; null
    // where there are none to share.
    const Kantenlaeufe* kantenlaeufe(const QPointF* punkte, int n, bool einzig);
    void drawCurve(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind);
    void applyMask(const Mask& m);
    void plot(int x, int y, TColor c, PenMode mode);
    bool directFill() const;

    QImage eigenes_; // a band canvas's picture object
    QImage* img_;
    Pen pen_;
    Brush brush_;
    Font font_;
    Rect clip_;
    bool hasClip_ = false;
    QPoint pos_;
    bool malerFuellung_ = false;
    int phase_ = 0; // position in the pen's dash pattern, carried from line to line
    Bandzeichner* baender_ = nullptr; // while figures go to helper threads
    uchar* roh_ = nullptr;            // a band canvas's pixels
    int bandOben_ = INT_MIN, bandUnten_ = INT_MAX;
    GeteilterSchnitt* geteilt_ = nullptr; // the shared cut of the polygon a band draws
};

} // namespace platform
