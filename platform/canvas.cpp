#include "platform/canvas.h"

#include <QFontMetrics>
#include <QHash>
#include <memory>
#include <QPainter>
#include <QPainterPath>

#include "platform/bandzeichnung.h"
#include "platform/fuellraster.h"
#include "platform/vektorzustand.h"
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Values in a figure's mask: which of the figure's parts covers a pixel.
constexpr uchar kNone = 0, kBrush = 1, kPen = 2, kGap = 3;

// Dash patterns of 1-pixel pens, in pixels: on, off, on, off ...
struct Pattern {
    const int* runs;
    int count;
    int length;
};
constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

const Pattern* patternFor(PenStyle s)
{
    static const Pattern dash{kDash, 2, 24}, dot{kDot, 2, 6}, dashDot{kDashDot, 4, 24},
        dashDotDot{kDashDotDot, 6, 24};
    switch (s) {
    case PenStyle::Dash: return &dash;
    case PenStyle::Dot: return &dot;
    case PenStyle::DashDot: return &dashDot;
    case PenStyle::DashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}

// true when position `pos` of the pattern is "on".
bool patternOn(const Pattern& p, std::int64_t pos)
{
    int r = int(((pos % p.length) + p.length) % p.length);
    for (int i = 0; i < p.count; ++i) {
        if (r < p.runs[i]) return (i % 2) == 0;
        r -= p.runs[i];
    }
    return false;
}

// Hatch brushes: 8 x 8 patterns counted from the picture's origin.
bool hatchOn(BrushStyle s, int x, int y)
{
    const int hx = x & 7, hy = y & 7;
    switch (s) {
    case BrushStyle::Horizontal: return hy == 0;
    case BrushStyle::Vertical: return hx == 0;
    case BrushStyle::FDiagonal: return ((x - y) & 7) == 0;
    case BrushStyle::BDiagonal: return ((x + y) & 7) == 0;
    case BrushStyle::Cross: return hx == 0 || hy == 0;
    case BrushStyle::DiagCross: return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
    default: return true;
    }
}

inline QRgb applyMode(QRgb dst, QRgb src, PenMode mode)
{
    switch (mode) {
    case PenMode::Copy: return src | 0xFF000000u;
    case PenMode::Not: return (~dst & 0x00FFFFFFu) | 0xFF000000u;
    case PenMode::Xor: return ((dst ^ src) & 0x00FFFFFFu) | 0xFF000000u;
    case PenMode::NotXor: return (~(dst ^ src) & 0x00FFFFFFu) | 0xFF000000u;
    }
    return dst;
}

// Sets n pixels from z on to one colour. The C library's wide-character
// fill writes whole vector registers (and, for long runs, with the
// processor's string stores), several times faster than a loop of pixel
// stores; runs of a few pixels are quicker written directly.
static_assert(sizeof(wchar_t) == sizeof(QRgb), "wide characters hold one pixel");
inline void setzeLauf(QRgb* z, std::ptrdiff_t n, QRgb farbe)
{
    if (n < 8) {
        for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = farbe;
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(z), static_cast<wchar_t>(farbe), size_t(n));
}

// Sutherland-Hodgman clipping of a polygon against an axis-parallel box.
// Inside the box the odd-even filling of the result equals the original's.
// The result is the polygon itself when it lies wholly inside, else points
// in a buffer of the thread that the next call overwrites.
struct Geschnitten {
    const QPointF* p;
    int n;
};
Geschnitten clipPolygon(const QPolygonF& in, const QRectF& box)
{
    const double links = box.left(), rechts = box.right(), oben = box.top(), unten = box.bottom();
    // Which sides have points beyond them. A side with none keeps every
    // point in its order, and its pass is left out: for the left side
    // (the first pass) and the right one (whose points from the first
    // pass lie on the left side) that is exact; the points the side passes
    // make lie between two others, off by rounding, so top and bottom are
    // left out only when every point keeps a margin from them far above it.
    bool aussen[4] = {false, false, false, false};
    double groesste = 0;
    for (const QPointF& p : in) {
        const double x = p.x(), y = p.y();
        if (!(x >= links)) aussen[0] = true;
        if (!(x <= rechts)) aussen[1] = true;
        if (!(y >= oben)) aussen[2] = true;
        if (!(y <= unten)) aussen[3] = true;
        groesste = std::max(groesste, std::max(std::abs(x), std::abs(y)));
    }
    if (!aussen[0] && !aussen[1] && !aussen[2] && !aussen[3]) return {in.constData(), int(in.size())};
    if (aussen[0] || aussen[1]) {
        const double rand = groesste * 1e-9 + 1e-6;
        for (const QPointF& p : in) {
            if (!(p.y() >= oben + rand)) aussen[2] = true;
            if (!(p.y() <= unten - rand)) aussen[3] = true;
        }
    }
    static thread_local std::vector<QPointF> puffer[2];
    const QPointF* poly = in.constData();
    qsizetype n = in.size();
    int gefuellt = 0; // the buffer the next pass writes
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        if (!aussen[edge]) continue;
        auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0: return p.x() >= links;
            case 1: return p.x() <= rechts;
            case 2: return p.y() >= oben;
            default: return p.y() <= unten;
            }
        };
        auto cross = [&](const QPointF& a, const QPointF& b) {
            double t;
            switch (edge) {
            case 0: t = (links - a.x()) / (b.x() - a.x()); return QPointF(links, a.y() + t * (b.y() - a.y()));
            case 1: t = (rechts - a.x()) / (b.x() - a.x()); return QPointF(rechts, a.y() + t * (b.y() - a.y()));
            case 2: t = (oben - a.y()) / (b.y() - a.y()); return QPointF(a.x() + t * (b.x() - a.x()), oben);
            default: t = (unten - a.y()) / (b.y() - a.y()); return QPointF(a.x() + t * (b.x() - a.x()), unten);
            }
        };
        std::vector<QPointF>& out = puffer[gefuellt];
        gefuellt ^= 1;
        out.clear();
        out.reserve(size_t(n) + 4);
        const QPointF* prev = &poly[n - 1];
        bool pi = inside(*prev);
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF& cur = poly[i];
            const bool ci = inside(cur);
            if (ci) {
                if (!pi) out.push_back(cross(*prev, cur));
                out.push_back(cur);
            } else if (pi) {
                out.push_back(cross(*prev, cur));
            }
            prev = &cur;
            pi = ci;
        }
        poly = out.data();
        n = qsizetype(out.size());
    }
    return {poly, int(n)};
}

// Liang-Barsky clipping of a segment; false when nothing of it is in the box.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& box)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left(), box.right() - x0, y0 - box.top(), box.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0) {
                if (t > t1) return false;
                t0 = std::max(t0, t);
            } else {
                if (t < t0) return false;
                t1 = std::min(t1, t);
            }
        }
    }
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0; y0 = ny0; x1 = nx1; y1 = ny1;
    return true;
}

Fuellraster& fuellraster()
{
    static thread_local Fuellraster r;
    return r;
}

QRectF grown(const QRect& r, double by)
{
    return QRectF(r.left() - by, r.top() - by, r.width() + 2 * by, r.height() + 2 * by);
}

int roundInt(double v)
{
    if (!(v > -2.0e9)) return -2000000000;
    if (!(v < 2.0e9)) return 2000000000;
    return int(std::floor(v + 0.5));
}

// Bounding box of points grown by `by`, limited to `clip` (no overflow at
// the ends of the integer range).
QRect boxWithin(const QVector<QPoint>& pts, int by, const QRect& clip)
{
    if (pts.isEmpty() || clip.isEmpty()) return {};
    std::int64_t x0 = pts[0].x(), x1 = x0, y0 = pts[0].y(), y1 = y0;
    for (const QPoint& p : pts) {
        x0 = std::min<std::int64_t>(x0, p.x()); x1 = std::max<std::int64_t>(x1, p.x());
        y0 = std::min<std::int64_t>(y0, p.y()); y1 = std::max<std::int64_t>(y1, p.y());
    }
    x0 = std::max<std::int64_t>(x0 - by, clip.left()); x1 = std::min<std::int64_t>(x1 + by, clip.right());
    y0 = std::max<std::int64_t>(y0 - by, clip.top()); y1 = std::min<std::int64_t>(y1 + by, clip.bottom());
    if (x0 > x1 || y0 > y1) return {};
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
}

