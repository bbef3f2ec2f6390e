#include "platform/bandzeichnung.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// A short pause of a thread that waits for another one.
inline void entspannen()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Pauses a helper makes before it sleeps (some tens of microseconds): the
// map's painters hand over figures in bursts with short gaps between.
constexpr int kLeerlauf = 4000;
constexpr int kPunktBlock = 1 << 16;

} // namespace

Bandzeichnung::Bandzeichnung(Canvas& c) : c_(c)
{
    if (c.baender_) return; // an outer one hands over already
    aktiv_ = Bandzeichner::instanz().beginne(c);
}

Bandzeichnung::~Bandzeichnung()
{
    if (!aktiv_) return;
    Bandzeichner::instanz().beende();
    c_.baender_ = nullptr;
}

void setzeBandzeichnung(int helfer, int baender)
{
    Bandzeichner::instanz().einstellen(helfer, baender);
}

Bandzeichner& Bandzeichner::instanz()
{
    static Bandzeichner b;
    return b;
}

Bandzeichner::Bandzeichner()
{
    const int kerne = int(std::thread::hardware_concurrency());
    helfer_ = std::clamp(kerne - 1, 0, 3);
    baenderzahl_ = 2 * (helfer_ + 1);
    auftraege_.resize(AuftragsBloecke);
}

Bandzeichner::~Bandzeichner()
{
    haltFaeden();
}

void Bandzeichner::einstellen(int helfer, int baender)
{
    haltFaeden();
    helfer_ = std::max(0, helfer);
    baenderzahl_ = std::max(1, baender);
}

void Bandzeichner::starteFaeden()
{
    if (!faeden_.empty()) return;
    {
        std::lock_guard<std::mutex> l(m_);
        schluss_ = false;
    }
    for (int i = 0; i < helfer_; ++i) faeden_.emplace_back([this, i] { faden(i + 1); });
}

void Bandzeichner::haltFaeden()
{
    {
        std::lock_guard<std::mutex> l(m_);
        schluss_ = true;
        ++runde_;
    }
    cv_.notify_all();
    for (std::thread& t : faeden_) t.join();
    faeden_.clear();
}

bool Bandzeichner::beginne(Canvas& c)
{
    if (helfer_ == 0 || offen_.load() || c.roh_ || c.img_->isNull()) return false;
    starteFaeden();
    // The helpers of the last one have left it before anything is reset.
    while (drin_.load() != 0) entspannen();
    const std::uint32_t alt = anzahl_.load(std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < alt; ++i) {
        Auftrag& a = auftrag(i);
        if (!a.brush.bitmap.isNull()) a.brush.bitmap = QImage();
    }
    anzahl_.store(0, std::memory_order_relaxed);
    if (punktBloecke_.size() > 64) { // a far view's millions of points are not kept
        punktBloecke_.resize(16);
        punktBlockGroesse_.resize(16);
    }
    punktBlock_ = 0;
    punktBelegt_ = 0;
    bild_ = c.img_;
    uchar* const roh = c.img_->bits(); // here, where the picture may still be detached
    const int h = bild_->height();
    baender_ = std::make_unique<Band[]>(size_t(baenderzahl_));
    for (int b = 0; b < baenderzahl_; ++b) {
        const int oben = int(std::int64_t(h) * b / baenderzahl_);
        const int unten = int(std::int64_t(h) * (b + 1) / baenderzahl_) - 1;
        baender_[size_t(b)].leinwand.reset(new Canvas(*bild_, roh, oben, unten));
    }
    offen_.store(true);
    {
        std::lock_guard<std::mutex> l(m_);
        ++runde_;
    }
    cv_.notify_all();
    c.baender_ = this;
    return true;
}

QPoint* Bandzeichner::platz(int n)
{
    for (;;) {
        if (punktBlock_ < punktBloecke_.size()) {
            if (punktBelegt_ + n <= punktBlockGroesse_[punktBlock_]) {
                QPoint* const p = punktBloecke_[punktBlock_].get() + punktBelegt_;
                punktBelegt_ += n;
                return p;
            }
            ++punktBlock_;
            punktBelegt_ = 0;
            continue;
        }
        const int groesse = std::max(kPunktBlock, n);
        punktBloecke_.emplace_back(new QPoint[size_t(groesse)]);
        punktBlockGroesse_.push_back(groesse);
    }
}

