#include "platform/bandzeichnung.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <tuple>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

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

// How long a helper waits awake for figures before it sleeps: the map's
// painters hand them over in bursts with short gaps between, and waking a
// sleeping thread takes tens of microseconds.
constexpr auto kLeerlauf = std::chrono::microseconds(300);

// Waits awake until `bereit` holds or kLeerlauf has passed; whether it holds.
template <class F>
bool wachWarten(F&& bereit)
{
    const auto ende = std::chrono::steady_clock::now() + kLeerlauf;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (bereit()) return true;
            entspannen();
        }
        if (std::chrono::steady_clock::now() > ende) return bereit();
    }
}

constexpr int kPunktBlock = 1 << 16;
// Figures are handed over a few at a time (each handing over moves a cache
// line from the drawing thread to every helper), a big one at once.
constexpr std::uint32_t kAufEinmal = 16;
constexpr int kGrosseFigur = 200;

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

void Bandzeichnung::gemeinsam(Canvas& c, int teile, const std::function<void(int)>& arbeit)
{
    if (c.baender_) {
        c.baender_->gemeinsam(teile, arbeit);
        return;
    }
    for (int i = 0; i < teile; ++i) arbeit(i);
}

int Bandzeichnung::faeden(const Canvas& c) { return c.baender_ ? c.baender_->faeden() : 1; }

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
    einstellen(-1, -1);
    auftraege_.resize(AuftragsBloecke);
}

Bandzeichner::~Bandzeichner()
{
    haltFaeden();
}

void Bandzeichner::einstellen(int helfer, int baender)
{
    haltFaeden();
    if (helfer < 0) {
        // One thread less than there are processors, up to three; on more
        // than six, up to five, and two processors stay free for the display
        // server and whatever else runs. A band for each thread.
        const int kerne = int(std::thread::hardware_concurrency());
        helfer = kerne <= 6 ? std::clamp(kerne - 1, 0, 3) : std::min(kerne - 3, 5);
        baender = helfer + 1;
    }
    helfer_ = helfer;
    baenderzahl_ = std::max(1, baender);
}

void Bandzeichner::starteFaeden()
{
    if (!faeden_.empty()) return;
    schluss_.store(false);
#ifdef __linux__
    // the processors they may use: those of the thread that starts them
    erlaubt_.clear();
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (sched_getaffinity(0, sizeof menge, &menge) == 0)
        for (int k = 0; k < CPU_SETSIZE; ++k)
            if (CPU_ISSET(k, &menge)) erlaubt_.push_back(k);
#endif
    for (int i = 0; i < helfer_; ++i) {
        faeden_.emplace_back([this, i] { faden(i + 1); });
#ifdef __linux__
        pthread_setname_np(faeden_.back().native_handle(), "Bandzeichner");
#endif
    }
}

std::vector<int> helferKerne(const std::vector<int>& erlaubt, int zeichner, const std::vector<int>& bisher, size_t helfer)
{
    std::vector<int> frei; // the processors allowed, but the drawing thread's
    for (const int k : erlaubt)
        if (k != zeichner && std::find(frei.begin(), frei.end(), k) == frei.end()) frei.push_back(k);
    if (frei.size() < helfer) return {};
    std::vector<int> kerne(helfer, -1);
    // A helper keeps its processor while it may: not the drawing thread's,
    // still allowed, and no other helper's before it.
    for (size_t i = 0; i < helfer && i < bisher.size(); ++i) {
        const int k = bisher[i];
        if (std::find(frei.begin(), frei.end(), k) != frei.end() && std::find(kerne.begin(), kerne.end(), k) == kerne.end())
            kerne[i] = k;
    }
    for (int& k : kerne) {
        if (k >= 0) continue;
        for (const int f : frei)
            if (std::find(kerne.begin(), kerne.end(), f) == kerne.end()) {
                k = f;
                break;
            }
    }
    return kerne;
}

void Bandzeichner::verteileFaeden()
{
#ifdef __linux__
    const int hier = sched_getcpu();
    if (hier < 0 || hier == zeichnerKern_ || faeden_.empty()) return;
    zeichnerKern_ = hier;
    const std::vector<int> kerne = helferKerne(erlaubt_, hier, helferKerne_, faeden_.size());
    cpu_set_t menge;
    for (size_t i = 0; i < faeden_.size(); ++i) {
        const int alt = i < helferKerne_.size() ? helferKerne_[i] : -1;
        const int neu = kerne.empty() ? -1 : kerne[i];
        if (neu == alt) continue;
        // too few processors for one each: wherever the system puts them
        CPU_ZERO(&menge);
        if (neu < 0)
            for (const int k : erlaubt_) CPU_SET(k, &menge);
        else
            CPU_SET(neu, &menge);
        pthread_setaffinity_np(faeden_[i].native_handle(), sizeof menge, &menge);
    }
    helferKerne_ = kerne.empty() ? std::vector<int>(faeden_.size(), -1) : kerne;
#endif
}