QImage asRgb32(const QImage& img)
{
    if (img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32) return img;
    if (img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_ARGB32);
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A figure rendered as a map of which part (brush, pen, gap) covers each pixel,
// so that every pixel is changed exactly once whatever the pen mode.
struct Canvas::Mask {
    QRect box; // picture coordinates, inclusive
    QImage img; // Grayscale8, box-sized
    uchar* bits = nullptr;
    qsizetype bpl = 0;
    explicit Mask(const QRect& b) : box(b), img(b.size(), QImage::Format_Grayscale8)
    {
        img.fill(0);
        vektorzustandFreigeben();
        bits = img.bits();
        bpl = img.bytesPerLine();
    }
    void set(int x, int y, uchar v)
    {
        if (box.contains(x, y)) bits[(y - box.top()) * bpl + (x - box.left())] = v;
    }
};

QString systemFontFamily(const QString& name)
{
    const QString n = name.trimmed().toLower();
    static const char* sans[] = {"arial", "ms sans serif", "microsoft sans serif", "tahoma", "verdana",
                                 "segoe ui", "helvetica", "system", "small fonts", "ms shell dlg",
                                 "ms shell dlg 2", "arial narrow", ""};
    static const char* mono[] = {"courier new", "courier", "fixedsys", "lucida console", "terminal", "consolas"};
    static const char* serif[] = {"times new roman", "times", "ms serif", "georgia"};
    for (const char* s : sans) if (n == QLatin1String(s)) return QStringLiteral("Liberation Sans");
    for (const char* s : mono) if (n == QLatin1String(s)) return QStringLiteral("Liberation Mono");
    for (const char* s : serif) if (n == QLatin1String(s)) return QStringLiteral("Liberation Serif");
    return name;
}

QFont toQFont(const Font& f)
{
    QFont q(systemFontFamily(f.name));
    // Points at 96 dpi, rounded as the platform's MulDiv does.
    const int pts = std::abs(f.size == 0 ? 8 : f.size);
    q.setPixelSize(std::max(1, (pts * 96 + 36) / 72));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    q.setStyleStrategy(QFont::NoAntialias);
    q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

QFont fensterSchrift(const QString& name, int punkte, bool fett)
{
    Font f;
    f.name = name;
    f.size = punkte;
    f.bold = fett;
    QFont q = toQFont(f);
    q.setStyleStrategy(QFont::PreferDefault);
    q.setHintingPreference(QFont::PreferDefaultHinting);
    return q;
}

Canvas::Canvas(QImage& image) : img_(&image)
{
    if (img_->format() != QImage::Format_RGB32) *img_ = img_->convertToFormat(QImage::Format_RGB32);
}

Canvas::Canvas(QImage& image, uchar* roh, int oben, int unten)
    : eigenes_(roh, image.width(), image.height(), image.bytesPerLine(), QImage::Format_RGB32), roh_(roh),
      bandOben_(oben), bandUnten_(unten)
{
    // A picture object of its own on the same pixels: a painter on it (text)
    // and its scan lines belong to this canvas's thread alone.
    img_ = &eigenes_;
}

void Canvas::neuePixel(const QImage& image, uchar* roh)
{
    eigenes_ = QImage(roh, image.width(), image.height(), image.bytesPerLine(), QImage::Format_RGB32);
    roh_ = roh;
}

void Canvas::warteAufBaender() const
{
    baender_->abwarten();
}

void Canvas::setClipRect(const Rect& r)
{
    clip_ = r;
    hasClip_ = true;
}

void Canvas::clearClip()
{
    clip_ = Rect();
    hasClip_ = false;
}

QRect Canvas::effectiveClip() const
{
    QRect r(0, 0, img_->width(), img_->height());
    if (hasClip_) r = r.intersected(clip_.toQRect());
    return r;
}

QRect Canvas::rasterClip() const
{
    QRect r = effectiveClip();
    if (!roh_) return r;
    r.setTop(std::max(r.top(), bandOben_));
    r.setBottom(std::min(r.bottom(), bandUnten_));
    return r;
}

void Canvas::plot(int x, int y, TColor c, PenMode mode)
{
    QRgb* line = reinterpret_cast<QRgb*>(img_->scanLine(y));
    line[x] = applyMode(line[x], toQRgb(c), mode);
}

bool Canvas::directFill() const
{
    return pen_.mode == PenMode::Copy &&
           (brush_.style == BrushStyle::Solid || brush_.style == BrushStyle::Clear ||
            (brush_.style == BrushStyle::Pattern && !brush_.bitmap.isNull()));
}

namespace {

// Walks the pixels of a line from (x0,y0) to (x1,y1) (without the end pixel
// unless lastPixel), stepping along the major axis, and calls f(x, y, step)
// for those inside `clip`. Only the steps whose major coordinate lies in the
// clip rectangle are visited, so far coordinates cost nothing.
template <class F>
[[gnu::always_inline]] inline void walkLine(int x0, int y0, int x1, int y1, bool lastPixel, const QRect& clip, F&& f)
{
    const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const std::int64_t n = xMajor ? adx : ady;
    const std::int64_t steps = lastPixel ? n + 1 : n;
    if (steps <= 0 || clip.isEmpty()) return;
    const std::int64_t m0 = xMajor ? x0 : y0;
    const int ms = xMajor ? sx : sy;
    const std::int64_t lo = xMajor ? clip.left() : clip.top();
    const std::int64_t hi = xMajor ? clip.right() : clip.bottom();
    std::int64_t ia, ib;
    if (ms > 0) { ia = lo - m0; ib = hi - m0; }
    else { ia = m0 - hi; ib = m0 - lo; }
    ia = std::max<std::int64_t>(ia, 0);
    ib = std::min<std::int64_t>(ib, steps - 1);
    const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const std::int64_t n0 = xMajor ? y0 : x0;
    const int ns = xMajor ? sy : sx;
    const std::int64_t nlo = xMajor ? clip.top() : clip.left();
    const std::int64_t nhi = xMajor ? clip.bottom() : clip.right();
    if (ia > ib) return;
    // Minor offset = round(i * minor / major), halves away from the start:
    // (2 i minor + major) / (2 major), divided once at the first step and
    // carried on by its remainder (minor <= major, so it grows by at most one
    // per step).
    std::int64_t off = 0, rest = 0;
    const std::int64_t nenner = 2 * major, schritt = 2 * minor;
    if (major > 0) {
        const __int128 num = __int128(2) * ia * minor + major;
        if (num <= INT64_MAX) {
            // (nearly always: the 64-bit division is several times quicker)
            off = std::int64_t(num) / nenner;
            rest = std::int64_t(num) % nenner;
        } else {
            off = std::int64_t(num / nenner);
            rest = std::int64_t(num % nenner);
        }
    }
    for (std::int64_t i = ia;; ) {
        const std::int64_t nm = n0 + ns * off;
        if (nm >= nlo && nm <= nhi)
            f(int(xMajor ? m0 + ms * i : nm), int(xMajor ? nm : m0 + ms * i), i);
        if (++i > ib) break;
        rest += schritt;
        if (rest >= nenner) {
            rest -= nenner;
            ++off;
        }
    }
}

// The round tip of a pen of width w as rows of spans around its centre
// pixel: pixels within w/2 of the centre (for even widths the centre lies
// on the corner above and left of the pixel).
struct Spitze {
    int top = 0;
    std::vector<std::pair<int, int>> zeilen; // dx from, dx to, for rows top, top+1, ...
};

Spitze machSpitze(int w)
{
    Spitze s;
    const bool gerade = w % 2 == 0;
    const int lo = gerade ? -w / 2 : -(w - 1) / 2, hi = gerade ? w / 2 - 1 : (w - 1) / 2;
    const double c = gerade ? 0.5 : 0.0, r2 = w * w / 4.0;
    s.top = lo;
    for (int dy = lo; dy <= hi; ++dy) {
        int a = hi + 1, b = lo - 1;
        for (int dx = lo; dx <= hi; ++dx) {
            if ((dx + c) * (dx + c) + (dy + c) * (dy + c) <= r2 + 1e-9) {
                a = std::min(a, dx);
                b = std::max(b, dx);
            }
        }
        s.zeilen.emplace_back(a, b);
    }
    return s;
}

constexpr int kGroessteGestempelteBreite = 32;

// Made for every width at once, at the first use (helper threads stamp wide
// lines at the same time; a local static is made by one thread only).
const Spitze& spitze(int w)
{
    static const std::vector<Spitze> alle = [] {
        std::vector<Spitze> v;
        for (int b = 0; b <= kGroessteGestempelteBreite; ++b) v.push_back(machSpitze(b));
        return v;
    }();
    return alle[size_t(w)];
}

} // namespace

// One-pixel line, without its end pixel unless lastPixel, in the pen's
// style; the pattern runs on from the previous line.
void Canvas::drawLineRaw(int x0, int y0, int x1, int y1, bool lastPixel, Mask* mask)
{
    drawLineRaw(x0, y0, x1, y1, lastPixel, mask, rasterClip());
}

void Canvas::drawLineRaw(int x0, int y0, int x1, int y1, bool lastPixel, Mask* mask, const QRect& clip)
{
    const std::int64_t n = std::max(std::abs(std::int64_t(x1) - x0), std::abs(std::int64_t(y1) - y0));
    const int startPhase = phase_;
    phase_ = int((phase_ + n) % Musterperiode);
    // A line beside the clip rectangle only moves the pattern on.
    if (std::max(x0, x1) < clip.left() || std::min(x0, x1) > clip.right() || std::max(y0, y1) < clip.top() ||
        std::min(y0, y1) > clip.bottom())
        return;
    const Pattern* pat = pen_.style == PenStyle::Solid || pen_.style == PenStyle::InsideFrame
                             ? nullptr : patternFor(pen_.style);
    const bool opaqueGaps = brush_.style == BrushStyle::Solid;
    if (mask) {
        walkLine(x0, y0, x1, y1, lastPixel, clip, [&](int px, int py, std::int64_t i) {
            const bool on = !pat || patternOn(*pat, startPhase + i);
            if (on) mask->set(px, py, kPen);
            else if (opaqueGaps) mask->set(px, py, kGap);
        });
        return;
    }
    uchar* const bild = daten();
    const qsizetype zeile = img_->bytesPerLine();
    const QRgb stift = toQRgb(pen_.color), luecke = toQRgb(brush_.color);
    const PenMode modus = pen_.mode;
    auto setze = [&](int px, int py, QRgb farbe) __attribute__((always_inline)) {
        QRgb& p = reinterpret_cast<QRgb*>(bild + py * zeile)[px];
        // copying needs no read of the pixel below
        p = modus == PenMode::Copy ? (farbe | 0xFF000000u) : applyMode(p, farbe, modus);
    };
    if (!pat) {
        walkLine(x0, y0, x1, y1, lastPixel, clip, [&](int px, int py, std::int64_t) { setze(px, py, stift); });
        return;
    }
    walkLine(x0, y0, x1, y1, lastPixel, clip, [&](int px, int py, std::int64_t i) {
        if (patternOn(*pat, startPhase + i)) setze(px, py, stift);
        else if (opaqueGaps) setze(px, py, luecke);
    });
}

void Canvas::lineChain(const QPoint* pts, int n, bool closed, const QRect& clip)
{
    const bool solide = pen_.style == PenStyle::Solid || pen_.style == PenStyle::InsideFrame;
    if (!solide || pen_.mode != PenMode::Copy || clip.isEmpty()) {
        const int segs = closed ? n : n - 1;
        for (int i = 0; i < segs; ++i) {
            const QPoint& a = pts[i];
            const QPoint& b = pts[i + 1 == n ? 0 : i + 1];
            drawLineRaw(a.x(), a.y(), b.x(), b.y(), false, nullptr, clip);
        }
        return;
    }
    // A solid pen in copy mode: most segments of a map's outlines are a few
    // pixels long and lie inside the clip, where the walk needs neither the
    // clip nor the first step's division.
    uchar* const bild = daten();
    const qsizetype zeile = img_->bytesPerLine();
    const QRgb farbe = toQRgb(pen_.color) | 0xFF000000u;
    const int l = clip.left(), r = clip.right(), o = clip.top(), u = clip.bottom();
    const int segs = closed ? n : n - 1;
    // The pattern position moves on by each segment's length; summed here
    // and reduced once (most segments of a map's outlines are a pixel or
    // two long, and a division per segment would cost more than drawing it).
    std::int64_t weiter = 0;
    // A band takes the runs of segments of a long outline handed over from
    // the first band that gets to them; the runs beside its rows only move
    // the pattern on, as each of their segments would.
    const std::vector<Umrisslaeufe::Lauf>* laeufe = nullptr;
    if (GeteilterSchnitt* const g = roh_ && segs > Umrisslaeufe::Lauflaenge ? geteilt_ : nullptr)
        if (g->umriss.nimm([&] { g->umrisslaeufe.berechne(pts, n, segs); })) laeufe = &g->umrisslaeufe.laeufe;
    for (int i = 0; i < segs; ++i) {
        if (laeufe && i % Umrisslaeufe::Lauflaenge == 0) {
            const Umrisslaeufe::Lauf& lauf = (*laeufe)[size_t(i / Umrisslaeufe::Lauflaenge)];
            if (lauf.unten < o || lauf.oben > u) {
                weiter += lauf.weiter;
                i += Umrisslaeufe::Lauflaenge - 1;
                continue;
            }
        }
        const int x0 = pts[i].x(), y0 = pts[i].y();
        const QPoint& b = pts[i + 1 == n ? 0 : i + 1];
        const int x1 = b.x(), y1 = b.y();
        if (!(x0 >= l && x0 <= r && x1 >= l && x1 <= r && y0 >= o && y0 <= u && y1 >= o && y1 <= u)) {
            if (std::max(x0, x1) < l || std::min(x0, x1) > r || std::max(y0, y1) < o || std::min(y0, y1) > u) {
                // beside the clip: only the pattern moves on
                weiter += std::max(std::abs(std::int64_t(x1) - x0), std::abs(std::int64_t(y1) - y0));
                continue;
            }
            drawLineRaw(x0, y0, x1, y1, false, nullptr, clip);
            continue;
        }
        const int dx = x1 - x0, dy = y1 - y0;
        const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const bool xMajor = adx >= ady;
        const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
        weiter += major;
        if (major == 0) continue;
        // the steps along the major axis and the one across it, in bytes
        const qsizetype schrittX = dx < 0 ? -4 : 4, schrittY = dy < 0 ? -zeile : zeile;
        const qsizetype haupt = xMajor ? schrittX : schrittY, neben = xMajor ? schrittY : schrittX;
        uchar* z = bild + qsizetype(y0) * zeile + qsizetype(x0) * 4;
        const int nenner = 2 * major, schritt = 2 * minor;
        int rest = major;
        for (int k = 0; k < major; ++k) {
            *reinterpret_cast<QRgb*>(z) = farbe;
            z += haupt;
            rest += schritt;
            if (rest >= nenner) {
                rest -= nenner;
                z += neben;
            }
        }
    }
    phase_ = int((phase_ + weiter) % Musterperiode);
}

// Lines of a pen wider than one pixel: solid, round ends and joins.
void Canvas::wideLines(const QVector<QPoint>& pts, bool closed, Mask* mask)
{
    const QRect clip = rasterClip();
    if (clip.isEmpty() || pts.isEmpty()) return;
    const int w = pen_.width;
    const int n = pts.size();
    if (w <= kGroessteGestempelteBreite) {
        // The pen's round tip stamped along each segment: round ends and
        // joins, every pixel set once whatever the overlap.
        const Spitze& sp = spitze(w);
        const QRgb farbe = toQRgb(pen_.color);
        // Rows are reached through pointers taken once: asking the picture
        // for a scan line per row of every stamp costs more than the stamp.
        uchar* const ziel = mask ? mask->img.bits() : daten();
        const qsizetype zeile = mask ? mask->img.bytesPerLine() : img_->bytesPerLine();
        const int kl = clip.left(), kr = clip.right(), ko = clip.top(), ku = clip.bottom();
        const int zeilen = int(sp.zeilen.size());
        // The stamps of one segment, gathered per row before anything is
        // written: the tip reaches at least from its centre column (even
        // widths: the column left of it) on every row, and neighbouring steps
        // differ by at most one pixel each way, so on every row the stamps of
        // neighbouring steps meet and together they cover one run. Steps on
        // one row next to each other are gathered as one stretch first.
        static thread_local std::vector<int> von, bis; // per row of the clip; empty when von > bis
        if (von.size() < size_t(clip.height())) {
            von.assign(size_t(clip.height()), INT_MAX);
            bis.assign(size_t(clip.height()), INT_MIN);
        }
        int zeileMin = INT_MAX, zeileMax = INT_MIN;
        auto schreibe = [&] {
            for (int y = zeileMin; y <= zeileMax; ++y) {
                int& a = von[size_t(y - ko)];
                int& b = bis[size_t(y - ko)];
                const int xa = std::max(a, kl), xb = std::min(b, kr);
                a = INT_MAX;
                b = INT_MIN;
                if (xa > xb) continue;
                if (mask) {
                    if (y < mask->box.top() || y > mask->box.bottom()) continue;
                    uchar* ml = ziel + (y - mask->box.top()) * zeile;
                    const int ma = std::max(xa, mask->box.left()), mb = std::min(xb, mask->box.right());
                    if (ma <= mb) std::memset(ml + (ma - mask->box.left()), kPen, size_t(mb - ma + 1));
                } else {
                    QRgb* line = reinterpret_cast<QRgb*>(ziel + y * zeile);
                    setzeLauf(line + xa, xb - xa + 1, farbe);
                }
            }
            zeileMin = INT_MAX;
            zeileMax = INT_MIN;
        };
        bool offen = false;
        int strY = 0, strVon = 0, strBis = 0; // the stretch of steps on one row
        int letzteX = 0, letzteY = 0;
        auto sammle = [&]() __attribute__((always_inline)) {
            const int k0 = std::max(0, ko - strY - sp.top), k1 = std::min(zeilen - 1, ku - strY - sp.top);
            if (k0 > k1) return;
            const int basis = strY + sp.top - ko; // row index of the tip's row 0
            const std::pair<int, int>* const z = sp.zeilen.data();
            for (int k = k0; k <= k1; ++k) {
                int& a = von[size_t(basis + k)];
                int& b = bis[size_t(basis + k)];
                a = std::min(a, strVon + z[k].first);
                b = std::max(b, strBis + z[k].second);
            }
            zeileMin = std::min(zeileMin, strY + sp.top + k0);
            zeileMax = std::max(zeileMax, strY + sp.top + k1);
        };
        auto stempel = [&](int px, int py, std::int64_t) __attribute__((always_inline)) {
            if (offen) {
                if (std::abs(px - letzteX) > 1 || std::abs(py - letzteY) > 1) {
                    // Not a neighbour of the step before (never on one segment): write what was gathered.
                    sammle();
                    schreibe();
                    offen = false;
                } else if (py == strY && (px == strBis + 1 || px == strVon - 1)) {
                    strVon = std::min(strVon, px);
                    strBis = std::max(strBis, px);
                    letzteX = px;
                    letzteY = py;
                    return;
                } else {
                    sammle();
                }
            }
            offen = true;
            strY = py;
            strVon = strBis = px;
            letzteX = px;
            letzteY = py;
        };
        auto segmentEnde = [&] {
            if (offen) sammle();
            offen = false;
            schreibe();
        };
        const QRect weit = clip.adjusted(-w, -w, w, w);
        if (n == 1) {
            stempel(pts[0].x(), pts[0].y(), 0);
            segmentEnde();
            return;
        }
        const int segs = closed ? n : n - 1;
        for (int i = 0; i < segs; ++i) {
            const QPoint& a = pts[i];
            const QPoint& b = pts[(i + 1) % n];
            walkLine(a.x(), a.y(), b.x(), b.y(), true, weit, stempel);
            segmentEnde();
        }
        return;
    }
    const QRectF box = grown(clip, w + 2);
    const NachQtZeichnen frei; // after the painter has finished
    QPainter p;
    if (mask) {
        p.begin(&mask->img);
        p.translate(-mask->box.left(), -mask->box.top());
        p.setPen(QPen(QColor(kPen, kPen, kPen), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setCompositionMode(QPainter::CompositionMode_Source);
    } else {
        p.begin(img_);
        p.setClipRect(clip);
        p.setPen(QPen(toQColor(pen_.color), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (n == 1) {
        p.drawPoint(pts[0]);
        return;
    }
    // Unclipped runs go to QPainter as one polyline, so the joins are round.
    QPolygonF run;
    auto flush = [&] {
        if (run.size() >= 2) p.drawPolyline(run);
        run.clear();
    };
    const int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        double x0 = pts[i].x(), y0 = pts[i].y();
        double x1 = pts[(i + 1) % n].x(), y1 = pts[(i + 1) % n].y();
        const double ox0 = x0, oy0 = y0, ox1 = x1, oy1 = y1;
        if (!clipSegment(x0, y0, x1, y1, box)) {
            flush();
            continue;
        }
        const bool startCut = x0 != ox0 || y0 != oy0;
        const bool endCut = x1 != ox1 || y1 != oy1;
        if (startCut) flush();
        if (run.isEmpty()) run << QPointF(x0, y0);
        run << QPointF(x1, y1);
        if (endCut) flush();
    }
    flush();
}

bool Canvas::nebenDemBild(QPoint a, QPoint b) const
{
    const QRect k = effectiveClip();
    const std::int64_t r = std::int64_t(pen_.width) + 2; // beyond a wide pen's round ends
    return std::int64_t(std::max(a.x(), b.x())) < k.left() - r || std::int64_t(std::min(a.x(), b.x())) > k.right() + r ||
           std::int64_t(std::max(a.y(), b.y())) < k.top() - r || std::int64_t(std::min(a.y(), b.y())) > k.bottom() + r;
}

void Canvas::lineTo(int x, int y)
{
    const QPoint from = pos_;
    // A wide line beside the picture draws nothing and leaves the pattern
    // where it stands: only the pen moves.
    if (pen_.width > 1 && pen_.style != PenStyle::Clear && nebenDemBild(from, QPoint(x, y))) {
        pos_ = QPoint(x, y);
        return;
    }
    if (baender_ && pen_.style != PenStyle::Clear && uebergebeLinie(x, y)) return;
    baenderAbwarten();
    pos_ = QPoint(x, y);
    if (pen_.style == PenStyle::Clear) return;
    if (pen_.width > 1) {
        QVector<QPoint> pts{from, pos_};
        if (pen_.mode == PenMode::Copy) {
            wideLines(pts, false, nullptr);
        } else {
            Mask m(boxWithin(pts, pen_.width + 1, rasterClip()));
            if (m.box.isEmpty()) return;
            wideLines(pts, false, &m);
            applyMask(m);
        }
        return;
    }
    drawLineRaw(from.x(), from.y(), x, y, false, nullptr);
}

void Canvas::polyline(const QVector<QPoint>& points)
{
    if (points.isEmpty()) return;
    if (pen_.style == PenStyle::Clear) {
        pos_ = points.last();
        return;
    }
    if (baender_ && uebergeben(false, points)) {
        pos_ = points.last();
        return;
    }
    baenderAbwarten();
    if (pen_.width > 1) {
        if (pen_.mode == PenMode::Copy) {
            wideLines(points, false, nullptr);
        } else {
            Mask m(boxWithin(points, pen_.width + 1, rasterClip()));
            if (!m.box.isEmpty()) {
                wideLines(points, false, &m);
                applyMask(m);
            }
        }
        pos_ = points.last();
        return;
    }
    phase_ = 0;
    if (points.size() >= 2) lineChain(points.constData(), int(points.size()), false, rasterClip());
    pos_ = points.last();
}

bool Canvas::abgebbar() const
{
    // Fills through the painter and the painter's wide pens stay on this thread.
    return !malerFuellung_ && (pen_.style == PenStyle::Clear || pen_.width <= kGroessteGestempelteBreite);
}

bool Canvas::uebergebeLinie(int x, int y)
{
    if (!abgebbar()) return false;
    // The line starts where the pattern stands now.
    baender_->phaseNachholen();
    // One beside the picture is not handed over: it only moves the pattern on.
    if (!nebenDemBild(pos_, QPoint(x, y))) {
        const auto [oben, unten] = Bandzeichner::zeilen(*this, pos_.y(), y);
        if (!baender_->nimm(*this, Bandzeichner::Art::Linie, {pos_.x(), pos_.y(), x, y, phase_}, oben, unten))
            return false;
    }
    if (pen_.width <= 1)
        phase_ = int((phase_ + std::max(std::abs(std::int64_t(x) - pos_.x()), std::abs(std::int64_t(y) - pos_.y()))) %
                     Musterperiode);
    baender_->phaseBekannt();
    pos_ = QPoint(x, y);
    return true;
}

bool Canvas::uebergebeFigur(int art, std::initializer_list<int> z)
{
    if (!abgebbar()) return false;
    const int* box = z.begin(); // every figure call starts with its box x1, y1, x2, y2
    const auto [oben, unten] = Bandzeichner::zeilen(*this, box[1], box[3]);
    return baender_->nimm(*this, Bandzeichner::Art(art), z, oben, unten);
}

bool Canvas::uebergeben(bool vieleck, const QVector<QPoint>& points)
{
    return abgebbar() && baender_->nimm(*this, vieleck, points);
}

void Canvas::applyMask(const Mask& m)
{
    const QRect box = m.box.intersected(rasterClip());
    const QRgb penC = toQRgb(pen_.color), brushC = toQRgb(brush_.color);
    uchar* const bild = daten();
    const qsizetype zeile = img_->bytesPerLine();
    const bool pattern = brush_.style == BrushStyle::Pattern && !brush_.bitmap.isNull();
    const bool hatch = brush_.style != BrushStyle::Solid && brush_.style != BrushStyle::Clear &&
                       brush_.style != BrushStyle::Pattern;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* mv = m.img.constScanLine(y - m.box.top());
        QRgb* line = reinterpret_cast<QRgb*>(bild + y * zeile);
        const QRgb* pline =
            pattern ? reinterpret_cast<const QRgb*>(brush_.bitmap.constScanLine(y % brush_.bitmap.height())) : nullptr;
        for (int x = box.left(); x <= box.right(); ++x) {
            const uchar v = mv[x - m.box.left()];
            if (v == kNone) continue;
            if (v == kPen) {
                line[x] = applyMode(line[x], penC, pen_.mode);
            } else if (v == kGap) {
                line[x] = applyMode(line[x], brushC, pen_.mode);
            } else if (v == kBrush) {
                if (brush_.style == BrushStyle::Clear) continue;
                if (pattern) line[x] = applyMode(line[x], pline[x % brush_.bitmap.width()], pen_.mode);
                else if (!hatch || hatchOn(brush_.style, x, y)) line[x] = applyMode(line[x], brushC, pen_.mode);
            }
        }
    }
}

namespace {
// Whether `poly` is an upright box with whole-number corners; then `pixel`
// gets the pixels it covers within `clip` (possibly none).
bool achsenKasten(const QPolygonF& poly, const QRect& clip, QRect& pixel)
{
    int n = int(poly.size());
    if (n == 5 && poly[4] == poly[0]) n = 4;
    if (n != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const double x = poly[i].x(), y = poly[i].y();
        if (!(std::abs(x) < 1e9 && std::abs(y) < 1e9) || x != std::floor(x) || y != std::floor(y)) return false;
    }
    const bool waagerechtZuerst = poly[0].y() == poly[1].y() && poly[1].x() == poly[2].x() &&
                                  poly[2].y() == poly[3].y() && poly[3].x() == poly[0].x();
    const bool senkrechtZuerst = poly[0].x() == poly[1].x() && poly[1].y() == poly[2].y() &&
                                 poly[2].x() == poly[3].x() && poly[3].y() == poly[0].y();
    if (!waagerechtZuerst && !senkrechtZuerst) return false;
    const double x0 = std::min(poly[0].x(), poly[2].x()), x1 = std::max(poly[0].x(), poly[2].x());
    const double y0 = std::min(poly[0].y(), poly[2].y()), y1 = std::max(poly[0].y(), poly[2].y());
    const int l = int(std::max<double>(x0, clip.left())), r = int(std::min<double>(x1 - 1, clip.right()));
    const int o = int(std::max<double>(y0, clip.top())), u = int(std::min<double>(y1 - 1, clip.bottom()));
    pixel = (l <= r && o <= u) ? QRect(QPoint(l, o), QPoint(r, u)) : QRect();
    return true;
}
} // namespace

QRect Canvas::figurKasten(const QVector<QPolygonF>& fill, const QVector<QPoint>& outline, const QRect& clip) const
{
    QRectF bb;
    for (const QPolygonF& poly : fill) bb = bb.united(poly.boundingRect());
    if (!outline.isEmpty()) {
        QPolygonF o;
        for (const QPoint& pt : outline) o << QPointF(pt);
        bb = bb.united(o.boundingRect());
    }
    bb = bb.adjusted(-pen_.width - 2, -pen_.width - 2, pen_.width + 2, pen_.width + 2).intersected(QRectF(clip));
    if (bb.isEmpty()) return {};
    return bb.toAlignedRect().intersected(clip);
}

void Umrisslaeufe::berechne(const QPoint* pts, int n, int segmente)
{
    laeufe.clear();
    for (int s0 = 0; s0 < segmente; s0 += Lauflaenge) {
        Lauf lauf{INT_MAX, INT_MIN, 0};
        for (int i = s0, s1 = std::min(segmente, s0 + Lauflaenge); i < s1; ++i) {
            const QPoint& a = pts[i];
            const QPoint& b = pts[i + 1 == n ? 0 : i + 1];
            lauf.oben = std::min({lauf.oben, a.y(), b.y()});
            lauf.unten = std::max({lauf.unten, a.y(), b.y()});
            lauf.weiter += std::max(std::abs(std::int64_t(b.x()) - a.x()), std::abs(std::int64_t(b.y()) - a.y()));
        }
        laeufe.push_back(lauf);
    }
}

std::pair<const QPointF*, int> Canvas::schnitt(const QPolygonF& poly, const QRectF& box, bool einzig)
{
    GeteilterSchnitt* const g = einzig ? geteilt_ : nullptr;
    const auto teilen = [&] {
        const Geschnitten c = clipPolygon(poly, box);
        g->ganz = c.p == poly.constData();
        if (g->ganz) g->punkte.clear();
        else g->punkte.assign(c.p, c.p + c.n);
    };
    if (!g || !g->schnitt.nimm(teilen)) {
        const Geschnitten c = clipPolygon(poly, box);
        return {c.p, c.n};
    }
    if (g->ganz) return {poly.constData(), int(poly.size())};
    return {g->punkte.data(), int(g->punkte.size())};
}

const Kantenlaeufe* Canvas::kantenlaeufe(const QPointF* punkte, int n, bool einzig)
{
    GeteilterSchnitt* const g = einzig && roh_ ? geteilt_ : nullptr;
    if (!g || n < 4 * Kantenlaeufe::Lauflaenge) return nullptr;
    return g->kanten.nimm([&] { g->kantenlaeufe.berechne(punkte, n); }) ? &g->kantenlaeufe : nullptr;
}

void Canvas::drawFigure(const QVector<QPolygonF>& fill, const QVector<QPoint>& outline, bool closed)
{
    baenderAbwarten();
    const QRect voll = effectiveClip();
    if (voll.isEmpty()) return;
    const QRect clip = rasterClip();
    const bool hasFill = brush_.style != BrushStyle::Clear && !fill.isEmpty();
    const bool hasPen = pen_.style != PenStyle::Clear && !outline.isEmpty();
    if (!hasFill && !hasPen) return;
    const QRectF fillBox = grown(voll, 2);

    auto drawOutline = [&](Mask* m) {
        if (!hasPen) return;
        if (pen_.width > 1) {
            wideLines(outline, closed, m);
            return;
        }
        phase_ = 0;
        const int n = outline.size();
        if (n == 1) {
            drawLineRaw(outline[0].x(), outline[0].y(), outline[0].x(), outline[0].y(), true, m, clip);
            return;
        }
        if (!m) {
            lineChain(outline.constData(), n, closed, clip);
            return;
        }
        const int segs = closed ? n : n - 1;
        for (int i = 0; i < segs; ++i) {
            const QPoint& a = outline[i];
            const QPoint& b = outline[(i + 1) % n];
            drawLineRaw(a.x(), a.y(), b.x(), b.y(), false, m, clip);
        }
    };
    auto fillInto = [&](QPainter& p) {
        for (const QPolygonF& poly : fill) {
            const auto [punkte, n] = schnitt(poly, fillBox, fill.size() == 1);
            if (n >= 3) p.drawPolygon(punkte, n, Qt::OddEvenFill);
        }
    };
    // The painter for what the canvas does not scan itself: the picture
    // with the brush, or a mask with the mask's fill value.
    auto bildMaler = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setClipRect(clip);
        p.setPen(Qt::NoPen);
        if (brush_.style == BrushStyle::Pattern) p.setBrush(QBrush(brush_.bitmap));
        else p.setBrush(toQColor(brush_.color));
    };
    auto maskenMaler = [&](QPainter& p, const Mask& m) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.translate(-m.box.left(), -m.box.top());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kBrush, kBrush, kBrush));
    };

    if (clip.isEmpty()) {
        // None of this canvas's rows: the pen pattern moves on as drawing
        // the figure would move it, no pixel changes.
        if (hasPen && pen_.width <= 1 && (directFill() || !figurKasten(fill, outline, voll).isEmpty()))
            drawOutline(nullptr);
        return;
    }
    if (directFill()) {
        QRect kasten;
        if (hasFill && brush_.style == BrushStyle::Solid && fill.size() == 1 && achsenKasten(fill[0], clip, kasten)) {
            // An upright box with whole-pixel corners covers the pixels whose
            // centres lie inside it: written row by row, as the painter would.
            const QRgb farbe = toQRgb(brush_.color) | 0xFF000000u;
            uchar* const bild = daten();
            const qsizetype zeile = img_->bytesPerLine();
            for (int y = kasten.top(); y <= kasten.bottom(); ++y) {
                QRgb* const z = reinterpret_cast<QRgb*>(bild + y * zeile);
                setzeLauf(z + kasten.left(), kasten.width(), farbe);
            }
        } else if (hasFill && !malerFuellung_) {
            // Scanned here rather than by the painter, which hands big fills
            // to its threads: the same pixels (see fuellraster.h), solid or
            // tiled from the picture's origin with the pattern.
            uchar* const bild = daten();
            const qsizetype zeile = img_->bytesPerLine();
            const QRgb farbe = toQRgb(brush_.color) | 0xFF000000u;
            const QImage& muster = brush_.bitmap;
            const bool gemustert = brush_.style == BrushStyle::Pattern;
            const int mb = gemustert ? muster.width() : 1, mh = gemustert ? muster.height() : 1;
            auto lauf = [&](int y, int a, int b) {
                QRgb* const z = reinterpret_cast<QRgb*>(bild + y * zeile);
                if (!gemustert) {
                    setzeLauf(z + a, b - a + 1, farbe);
                    return;
                }
                const QRgb* const m = reinterpret_cast<const QRgb*>(muster.constScanLine(y % mh));
                for (int x = a, mx = a % mb; x <= b;) {
                    const int stueck = std::min(mb - mx, b - x + 1);
                    for (int i = 0; i < stueck; ++i) z[x + i] = m[mx + i] | 0xFF000000u;
                    x += stueck;
                    mx = 0;
                }
            };
            for (const QPolygonF& poly : fill) {
                const auto [punkte, n] = schnitt(poly, fillBox, fill.size() == 1);
                if (n >= 3 && !fuellraster().fuelle(punkte, n, 0, 0, clip, lauf, kantenlaeufe(punkte, n, fill.size() == 1))) {
                    const NachQtZeichnen frei;
                    QPainter p(img_);
                    bildMaler(p);
                    p.drawPolygon(punkte, n, Qt::OddEvenFill);
                }
            }
        } else if (hasFill) {
            const NachQtZeichnen frei; // after the painter has finished
            QPainter p(img_);
            bildMaler(p);
            fillInto(p);
        }
        drawOutline(nullptr);
        return;
    }

    // Bounding box of the figure, limited to the clip rectangle; the mask
    // holds its rows within the band, placed as in the whole box.
    const QRect ganz = figurKasten(fill, outline, voll);
    if (ganz.isEmpty()) return;
    Mask m(ganz.intersected(clip));
    if (m.box.isEmpty()) return;
    if (hasFill && !malerFuellung_) {
        uchar* const maske = m.img.bits();
        const qsizetype zeile = m.img.bytesPerLine();
        const int ab = m.box.top() - ganz.top(); // rows of the whole box above the mask
        const QRect innen(0, ab, m.box.width(), m.box.height());
        auto lauf = [&](int y, int a, int b) {
            std::memset(maske + (y - ab) * zeile + a, kBrush, size_t(b - a + 1));
        };
        for (const QPolygonF& poly : fill) {
            const auto [punkte, n] = schnitt(poly, fillBox, fill.size() == 1);
            if (n >= 3 && !fuellraster().fuelle(punkte, n, -ganz.left(), -ganz.top(), innen, lauf)) {
                const NachQtZeichnen frei;
                QPainter p(&m.img);
                maskenMaler(p, m);
                p.drawPolygon(punkte, n, Qt::OddEvenFill);
            }
        }
    } else if (hasFill) {
        const NachQtZeichnen frei; // after the painter has finished
        QPainter p(&m.img);
        maskenMaler(p, m);
        fillInto(p);
    }
    drawOutline(&m);
    applyMask(m);
}

void Canvas::polygon(const QVector<QPoint>& points)
{
    if (points.size() < 2) return;
    if (baender_ && uebergeben(true, points)) return;
    // One figure list per thread, refilled: a map draws thousands of polygons.
    static thread_local QVector<QPolygonF> figur(1);
    QPolygonF& f = figur[0];
    f.resize(points.size());
    QPointF* ziel = f.data();
    for (const QPoint& p : points) *ziel++ = QPointF(p);
    drawFigure(figur, points, true);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (baender_ && uebergebeFigur(int(Bandzeichner::Art::Rechteck), {x1, y1, x2, y2})) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    // Without a pen the filled box is one pixel smaller, as on the platform.
    const int shrink = pen_.style == PenStyle::Clear ? 1 : 0;
    QPolygonF f;
    f << QPointF(x1, y1) << QPointF(double(x2) - shrink, y1) << QPointF(double(x2) - shrink, double(y2) - shrink)
      << QPointF(x1, double(y2) - shrink);
    QVector<QPoint> o{{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
    drawFigure({f}, o, true);
}

namespace {
// Points of an elliptic arc in pixel-index space: the ellipse through the
// pixels x1..x2-1, y1..y2-1, from parameter t0 over `span` radians
// (counter-clockwise on the screen), about one point per pixel.
QVector<QPointF> arcPoints(double cx, double cy, double rx, double ry, double t0, double span)
{
    // About one point per pixel for figures of normal size; for huge ones
    // (range rings at a large scale) chords whose sagitta stays below a
    // quarter pixel: angle step 2 sqrt(2 * 0.25 / r).
    const double r = std::max(std::abs(rx), std::abs(ry));
    const double perimeter = 2 * M_PI * std::sqrt((rx * rx + ry * ry) / 2) * (span / (2 * M_PI));
    double want = perimeter;
    if (want > 2000) want = std::max(2000.0, span / (2 * std::sqrt(0.5 / std::max(r, 1.0))));
    const int n = int(std::clamp(std::ceil(want), 8.0, 400000.0));
    QVector<QPointF> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + span * i / n;
        pts << QPointF(cx + rx * std::cos(t), cy - ry * std::sin(t));
    }
    return pts;
}

QVector<QPoint> rounded(const QVector<QPointF>& in)
{
    QVector<QPoint> out;
    out.reserve(in.size());
    for (const QPointF& p : in) {
        const QPoint q(roundInt(p.x()), roundInt(p.y()));
        if (out.isEmpty() || out.last() != q) out << q;
    }
    return out;
}

QPolygonF shifted(const QVector<QPointF>& in)
{
    QPolygonF out;
    out.reserve(in.size());
    for (const QPointF& p : in) out << p + QPointF(0.5, 0.5);
    return out;
}
} // namespace

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (baender_ && uebergebeFigur(int(Bandzeichner::Art::Ellipse), {x1, y1, x2, y2})) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    const double rx = (double(x2) - x1 - 1) / 2, ry = (double(y2) - y1 - 1) / 2;
    const double cx = x1 + rx, cy = y1 + ry;
    QVector<QPointF> pts = arcPoints(cx, cy, rx, ry, 0, 2 * M_PI);
    QVector<QPoint> o = rounded(pts);
    if (o.size() > 1 && o.first() == o.last()) o.removeLast();
    drawFigure({shifted(pts)}, o, true);
}

// kind 0 arc, 1 pie, 2 chord
void Canvas::drawCurve(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind)
{
    if (baender_ && uebergebeFigur(int(Bandzeichner::Art::Bogen), {x1, y1, x2, y2, x3, y3, x4, y4, kind})) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    const double rx = (double(x2) - x1 - 1) / 2, ry = (double(y2) - y1 - 1) / 2;
    const double cx = x1 + rx, cy = y1 + ry;
    auto param = [&](int px, int py) {
        const double a = std::atan2(-(py - cy), px - cx);
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    const double t0 = param(x3, y3);
    double span = param(x4, y4) - t0;
    while (span <= 0) span += 2 * M_PI;
    while (span > 2 * M_PI) span -= 2 * M_PI;
    QVector<QPointF> pts = arcPoints(cx, cy, rx, ry, t0, span);
    if (kind == 1) pts.prepend(QPointF(cx, cy));
    QVector<QPoint> o = rounded(pts);
    if (kind == 0) {
        QVector<QPolygonF> none;
        drawFigure(none, o, false);
    } else {
        drawFigure({shifted(pts)}, o, true);
    }
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    drawCurve(x1, y1, x2, y2, x3, y3, x4, y4, 0);
}
void Canvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    drawCurve(x1, y1, x2, y2, x3, y3, x4, y4, 1);
}
void Canvas::chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    drawCurve(x1, y1, x2, y2, x3, y3, x4, y4, 2);
}