bool Bandzeichner::nimm(const Canvas& c, bool vieleck, const QVector<QPoint>& points)
{
    const std::uint32_t i = anzahl_.load(std::memory_order_relaxed);
    if (i >= std::uint32_t(AuftragsBlock) * AuftragsBloecke || points.size() > INT_MAX / 2) return false;
    std::unique_ptr<Auftrag[]>& block = auftraege_[i / AuftragsBlock];
    if (!block) block.reset(new Auftrag[AuftragsBlock]);
    Auftrag& a = block[i % AuftragsBlock];
    const int n = int(points.size());
    QPoint* const ziel = platz(n);
    int oben = INT_MAX, unten = INT_MIN;
    const QPoint* const q = points.constData();
    for (int k = 0; k < n; ++k) {
        ziel[k] = q[k];
        oben = std::min(oben, q[k].y());
        unten = std::max(unten, q[k].y());
    }
    // a pen's width and the margins of a figure's box
    const std::int64_t rand = std::int64_t(std::max(c.pen_.width, 1)) + 3;
    a.oben = int(std::max<std::int64_t>(INT_MIN, std::int64_t(oben) - rand));
    a.unten = int(std::min<std::int64_t>(INT_MAX, std::int64_t(unten) + rand));
    a.vieleck = vieleck;
    a.pen = c.pen_;
    a.brush = c.brush_;
    a.clip = c.clip_;
    a.hasClip = c.hasClip_;
    a.punkte = ziel;
    a.anzahl = n;
    anzahl_.store(i + 1);
    if (schlaefer_.load() > 0) {
        {
            std::lock_guard<std::mutex> l(m_);
            ++runde_;
        }
        cv_.notify_all();
    }
    return true;
}

bool Bandzeichner::arbeite(int start)
{
    bool getan = false;
    for (int k = 0; k < baenderzahl_; ++k) {
        Band& b = baender_[size_t((start + k) % baenderzahl_)];
        std::uint32_t n = anzahl_.load(std::memory_order_acquire);
        if (b.erledigt.load(std::memory_order_relaxed) >= n) continue;
        if (b.belegt.exchange(true, std::memory_order_acquire)) continue;
        std::uint32_t e = b.erledigt.load(std::memory_order_relaxed);
        Canvas& c = *b.leinwand;
        while (e < n) {
            for (; e < n; ++e) {
                const Auftrag& a = auftrag(e);
                if (a.unten < c.bandOben_ || a.oben > c.bandUnten_) continue;
                c.pen_ = a.pen;
                c.brush_ = a.brush;
                c.clip_ = a.clip;
                c.hasClip_ = a.hasClip;
                // the figure's points where they lie, not copied
                const QVector<QPoint> p(QArrayDataPointer<QPoint>::fromRawData(a.punkte, a.anzahl));
                if (a.vieleck) c.polygon(p);
                else c.polyline(p);
            }
            b.erledigt.store(e, std::memory_order_release);
            n = anzahl_.load(std::memory_order_acquire);
        }
        b.belegt.store(false, std::memory_order_release);
        getan = true;
    }
    return getan;
}

bool Bandzeichner::allesErledigt() const
{
    const std::uint32_t n = anzahl_.load();
    for (int b = 0; b < baenderzahl_; ++b)
        if (baender_[size_t(b)].erledigt.load(std::memory_order_acquire) < n) return false;
    return true;
}

void Bandzeichner::abwarten()
{
    for (;;) {
        arbeite(0);
        if (allesErledigt()) return;
        entspannen();
    }
}

void Bandzeichner::beende()
{
    abwarten();
    offen_.store(false);
    if (schlaefer_.load() > 0) {
        {
            std::lock_guard<std::mutex> l(m_);
            ++runde_;
        }
        cv_.notify_all();
    }
    bild_ = nullptr;
}

void Bandzeichner::faden(int nummer)
{
    std::uint64_t gesehen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [&] { return schluss_ || (runde_ != gesehen && offen_.load()); });
            if (schluss_) return;
            gesehen = runde_;
        }
        drin_.fetch_add(1);
        int leer = 0;
        while (offen_.load()) {
            if (arbeite(nummer)) {
                leer = 0;
                continue;
            }
            if (++leer < kLeerlauf) {
                entspannen();
                continue;
            }
            // Nothing for a while: sleep until a figure comes or the end.
            std::unique_lock<std::mutex> l(m_);
            schlaefer_.fetch_add(1);
            if (!allesErledigt() || !offen_.load() || schluss_) {
                schlaefer_.fetch_sub(1);
                leer = 0;
                continue;
            }
            cv_.wait(l, [&] { return runde_ != gesehen || schluss_; });
            gesehen = runde_;
            schlaefer_.fetch_sub(1);
            leer = 0;
            if (schluss_) break;
        }
        drin_.fetch_sub(1);
    }
}

} // namespace platform