void Bandzeichner::haltFaeden()
{
    schluss_.store(true);
    wecke();
    for (std::thread& t : faeden_) t.join();
    faeden_.clear();
    helferKerne_.clear();
    zeichnerKern_ = -1;
}

bool Bandzeichner::beginne(Canvas& c)
{
    if (helfer_ == 0 || offen_.load() || c.roh_ || c.img_->isNull()) return false;
    starteFaeden();
    verteileFaeden();
    // The helpers of the last one have left it before anything is reset.
    while (drin_.load() != 0) entspannen();
    // what the last one's figures hold besides numbers, given back
    for (const std::uint32_t i : mitDaten_) {
        Auftrag& a = auftrag(i);
        a.brush.bitmap = QImage();
        a.bild = QImage();
        a.text = QString();
        a.schrift.reset();
    }
    mitDaten_.clear();
    anzahl_.store(0, std::memory_order_relaxed);
    genommen_ = 0;
    phaseAb_ = 0;
    if (punktBloecke_.size() > 64) { // a far view's millions of points are not kept
        punktBloecke_.resize(16);
        punktBlockGroesse_.resize(16);
    }
    punktBlock_ = 0;
    punktBelegt_ = 0;
    haupt_ = &c;
    QImage& bild = *c.img_;
    roh_ = bild.bits(); // here, where the picture may still be detached
    const int h = bild.height();
    baender_ = std::make_unique<Band[]>(size_t(baenderzahl_));
    for (int b = 0; b < baenderzahl_; ++b) {
        const int oben = int(std::int64_t(h) * b / baenderzahl_);
        const int unten = int(std::int64_t(h) * (b + 1) / baenderzahl_) - 1;
        baender_[size_t(b)].leinwand.reset(new Canvas(bild, roh_, oben, unten));
    }
    rechner_.reset(new Canvas(bild, roh_, 0, -1)); // draws nothing
    ganz_.reset(new Canvas(bild, roh_, 0, h - 1));
    offen_.store(true);
    weckeSchlafende();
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

Bandzeichner::Auftrag* Bandzeichner::neuerAuftrag(const Canvas& c)
{
    if (c.img_->constBits() != roh_) {
        // The picture's pixels moved (a copy of it was written to, or it was
        // replaced) since they were taken: drawn where they are now. Nothing
        // handed over is left: whatever wrote to them waited for the bands.
        abwarten();
        roh_ = c.img_->bits();
        for (int b = 0; b < baenderzahl_; ++b) baender_[size_t(b)].leinwand->neuePixel(*c.img_, roh_);
        rechner_->neuePixel(*c.img_, roh_);
        ganz_->neuePixel(*c.img_, roh_);
    }
    const std::uint32_t i = genommen_;
    if (i >= std::uint32_t(AuftragsBlock) * AuftragsBloecke) return nullptr;
    std::unique_ptr<Auftrag[]>& block = auftraege_[i / AuftragsBlock];
    if (!block) block.reset(new Auftrag[AuftragsBlock]);
    Auftrag& a = block[i % AuftragsBlock];
    a.pen = c.pen_;
    a.brush = c.brush_;
    a.clip = c.clip_;
    a.hasClip = c.hasClip_;
    if (!a.brush.bitmap.isNull()) mitDaten_.push_back(i);
    return &a;
}

bool Bandzeichner::nimm(const Canvas& c, bool vieleck, const QVector<QPoint>& points)
{
    if (points.size() > INT_MAX / 2) return false;
    Auftrag* const a = neuerAuftrag(c);
    if (!a) return false;
    const int n = int(points.size());
    QPoint* const ziel = platz(n);
    int oben = INT_MAX, unten = INT_MIN;
    const QPoint* const q = points.constData();
    for (int k = 0; k < n; ++k) {
        ziel[k] = q[k];
        oben = std::min(oben, q[k].y());
        unten = std::max(unten, q[k].y());
    }
    std::tie(a->oben, a->unten) = zeilen(c, oben, unten);
    a->art = vieleck ? Art::Vieleck : Art::Linienzug;
    a->punkte = ziel;
    a->anzahl = n;
    genommen(n >= kGrosseFigur);
    return true;
}

bool Bandzeichner::nimm(const Canvas& c, Art art, std::initializer_list<int> z, int oben, int unten, const QString& text,
                        const QImage& bild, TColor farbe)
{
    Auftrag* const a = neuerAuftrag(c);
    if (!a) return false;
    a->art = art;
    std::copy(z.begin(), z.end(), a->z);
    a->oben = oben;
    a->unten = unten;
    a->text = text;
    a->bild = bild;
    a->farbe = farbe;
    if (art == Art::Text) a->schrift = std::make_unique<Font>(c.font_);
    if (!text.isNull() || !bild.isNull() || art == Art::Text) mitDaten_.push_back(genommen_);
    genommen(false);
    return true;
}

void Bandzeichner::genommen(bool gross)
{
    ++genommen_;
    if (gross || genommen_ - anzahl_.load(std::memory_order_relaxed) >= kAufEinmal) veroeffentliche();
}

std::pair<int, int> Bandzeichner::zeilen(std::int64_t a, std::int64_t b, std::int64_t rand)
{
    if (a > b) std::swap(a, b);
    return {int(std::max<std::int64_t>(INT_MIN, a - rand)), int(std::min<std::int64_t>(INT_MAX, b + rand))};
}

std::pair<int, int> Bandzeichner::zeilen(const Canvas& c, std::int64_t a, std::int64_t b)
{
    // a pen's width and the margins of a figure's box
    return zeilen(a, b, std::int64_t(std::max(c.pen_.width, 1)) + 3);
}

void Bandzeichner::veroeffentliche()
{
    anzahl_.store(genommen_, std::memory_order_release);
    // A helper going to sleep counts itself first and then looks again for
    // figures; one that misses these is woken by the next handing over, and
    // whatever is left the waiting thread draws itself.
    weckeSchlafende();
}

void Bandzeichner::ausfuehren(Canvas& c, const Auftrag& a)
{
    c.pen_ = a.pen;
    c.brush_ = a.brush;
    c.clip_ = a.clip;
    c.hasClip_ = a.hasClip;
    const int* z = a.z;
    switch (a.art) {
    case Art::Vieleck:
    case Art::Linienzug: {
        // the figure's points where they lie, not copied
        const QVector<QPoint> p(QArrayDataPointer<QPoint>::fromRawData(a.punkte, a.anzahl));
        if (a.art == Art::Vieleck) c.polygon(p);
        else c.polyline(p);
        break;
    }
    case Art::Linie:
        c.pos_ = QPoint(z[0], z[1]);
        c.phase_ = z[4];
        c.lineTo(z[2], z[3]);
        break;
    case Art::Rechteck: c.rectangle(z[0], z[1], z[2], z[3]); break;
    case Art::Ellipse: c.ellipse(z[0], z[1], z[2], z[3]); break;
    case Art::Bogen: c.drawCurve(z[0], z[1], z[2], z[3], z[4], z[5], z[6], z[7], z[8]); break;
    case Art::Fuellung: c.fillRect(Rect(z[0], z[1], z[2], z[3])); break;
    case Art::Rahmen: c.frameRect(Rect(z[0], z[1], z[2], z[3])); break;
    case Art::Text:
        c.font_ = *a.schrift;
        c.textOut(z[0], z[1], a.text);
        break;
    case Art::Pixel: c.setPixel(z[0], z[1], a.farbe); break;
    case Art::Bild: c.bildZeichnen(Rect(z[0], z[1], z[2], z[3]), a.bild, Rect(z[4], z[5], z[6], z[7]), z[8], a.farbe); break;
    }
}

void Bandzeichner::zeichne(Canvas& c, std::uint32_t von, std::uint32_t bis)
{
    for (std::uint32_t e = von; e < bis; ++e) {
        const Auftrag& a = auftrag(e);
        if (a.unten < c.bandOben_ || a.oben > c.bandUnten_) continue;
        ausfuehren(c, a);
    }
}

bool Bandzeichner::stehleAlles()
{
    int gesperrt = 0;
    for (; gesperrt < baenderzahl_; ++gesperrt)
        if (baender_[size_t(gesperrt)].belegt.exchange(true, std::memory_order_acquire)) break;
    bool getan = false;
    if (gesperrt == baenderzahl_) {
        const std::uint32_t e = baender_[0].erledigt.load(std::memory_order_relaxed);
        bool gleich = true;
        for (int b = 1; b < baenderzahl_; ++b) gleich = gleich && baender_[size_t(b)].erledigt.load(std::memory_order_relaxed) == e;
        const std::uint32_t n = std::min(anzahl_.load(std::memory_order_relaxed), e + kAufEinmal * 4);
        if (gleich && e < n) {
            zeichne(*ganz_, e, n);
            for (int b = 0; b < baenderzahl_; ++b) baender_[size_t(b)].erledigt.store(n, std::memory_order_release);
            getan = true;
        }
    }
    for (int b = 0; b < gesperrt; ++b) baender_[size_t(b)].belegt.store(false, std::memory_order_release);
    return getan;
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
        while (e < n) {
            zeichne(*b.leinwand, e, n);
            e = n;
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
    if (anzahl_.load(std::memory_order_relaxed) != genommen_) veroeffentliche();
    for (;;) {
        // Figures no helper has begun, a few at a time on the whole picture
        // (cheaper than band after band, as when the helpers still sleep);
        // else bands, as the helpers do.
        if (!stehleAlles()) arbeite(0);
        if (allesErledigt()) break;
        entspannen();
    }
    phaseNachholen();
}

bool Bandzeichner::teilOffen() const
{
    const std::uint64_t t = teile_.load(std::memory_order_relaxed);
    return std::uint32_t(t) < std::uint32_t(t >> 32);
}

bool Bandzeichner::nimmTeil()
{
    if (!teilOffen()) return false;
    // The part and its round's number of parts come in one value: a part
    // counted below the number is one of a round still running (it ends
    // only when that part has run), whose work is the one published with it.
    const std::uint64_t t = teile_.fetch_add(1, std::memory_order_acquire);
    const std::uint32_t teil = std::uint32_t(t), zahl = std::uint32_t(t >> 32);
    if (teil >= zahl) return false;
    try {
        (*teilArbeit_.load(std::memory_order_relaxed))(int(teil));
    } catch (...) {
        if (!teilFehlerDa_.exchange(true)) teilFehler_ = std::current_exception();
    }
    teileFertig_.fetch_add(1, std::memory_order_release);
    return true;
}

void Bandzeichner::gemeinsam(int teile, const std::function<void(int)>& arbeit)
{
    if (teile <= 0) return;
    if (teile == 1 || faeden_.empty() || !offen_.load(std::memory_order_relaxed)) {
        for (int i = 0; i < teile; ++i) arbeit(i);
        return;
    }
    teilFehler_ = nullptr;
    teilFehlerDa_.store(false, std::memory_order_relaxed);
    teileFertig_.store(0, std::memory_order_relaxed);
    teilArbeit_.store(&arbeit, std::memory_order_relaxed);
    teile_.store(std::uint64_t(std::uint32_t(teile)) << 32, std::memory_order_release);
    weckeSchlafende();
    while (nimmTeil()) {
    }
    // the parts still running on helpers: meanwhile the bands
    while (teileFertig_.load(std::memory_order_acquire) < teile)
        if (!arbeite(0)) entspannen();
    if (teilFehlerDa_.load()) std::rethrow_exception(teilFehler_);
}

int Bandzeichner::phaseNach(const Auftrag& a, int vorher)
{
    switch (a.art) {
    case Art::Text:
    case Art::Pixel:
    case Art::Bild:
    case Art::Fuellung: // without a pen
        return vorher;
    default:
        break;
    }
    // Drawn on a canvas without rows: the pattern moves, no pixel changes.
    Canvas& r = *rechner_;
    r.phase_ = vorher;
    ausfuehren(r, a);
    return r.phase_;
}

void Bandzeichner::phaseNachholen()
{
    // A line moves the pattern on from where it stands; every other drawing
    // that moves it starts it afresh. Lines are never left to work out
    // (nimm sees to it), so the last drawing that starts it decides.
    for (std::uint32_t i = genommen_; i > phaseAb_; --i) {
        const int p = phaseNach(auftrag(i - 1), -1);
        if (p != -1) {
            haupt_->phase_ = p;
            break;
        }
    }
    phaseAb_ = genommen_;
}

void Bandzeichner::beende()
{
    abwarten();
    offen_.store(false);
    weckeSchlafende();
    haupt_ = nullptr;
}

void Bandzeichner::weckeSchlafende()
{
    if (schlaefer_.load() > 0) wecke();
}

void Bandzeichner::wecke()
{
    runde_.fetch_add(1);
    runde_.notify_all();
}

void Bandzeichner::schlafe(const std::function<bool()>& aufwachen)
{
    // Counted first, then looked again: whoever makes `aufwachen` true
    // after this sees the count and moves the round on. The thread that
    // wakes them never waits for a lock the sleepers hold: a thread that
    // has to sleep in the middle of a redraw may be long in waking.
    schlaefer_.fetch_add(1);
    const std::uint32_t runde = runde_.load();
    if (!aufwachen() && !schluss_.load()) runde_.wait(runde);
    schlaefer_.fetch_sub(1);
}

void Bandzeichner::faden(int nummer)
{
    while (!schluss_.load()) {
        // Between Bandzeichnungen: awake a while, then asleep.
        const auto offen = [&] { return offen_.load() || schluss_.load(); };
        if (!wachWarten(offen)) {
            schlafe(offen);
            continue;
        }
        drin_.fetch_add(1);
        while (offen_.load()) {
            if (nimmTeil() || arbeite(nummer)) continue;
            const auto arbeit = [&] { return teilOffen() || !allesErledigt() || !offen_.load() || schluss_.load(); };
            if (!wachWarten(arbeit)) schlafe(arbeit);
        }
        drin_.fetch_sub(1);
    }
}

} // namespace platform