void Canvas::fillRect(const Rect& r)
{
    if (r.isEmpty() || brush_.style == BrushStyle::Clear) return;
    if (baender_ && uebergebeFigur(int(Bandzeichner::Art::Fuellung), {r.left, r.top, r.right, r.bottom})) return;
    const Pen saved = pen_;
    pen_.style = PenStyle::Clear;
    pen_.mode = PenMode::Copy;
    QPolygonF f;
    f << QPointF(r.left, r.top) << QPointF(r.right, r.top) << QPointF(r.right, r.bottom) << QPointF(r.left, r.bottom);
    drawFigure({f}, {}, true);
    pen_ = saved;
}

void Canvas::frameRect(const Rect& r)
{
    if (r.isEmpty()) return;
    if (baender_ && uebergebeFigur(int(Bandzeichner::Art::Rahmen), {r.left, r.top, r.right, r.bottom})) return;
    const Pen saved = pen_;
    pen_ = Pen{brush_.color, 1, PenStyle::Solid, PenMode::Copy};
    const Brush savedBrush = brush_;
    brush_.style = BrushStyle::Clear;
    QVector<QPoint> o{{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    drawFigure({}, o, true);
    pen_ = saved;
    brush_ = savedBrush;
}

namespace {

// The measures of the fonts in use, and the widths of the texts drawn in
// them: a map redraw writes the same labels and depths in a few fonts
// again and again, and measuring a text shapes it each time.
struct Schriftmasse {
    Font font; // colour and orientation do not count
    QFont qf;
    int hoehe = 0, oberlaenge = 0;
    QHash<QString, int> breiten;

    int breite(const QString& t)
    {
        // Qt hashes strings with wide vector instructions and returns with
        // the upper halves of the registers in use, like its painters.
        const NachQtZeichnen frei;
        const auto it = breiten.constFind(t);
        if (it != breiten.constEnd()) return *it;
        if (breiten.size() >= 20000) breiten.clear();
        const int w = QFontMetrics(qf).horizontalAdvance(t);
        breiten.insert(t, w);
        return w;
    }
};

Schriftmasse& schriftmasse(const Font& f)
{
    // Fonts belong to their thread; never destroyed, as a font must not
    // outlive the application object.
    static thread_local std::vector<std::unique_ptr<Schriftmasse>>& alle = *new std::vector<std::unique_ptr<Schriftmasse>>;
    for (const auto& m : alle) {
        const Font& g = m->font;
        if (g.size == f.size && g.bold == f.bold && g.italic == f.italic && g.underline == f.underline &&
            g.strikeOut == f.strikeOut && g.name == f.name)
            return *m;
    }
    if (alle.size() >= 64) alle.clear();
    auto m = std::make_unique<Schriftmasse>();
    m->font = f;
    m->qf = toQFont(f);
    const QFontMetrics fm(m->qf);
    m->hoehe = fm.height();
    m->oberlaenge = fm.ascent();
    alle.push_back(std::move(m));
    return *alle.back();
}

} // namespace

void Canvas::textOut(int x, int y, const QString& text)
{
    const QRect voll = effectiveClip();
    Schriftmasse& sm = schriftmasse(font_);
    const int w = sm.breite(text);
    pos_ = QPoint(x + w, y);
    if (voll.isEmpty() || text.isEmpty()) return;
    const std::int64_t reach = std::int64_t(w) + sm.hoehe + 16;
    if (x < -reach || y < -reach || std::int64_t(x) > std::int64_t(voll.right()) + reach ||
        std::int64_t(y) > std::int64_t(voll.bottom()) + reach)
        return;
    if (baender_ && !malerFuellung_ && font_.orientation == 0) {
        // (Turned text stays here: the painter may fill its turned shapes
        // differently within a band's clip than within the whole clip.)
        const auto [oben, unten] = Bandzeichner::zeilen(y, y, reach);
        if (baender_->nimm(*this, Bandzeichner::Art::Text, {x, y}, oben, unten, text)) return;
    }
    baenderAbwarten();
    const QRect clip = rasterClip();
    if (clip.isEmpty()) return;
    const QFont& qf = sm.qf;
    const NachQtZeichnen frei; // after the painter has finished
    QPainter p(img_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(clip);
    p.setFont(qf);
    if (font_.orientation != 0) {
        p.translate(x, y);
        p.rotate(-font_.orientation / 10.0);
        p.translate(-x, -y);
    }
    if (brush_.style == BrushStyle::Solid) p.fillRect(QRect(x, y, w, sm.hoehe), toQColor(brush_.color));
    p.setPen(toQColor(font_.color));
    p.drawText(QPoint(x, y + sm.oberlaenge), text);
}

int Canvas::textWidth(const QString& text) const
{
    return schriftmasse(font_).breite(text);
}

int Canvas::textHeight(const QString& text) const
{
    Q_UNUSED(text);
    return schriftmasse(font_).hoehe;
}

QSize Canvas::textExtent(const QString& text) const
{
    return QSize(textWidth(text), textHeight(text));
}

TColor Canvas::pixel(int x, int y) const
{
    baenderAbwarten();
    if (!effectiveClip().contains(x, y)) return clInvalid;
    return fromQRgb(reinterpret_cast<const QRgb*>(img_->constScanLine(y))[x]);
}

void Canvas::setPixel(int x, int y, TColor c)
{
    if (!effectiveClip().contains(x, y)) return;
    if (baender_ && baender_->nimm(*this, Bandzeichner::Art::Pixel, {x, y}, y, y, {}, {}, c)) return;
    baenderAbwarten();
    if (!rasterClip().contains(x, y)) return;
    reinterpret_cast<QRgb*>(daten() + y * img_->bytesPerLine())[x] = toQRgb(c);
}

namespace {
// Nearest-neighbour copy of srcRect of `src` into `dest` of `target`, visiting
// only the visible target pixels. mode 0 opaque, 1 leave out `key`
// (and pixels of low alpha), 2 opaque but leave out low alpha.
void blit(QImage& target, uchar* zielBits, const QRect& clip, const Rect& dest, const QImage& srcIn,
          const Rect& srcRect, int mode, QRgb key)
{
    if (dest.isEmpty() || srcRect.isEmpty() || srcIn.isNull() || clip.isEmpty()) return;
    // A picture copied into itself is read as it was: from a copy, taken
    // here rather than by the target's detaching from what shares it (which
    // would move the target's pixels elsewhere).
    QImage src = asRgb32(srcIn);
    if (src.constBits() == zielBits) src = src.copy();
    const bool alpha = src.format() == QImage::Format_ARGB32;
    const std::int64_t dw = dest.width(), dh = dest.height(), sw = srcRect.width(), sh = srcRect.height();
    const int x0 = int(std::max<std::int64_t>(dest.left, clip.left()));
    const int x1 = int(std::min<std::int64_t>(std::int64_t(dest.right) - 1, clip.right()));
    const int y0 = int(std::max<std::int64_t>(dest.top, clip.top()));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(dest.bottom) - 1, clip.bottom()));
    if (x0 > x1 || y0 > y1) return;
    std::vector<int> sxs(size_t(x1 - x0 + 1));
    for (int x = x0; x <= x1; ++x)
        sxs[size_t(x - x0)] = int(srcRect.left + (std::int64_t(x) - dest.left) * sw / dw);
    key &= 0x00FFFFFFu;
    for (int y = y0; y <= y1; ++y) {
        const std::int64_t sy = srcRect.top + (std::int64_t(y) - dest.top) * sh / dh;
        if (sy < 0 || sy >= src.height()) continue;
        const QRgb* sl = reinterpret_cast<const QRgb*>(src.constScanLine(int(sy)));
        QRgb* tl = reinterpret_cast<QRgb*>(zielBits + y * target.bytesPerLine());
        for (int x = x0; x <= x1; ++x) {
            const int sx = sxs[size_t(x - x0)];
            if (sx < 0 || sx >= src.width()) continue;
            const QRgb s = sl[sx];
            if (mode != 0 && alpha && qAlpha(s) < 128) continue;
            if (mode == 1 && (s & 0x00FFFFFFu) == key) continue;
            tl[x] = s | 0xFF000000u;
        }
    }
}
} // namespace

void Canvas::bildZeichnen(const Rect& dest, const QImage& picture, const Rect& srcRect, int mode, QRgb key)
{
    if (baender_ && !dest.isEmpty() && !picture.isNull()) {
        // A picture of the caller's (never this canvas's own, which copyRect
        // reads now), in the form blit reads it.
        const auto [oben, unten] = Bandzeichner::zeilen(dest.top, dest.bottom, 1);
        if (baender_->nimm(*this, Bandzeichner::Art::Bild,
                           {dest.left, dest.top, dest.right, dest.bottom, srcRect.left, srcRect.top, srcRect.right,
                            srcRect.bottom, mode},
                           oben, unten, {}, asRgb32(picture), TColor(key)))
            return;
    }
    baenderAbwarten();
    blit(*img_, daten(), rasterClip(), dest, picture, srcRect, mode, key);
}

void Canvas::copyRect(const Rect& destRect, const QImage& source, const Rect& srcRect)
{
    // The source may be this canvas's own picture: drawn now.
    baenderAbwarten();
    blit(*img_, daten(), rasterClip(), destRect, source, srcRect, 0, 0);
}

void Canvas::draw(int x, int y, const QImage& picture)
{
    bildZeichnen(Rect(x, y, x + picture.width(), y + picture.height()), picture,
                 Rect(0, 0, picture.width(), picture.height()), 2, 0);
}

void Canvas::drawTransparent(int x, int y, const QImage& picture, TColor transparent)
{
    bildZeichnen(Rect(x, y, x + picture.width(), y + picture.height()), picture,
                 Rect(0, 0, picture.width(), picture.height()), 1, toQRgb(transparent));
}

void Canvas::stretchDraw(const Rect& dest, const QImage& picture, bool transparent, TColor transparentColor)
{
    bildZeichnen(dest, picture, Rect(0, 0, picture.width(), picture.height()), transparent ? 1 : 2,
                 toQRgb(transparentColor));
}

namespace {

// Runs of one colour in a row of RGB32 pixels (the alpha byte is ignored),
// four pixels at a time where the processor has SSE2.
constexpr QRgb kFarbteil = 0x00FFFFFFu;

// The first column from x up to bis whose pixel is not `key`, bis + 1 when all are.
inline int ersteAndere(const QRgb* z, int x, int bis, QRgb key)
{
#ifdef __SSE2__
    const __m128i m = _mm_set1_epi32(int(kFarbteil)), k = _mm_set1_epi32(int(key));
    for (; x + 3 <= bis; x += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + x)), m);
        const int gleich = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, k)));
        if (gleich != 0xF) return x + __builtin_ctz(unsigned(~gleich) & 0xFu);
    }
#endif
    while (x <= bis && (z[x] & kFarbteil) == key) ++x;
    return x;
}

// The first column from x up to bis whose pixel is `key`, bis + 1 when none is.
inline int ersteGleiche(const QRgb* z, int x, int bis, QRgb key)
{
#ifdef __SSE2__
    const __m128i m = _mm_set1_epi32(int(kFarbteil)), k = _mm_set1_epi32(int(key));
    for (; x + 3 <= bis; x += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + x)), m);
        const int gleich = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, k)));
        if (gleich != 0) return x + __builtin_ctz(unsigned(gleich));
    }
#endif
    while (x <= bis && (z[x] & kFarbteil) != key) ++x;
    return x;
}

// The first column from x down to von whose pixel is not `key`, von - 1 when all are.
inline int letzteAndere(const QRgb* z, int x, int von, QRgb key)
{
#ifdef __SSE2__
    const __m128i m = _mm_set1_epi32(int(kFarbteil)), k = _mm_set1_epi32(int(key));
    for (; x - 3 >= von; x -= 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + x - 3)), m);
        const int gleich = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, k)));
        if (gleich != 0xF) return x - 3 + (31 - __builtin_clz(unsigned(~gleich) & 0xFu));
    }
#endif
    while (x >= von && (z[x] & kFarbteil) == key) --x;
    return x;
}

// Sets the 4-connected area of colour `key` around the matching pixel
// (x,y) within `clip` to `fuellung`, whose colour is not `key`, so that a
// filled pixel tells by itself that it is done. Scan-line seed fill: each
// row segment looks at the row beyond it and only at the parts of the row
// it came from that lie outside its parent, so a pixel is read about twice.
// The runs filled are appended to `laeufe` when it is given.
void fuelleFlaeche(QImage& img, const QRect& clip, int x, int y, QRgb key, QRgb fuellung,
                   std::vector<Canvas::Run>* laeufe)
{
    uchar* const bild = img.bits();
    const qsizetype bildZeile = img.bytesPerLine();
    const int links = clip.left(), rechts = clip.right(), oben = clip.top(), unten = clip.bottom();
    struct Stueck {
        int y, von, bis, dy; // the segment von..bis of row y - dy is filled; row y is to be looked at
    };
    std::vector<Stueck> stapel;
    auto merke = [&](int zy, int von, int bis, int dy) {
        if (zy + dy >= oben && zy + dy <= unten) stapel.push_back({zy + dy, von, bis, dy});
    };
    merke(y, x, x, 1);
    merke(y + 1, x, x, -1);
    while (!stapel.empty()) {
        const Stueck s = stapel.back();
        stapel.pop_back();
        QRgb* const z = reinterpret_cast<QRgb*>(bild + s.y * bildZeile);
        int px = letzteAndere(z, s.von, links, key);
        bool ueberspringen = px >= s.von;
        int l = px + 1;
        if (!ueberspringen) {
            if (l < s.von) merke(s.y, l, s.von - 1, -s.dy); // spills over the left end of the parent
            px = s.von + 1;
        }
        for (;;) {
            if (!ueberspringen) {
                px = ersteAndere(z, px, rechts, key);
                setzeLauf(z + l, px - l, fuellung);
                if (laeufe) laeufe->push_back({s.y, l, px - 1});
                merke(s.y, l, px - 1, s.dy);
                if (px > s.bis + 1) merke(s.y, s.bis + 1, px - 1, -s.dy); // ... and over its right end
            }
            ueberspringen = false;
            px = ersteGleiche(z, px + 1, s.bis, key);
            l = px;
            if (px > s.bis) break;
        }
    }
}

} // namespace

void Canvas::floodFill(int x, int y, TColor c, FillStyle style)
{
    baenderAbwarten();
    const QRect clip = effectiveClip();
    if (!clip.contains(x, y) || brush_.style == BrushStyle::Clear) return;
    const QRgb key = toQRgb(c) & 0x00FFFFFFu;
    // The pixels are read and the mask written through plain pointers taken
    // once: asking the pictures for a scan line per pixel costs more than
    // the fill itself.
    const uchar* const bild = static_cast<const QImage*>(img_)->constBits();
    const qsizetype bildZeile = img_->bytesPerLine();
    auto at = [&](int px, int py) {
        return reinterpret_cast<const QRgb*>(bild + py * bildZeile)[px] & 0x00FFFFFFu;
    };
    auto match = [&](int px, int py) {
        const QRgb v = at(px, py);
        return style == FillStyle::Surface ? v == key : v != key;
    };
    if (!match(x, y)) return;
    const QRgb fuellung = toQRgb(brush_.color) | 0xFF000000u;
    if (style == FillStyle::Surface && brush_.style == BrushStyle::Solid && (fuellung & 0x00FFFFFFu) != key) {
        // A solid fill of one colour: a filled pixel no longer has the
        // colour being replaced, so the picture itself tells which pixels
        // are done, and whole runs are written at once.
        fuelleFlaeche(*img_, clip, x, y, key, fuellung, nullptr);
        return;
    }
    Mask m(clip);
    uchar* const maske = m.img.bits();
    const qsizetype maskenZeile = m.img.bytesPerLine();
    auto seen = [&](int px, int py) -> uchar& {
        return maske[(py - clip.top()) * maskenZeile + (px - clip.left())];
    };
    std::vector<QPoint> stack{QPoint(x, y)};
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        if (seen(s.x(), s.y()) || !match(s.x(), s.y())) continue;
        int l = s.x(), r = s.x();
        while (l > clip.left() && !seen(l - 1, s.y()) && match(l - 1, s.y())) --l;
        while (r < clip.right() && !seen(r + 1, s.y()) && match(r + 1, s.y())) ++r;
        for (int i = l; i <= r; ++i) seen(i, s.y()) = kBrush;
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < clip.top() || ny > clip.bottom()) continue;
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                const bool ok = !seen(i, ny) && match(i, ny);
                if (ok && !inRun) stack.push_back(QPoint(i, ny));
                inRun = ok;
            }
        }
    }
    const PenMode saved = pen_.mode;
    pen_.mode = PenMode::Copy;
    applyMask(m);
    pen_.mode = saved;
}

bool Canvas::floodFillRuns(int x, int y, TColor c, std::vector<Run>& runs)
{
    baenderAbwarten();
    const QRect clip = effectiveClip();
    const QRgb key = toQRgb(c) & kFarbteil;
    const QRgb fuellung = toQRgb(brush_.color) | 0xFF000000u;
    if (brush_.style != BrushStyle::Solid || (fuellung & kFarbteil) == key) return false;
    if (!clip.contains(x, y)) return true;
    if ((reinterpret_cast<const QRgb*>(img_->constScanLine(y))[x] & kFarbteil) != key) return true;
    fuelleFlaeche(*img_, clip, x, y, key, fuellung, &runs);
    return true;
}

void Canvas::fillRuns(const std::vector<Run>& runs)
{
    baenderAbwarten();
    if (brush_.style == BrushStyle::Clear) return;
    const QRect clip = effectiveClip();
    if (clip.isEmpty()) return;
    const QRgb fuellung = toQRgb(brush_.color) | 0xFF000000u;
    uchar* const bild = img_->bits();
    const qsizetype bildZeile = img_->bytesPerLine();
    for (const Run& r : runs) {
        if (r.y < clip.top() || r.y > clip.bottom()) continue;
        const int a = std::max(r.x1, clip.left()), b = std::min(r.x2, clip.right());
        if (a > b) continue;
        QRgb* const z = reinterpret_cast<QRgb*>(bild + r.y * bildZeile);
        setzeLauf(z + a, b - a + 1, fuellung);
    }
}

bool Canvas::hasColourBetween(TColor lo, TColor hi) const
{
    baenderAbwarten();
    const QRect clip = effectiveClip();
    if (clip.isEmpty()) return false;
    hi = std::min<TColor>(hi, kFarbteil);
    if (lo > hi) return false;
    const std::uint32_t a = lo & kFarbteil, breite = (hi & kFarbteil) - a;
    const uchar* const bild = img_->constBits();
    const qsizetype bildZeile = img_->bytesPerLine();
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const QRgb* const z = reinterpret_cast<const QRgb*>(bild + y * bildZeile);
        unsigned treffer = 0;
        for (int x = clip.left(); x <= clip.right(); ++x) {
            const std::uint32_t p = z[x];
            const std::uint32_t farbe = ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); // as a TColor
            treffer |= (farbe - a) <= breite;
        }
        if (treffer) return true;
    }
    return false;
}

} // namespace platform
