#include "platform/bandzeichnung.h"

#include <QCoreApplication>
#include <QFile>
#include <QPaintEngine>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <tuple>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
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
// sleeping thread takes tens of microseconds. Longer, it would take the
// processor from whatever else waits for one (the drawing thread among
// them, where processors are few or busy).
constexpr auto kLeerlauf = std::chrono::microseconds(50);
// How long the drawing thread waits awake for a helper before it sleeps.
constexpr auto kZeichnerWach = std::chrono::microseconds(20);

// Waits awake until `bereit` holds or `dauer` has passed; whether it holds.
template <class F>
bool wachWarten(F&& bereit, std::chrono::microseconds dauer)
{
    const auto ende = std::chrono::steady_clock::now() + dauer;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (bereit()) return true;
            entspannen();
        }
        if (std::chrono::steady_clock::now() > ende) return bereit();
    }
}

constexpr int kPunktBlock = 1 << 16;
// What stays while the map is idle: the figure blocks of an ordinary redraw
// (a few ten thousand figures) and the point blocks of a dense one. Those
// of a view of millions of figures (a long route seen whole) are kept for
// the drawings that follow it (a pan, a zoom: building them afresh costs a
// quarter of such a drawing) and go back to the system once the map has
// been idle for kSpeicherRuhe, counted from the end of the last drawing.
constexpr std::size_t kBleibendeAuftragsBloecke = 64;
constexpr std::size_t kBleibendePunktBloecke = 16;
constexpr auto kSpeicherRuhe = std::chrono::milliseconds(3000);
// Figures are handed over a few at a time (each handing over moves a cache
// line from the drawing thread to every helper), a big one at once.
constexpr std::uint32_t kAufEinmal = 16;
constexpr int kGrosseFigur = 200;

std::atomic<void (*)()> bandprobe{nullptr};
std::atomic<void (*)()> rueckgabeprobe{nullptr};

// The quota of the control group at `pfad` and its parents below `wurzel`
// with the fewest processors (v2 when `v2`, else v1's cpu controller) into
// quote and periode.
void gruppenQuote(const QString& wurzel, QString pfad, bool v2, long long& quote, long long& periode)
{
    auto lies = [](const QString& datei) {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.read(256) : QByteArray();
    };
    for (;;) {
        long long q = 0, p = 0;
        const QString ordner = wurzel + pfad;
        if (v2) {
            if (!leseCpuMax(lies(ordner + "/cpu.max"), q, p)) q = p = 0;
        } else {
            bool ok1 = false, ok2 = false;
            q = lies(ordner + "/cpu.cfs_quota_us").trimmed().toLongLong(&ok1);
            p = lies(ordner + "/cpu.cfs_period_us").trimmed().toLongLong(&ok2);
            if (!ok1 || !ok2) q = p = 0;
        }
        if (q > 0 && p > 0 && (quote <= 0 || periode <= 0 || double(q) / double(p) < double(quote) / double(periode))) {
            quote = q;
            periode = p;
        }
        if (pfad.isEmpty() || pfad == "/") break;
        pfad.truncate(std::max<qsizetype>(0, pfad.lastIndexOf('/')));
    }
}

// The processors the control groups of this process allow (0: no quota).
int gruppenProzessoren()
{
    long long quote = 0, periode = 0;
#ifdef __linux__
    QFile f(QStringLiteral("/proc/self/cgroup"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& zeile : f.readAll().split('\n')) {
            // hierarchy:controllers:path
            const qsizetype a = zeile.indexOf(':'), b = a < 0 ? -1 : zeile.indexOf(':', a + 1);
            if (b < 0) continue;
            const QByteArray id = zeile.left(a), regler = zeile.mid(a + 1, b - a - 1);
            const QString pfad = QString::fromUtf8(zeile.mid(b + 1));
            if (id == "0" && regler.isEmpty()) {
                for (const char* w : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) gruppenQuote(w, pfad, true, quote, periode);
            } else if (regler.split(',').contains("cpu")) {
                for (const char* w : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpuacct,cpu"})
                    gruppenQuote(w, pfad, false, quote, periode);
            }
        }
    }
#endif
    return quote > 0 && periode > 0 ? erlaubteProzessoren(INT_MAX, quote, periode) : 0;
}

// How often the processors are looked at (reading what they did costs some
// tens of microseconds).
constexpr auto kMessabstand = std::chrono::milliseconds(50);

#ifdef __linux__
// The text of a small file of the system (empty when it cannot be read).
std::string systemDatei(const char* pfad, size_t hoechstens)
{
    std::string text(hoechstens, '\0');
    const int fd = ::open(pfad, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    size_t n = 0;
    for (ssize_t r; n < hoechstens && (r = ::read(fd, text.data() + n, hoechstens - n)) > 0;) n += size_t(r);
    ::close(fd);
    text.resize(n);
    return text;
}
#endif

} // namespace

int freieProzessoren(double leerlauf, double helferLauf, double helferWarten, int hoechstens)
{
    // A helper drawing on a processor some other thread is queued for (or
    // queued itself) makes the drawing thread wait for it: only processors
    // nobody waits for count.
    const double frei = leerlauf + helferLauf - helferWarten;
    return std::clamp(int(std::floor(frei + 0.25)), 0, hoechstens);
}

int erlaubteProzessoren(int maske, long long quote, long long periode)
{
    int n = std::max(1, maske);
    // Threads beyond the quota wait out the rest of each period, all of the
    // process's threads with them: only whole processors count.
    if (quote > 0 && periode > 0) n = int(std::min<long long>(n, std::max(1LL, quote / periode)));
    return n;
}

bool leseCpuMax(const QByteArray& text, long long& quote, long long& periode)
{
    const QList<QByteArray> t = text.simplified().split(' ');
    if (t.size() != 2) return false;
    bool ok = false;
    periode = t[1].toLongLong(&ok);
    if (!ok || periode <= 0) return false;
    if (t[0] == "max") {
        quote = 0;
        return true;
    }
    quote = t[0].toLongLong(&ok);
    return ok && quote > 0;
}

int helferFuer(int prozessoren)
{
    // One thread less than there are processors, up to three; on more than
    // six, up to five, and two processors stay free for the display server
    // and whatever else runs.
    return prozessoren <= 6 ? std::clamp(prozessoren - 1, 0, 3) : std::min(prozessoren - 3, 5);
}

int nutzbareProzessoren()
{
    static const int gruppe = gruppenProzessoren();
    int maske = int(std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (sched_getaffinity(0, sizeof menge, &menge) == 0) maske = CPU_COUNT(&menge);
#endif
    return gruppe > 0 ? std::min(std::max(1, maske), gruppe) : std::max(1, maske);
}

void setzeBandprobe(void (*probe)())
{
    bandprobe.store(probe);
}

void setzeRueckgabeprobe(void (*probe)())
{
    rueckgabeprobe.store(probe);
}

Bandzeichnung::Bandzeichnung(Canvas& c) : c_(c), ausnahmen_(std::uncaught_exceptions())
{
    if (c.baender_) return; // an outer one hands over already
    aktiv_ = Bandzeichner::instanz().beginne(c);
}

Bandzeichnung::~Bandzeichnung() noexcept(false)
{
    if (!aktiv_) return;
    const std::exception_ptr fehler = Bandzeichner::instanz().beende();
    c_.baender_ = nullptr;
    if (fehler && std::uncaught_exceptions() == ausnahmen_) std::rethrow_exception(fehler);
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

bool Bandzeichnung::zeige(Canvas& c, QPainter& p)
{
    if (c.baender_ || c.roh_ || !p.isActive() || p.hasClipping()) return false;
    QPaintEngine* const engine = p.paintEngine();
    QPaintDevice* const geraet = engine ? engine->paintDevice() : nullptr;
    if (!geraet || geraet->devType() != QInternal::Image) return false;
    QImage& ziel = *static_cast<QImage*>(geraet);
    const QImage& bild = *c.img_;
    // the same format, or the opaque pixels of RGB32 on a device with alpha
    // (a window's, mostly), where they are the same with their alpha set
    const bool gleich = ziel.format() == bild.format();
    const bool deckend = bild.format() == QImage::Format_RGB32 &&
                         (ziel.format() == QImage::Format_ARGB32_Premultiplied || ziel.format() == QImage::Format_ARGB32);
    if (bild.isNull() || !(gleich || deckend) || bild.depth() != 32 || ziel.devicePixelRatio() != 1.0 ||
        bild.devicePixelRatio() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.opacity() != 1.0 || bild.hasAlphaChannel())
        return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) ||
        std::fabs(t.dx()) > 1e6 || std::fabs(t.dy()) > 1e6)
        return false;
    const QPoint versatz(int(t.dx()), int(t.dy()));
    // where the painter may paint: the picture's place, within the device
    // and the clip the paint event gave it
    QRegion bereich = QRegion(QRect(versatz, bild.size())) & QRect(QPoint(0, 0), ziel.size());
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty()) bereich &= clip;
    if (bereich.isEmpty()) return true;
    const std::vector<QRect> rechtecke(bereich.begin(), bereich.end());
    // (begun before the pixels are taken: it may detach the picture)
    Bandzeichnung b(c);
    uchar* const zielBits = ziel.bits();
    const qsizetype zielZeile = ziel.bytesPerLine(), bildZeile = bild.bytesPerLine();
    const uchar* const bildBits = bild.constBits();
    const int teile = 4 * faeden(c);
    const int hoehe = ziel.height();
    gemeinsam(c, teile, [&](int teil) {
        const int von = int(std::int64_t(hoehe) * teil / teile), bis = int(std::int64_t(hoehe) * (teil + 1) / teile);
        for (const QRect& r : rechtecke) {
            const int oben = std::max(r.top(), von), unten = std::min(r.bottom() + 1, bis);
            const int breite = r.width();
            for (int y = oben; y < unten; ++y) {
                uchar* const z = zielBits + y * zielZeile + qsizetype(r.left()) * 4;
                const uchar* const q = bildBits + (y - versatz.y()) * bildZeile + qsizetype(r.left() - versatz.x()) * 4;
                if (gleich) {
                    std::memcpy(z, q, std::size_t(breite) * 4);
                } else {
                    QRgb* const zp = reinterpret_cast<QRgb*>(z);
                    const QRgb* const qp = reinterpret_cast<const QRgb*>(q);
                    for (int x = 0; x < breite; ++x) zp[x] = qp[x] | 0xFF000000u;
                }
            }
        }
    });
    return true;
}

void setzeBandzeichnung(int helfer, int baender)
{
    Bandzeichner::instanz().einstellen(helfer, baender);
}

void setzeSpeicherruhe(std::chrono::milliseconds ruhe)
{
    Bandzeichner::instanz().setzeRuhe(ruhe < std::chrono::milliseconds(0) ? kSpeicherRuhe : ruhe);
}

Bandzeichner& Bandzeichner::instanz()
{
    static Bandzeichner b;
    return b;
}

Bandzeichner::Bandzeichner() : ruhe_(kSpeicherRuhe)
{
    einstellen(-1, -1);
    auftraege_.resize(AuftragsBloecke);
}

Bandzeichner::~Bandzeichner()
{
    haltFaeden();
    haltRueckgabe();
}

void Bandzeichner::einstellen(int helfer, int baender)
{
    haltFaeden();
    selbstGewaehlt_ = helfer < 0;
    if (selbstGewaehlt_) {
        prozessoren_ = nutzbareProzessoren();
        helfer = helferFuer(prozessoren_);
        baender = helfer + 1; // a band for each thread
    }
    helfer_ = helfer;
    baenderEingestellt_ = std::max(1, baender);
    auslastung_.gueltig = false;
}

int Bandzeichner::freieHelfer()
{
    if (!selbstGewaehlt_) return helfer_;
#ifdef __linux__
    Auslastung& a = auslastung_;
    const auto jetzt = std::chrono::steady_clock::now();
    if (a.gueltig && jetzt - a.zeit < kMessabstand) return a.gewaehlt;
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (sched_getaffinity(0, sizeof menge, &menge) != 0) return helfer_;
    // each processor's idle and whole time so far ("cpuN user nice system
    // idle iowait irq softirq steal ...")
    std::vector<std::pair<long long, long long>> prozessoren;
    const std::string stat = systemDatei("/proc/stat", 1 << 16);
    for (size_t z = 0; z < stat.size();) {
        const size_t ende = std::min(stat.find('\n', z), stat.size());
        if (stat.compare(z, 3, "cpu") == 0 && z + 3 < ende && std::isdigit(static_cast<unsigned char>(stat[z + 3]))) {
            const char* p = stat.c_str() + z + 3;
            char* weiter = nullptr;
            const long k = std::strtol(p, &weiter, 10);
            long long werte[8] = {};
            for (long long& w : werte) {
                p = weiter;
                w = std::strtoll(p, &weiter, 10);
            }
            if (k >= 0 && k < CPU_SETSIZE) {
                if (prozessoren.size() <= size_t(k)) prozessoren.resize(size_t(k) + 1);
                long long alles = 0;
                for (const long long w : werte) alles += w;
                prozessoren[size_t(k)] = {werte[3] + werte[4], alles};
            }
        }
        z = ende + 1;
    }
    // the helpers' time running and queued so far ("RUN WAIT SLICES", ns)
    long long lauf = 0, warten = 0;
    for (size_t i = 0; i < faeden_.size(); ++i) {
        const int tid = helferTids_[i].load();
        if (tid <= 0) continue;
        const std::string pfad = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
        const std::string t = systemDatei(pfad.c_str(), 128);
        char* weiter = nullptr;
        lauf += std::strtoll(t.c_str(), &weiter, 10);
        warten += std::strtoll(weiter, nullptr, 10);
    }
    int aktiv = helfer_;
    if (a.gueltig && !prozessoren.empty()) {
        double leer = 0;
        int gezaehlt = 0;
        for (size_t k = 0; k < prozessoren.size() && k < a.prozessoren.size(); ++k) {
            if (!CPU_ISSET(int(k), &menge)) continue;
            const long long l = prozessoren[k].first - a.prozessoren[k].first;
            const long long g = prozessoren[k].second - a.prozessoren[k].second;
            if (g > 0) {
                leer += double(l) / double(g);
                ++gezaehlt;
            }
        }
        if (gezaehlt > 0) {
            const double dauer = std::chrono::duration<double>(jetzt - a.zeit).count();
            aktiv = freieProzessoren(leer, dauer > 0 ? double(lauf - a.helferLauf) * 1e-9 / dauer : 0,
                                     dauer > 0 ? double(warten - a.helferWarten) * 1e-9 / dauer : 0, helfer_);
        }
    }
    a.zeit = jetzt;
    a.prozessoren = std::move(prozessoren);
    a.helferLauf = lauf;
    a.helferWarten = warten;
    a.gueltig = true;
    a.gewaehlt = aktiv;
    return aktiv;
#else
    return helfer_;
#endif
}

void Bandzeichner::passeAn()
{
    if (!selbstGewaehlt_) return;
    const int n = nutzbareProzessoren();
    if (n == prozessoren_) return;
    einstellen(-1, -1);
}

void Bandzeichner::starteFaeden()
{
    if (!faeden_.empty()) return;
    schluss_.store(false);
    // They end with the application, before what it keeps for each thread.
    if (const QCoreApplication* app = QCoreApplication::instance(); app && angemeldetBei_ != app) {
        qAddPostRoutine(&Bandzeichner::amEnde);
        angemeldetBei_ = app;
    }
    // They may use the processors of the thread that starts them, wherever
    // the system puts them.
    helferTids_ = std::make_unique<std::atomic<int>[]>(size_t(helfer_));
    for (int i = 0; i < helfer_; ++i) {
        faeden_.emplace_back([this, i] {
#ifdef __linux__
            helferTids_[size_t(i)].store(int(gettid()));
#endif
            faden(i + 1);
        });
#ifdef __linux__
        pthread_setname_np(faeden_.back().native_handle(), "Bandzeichner");
#endif
    }
}

void Bandzeichner::amEnde()
{
    Bandzeichner& b = instanz();
    b.haltFaeden();
    b.haltRueckgabe();
    b.angemeldetBei_ = nullptr;
}

void Bandzeichner::haltFaeden()
{
    schluss_.store(true);
    wecke();
    for (std::thread& t : faeden_) t.join();
    faeden_.clear();
}

bool Bandzeichner::beginne(Canvas& c)
{
    if (offen_.load() || c.roh_ || c.img_->isNull()) return false;
    passeAn();
    if (helfer_ == 0) return false;
    starteFaeden();
    // The helpers of the last one have left it before anything is reset.
    warteAufHelfer([this] { return drin_.load() == 0; });
    const int aktiv = freieHelfer();
    if (aktiv == 0) return false;
    // The blocks kept from the last drawing are this one's now: they stay.
    // (what the last drawing's figures held goes after the lock)
    Abfall alt;
    std::lock_guard sperre(speicherSperre_);
    rueckgabeFaellig_ = false;
    aktive_.store(aktiv);
    baenderzahl_ = selbstGewaehlt_ ? aktiv + 1 : baenderEingestellt_;
    zeichenFehler_ = nullptr;
    zeichenFehlerDa_.store(false);
    nimmDaten(alt);
    anzahl_.store(0, std::memory_order_relaxed);
    genommen_ = 0;
    phaseAb_ = 0;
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
    wecke();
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
    a.schnitt.vergiss();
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
    // (sequentially consistent: the figures before the look at the
    // sleepers, see schlafe)
    anzahl_.store(genommen_, std::memory_order_seq_cst);
    // One is woken: a few figures rarely keep more than one busy, and a
    // helper that finds more bands waiting than it draws wakes the next.
    weckeEinen();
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
        if (a.art == Art::Vieleck) {
            struct Geteilt {
                Canvas& c;
                ~Geteilt() { c.geteilt_ = nullptr; }
            } geteilt{c};
            c.geteilt_ = &a.schnitt;
            c.polygon(p);
        } else {
            c.polyline(p);
        }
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
    void (*const probe)() = bandprobe.load(std::memory_order_relaxed);
    for (std::uint32_t e = von; e < bis; ++e) {
        const Auftrag& a = auftrag(e);
        if (a.unten < c.bandOben_ || a.oben > c.bandUnten_) continue;
        if (probe) probe();
        ausfuehren(c, a);
    }
}

void Bandzeichner::zeichneSicher(Canvas& c, std::uint32_t von, std::uint32_t bis)
{
    try {
        zeichne(c, von, bis);
    } catch (...) {
        if (!zeichenFehlerDa_.exchange(true)) zeichenFehler_ = std::current_exception();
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
            zeichneSicher(*ganz_, e, n);
            for (int b = 0; b < baenderzahl_; ++b) baender_[size_t(b)].erledigt.store(n, std::memory_order_release);
            getan = true;
        }
    }
    for (int b = 0; b < gesperrt; ++b) baender_[size_t(b)].belegt.store(false, std::memory_order_release);
    return getan;
}

bool Bandzeichner::arbeite(int start, bool helfer)
{
    bool getan = false;
    for (int k = 0; k < baenderzahl_; ++k) {
        Band& b = baender_[size_t((start + k) % baenderzahl_)];
        std::uint32_t n = anzahl_.load(std::memory_order_acquire);
        if (b.erledigt.load(std::memory_order_relaxed) >= n) continue;
        if (b.belegt.exchange(true, std::memory_order_acquire)) continue;
        if (helfer && bandFrei()) weckeEinen();
        std::uint32_t e = b.erledigt.load(std::memory_order_relaxed);
        while (e < n) {
            zeichneSicher(*b.leinwand, e, n);
            e = n;
            b.erledigt.store(e, std::memory_order_release);
            n = anzahl_.load(std::memory_order_acquire);
        }
        b.belegt.store(false, std::memory_order_release);
        if (helfer) freigegeben();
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

bool Bandzeichner::bandFrei() const
{
    // (sequentially consistent: a sleeping helper's look, see schlafe)
    const std::uint32_t n = anzahl_.load(std::memory_order_seq_cst);
    for (int b = 0; b < baenderzahl_; ++b) {
        const Band& band = baender_[size_t(b)];
        if (band.erledigt.load(std::memory_order_acquire) < n && !band.belegt.load(std::memory_order_acquire)) return true;
    }
    return false;
}

void Bandzeichner::warteAufHelfer(const std::function<bool()>& fertig)
{
    if (wachWarten(fertig, kZeichnerWach)) return;
    // The helper it waits for may have no processor, or this one's: asleep,
    // it leaves it the processor. Said first, then freigaben_ read, then
    // looked again; a helper that lets go stores what it let go of, moves
    // freigaben_ on, then looks whether the drawing thread waits. All four
    // are sequentially consistent, so they come in one order that both
    // threads see: either the helper's move comes before the read here
    // (the read takes it, or a later one, and with it everything the helper
    // stored before: `fertig` sees its band and parts), or the read comes
    // first, and with it the saying, before the helper's look (the helper
    // sees zeichnerWartet_ and wakes it, and wait returns at once for a
    // freigaben_ moved since the read). Every helper's letting go moves
    // freigaben_ on, whatever it let go of: woken, it looks again, and
    // returns only once `fertig` holds.
    zeichnerWartet_.store(true, std::memory_order_seq_cst);
    for (;;) {
        const std::uint32_t f = freigaben_.load(std::memory_order_seq_cst);
        if (fertig()) break;
        freigaben_.wait(f, std::memory_order_seq_cst);
    }
    zeichnerWartet_.store(false, std::memory_order_release);
}

void Bandzeichner::freigegeben()
{
    // (see warteAufHelfer)
    freigaben_.fetch_add(1, std::memory_order_seq_cst);
    if (zeichnerWartet_.load(std::memory_order_seq_cst)) freigaben_.notify_one();
}

void Bandzeichner::allesZeichnen()
{
    if (anzahl_.load(std::memory_order_relaxed) != genommen_) veroeffentliche();
    // everything handed over is needed now: every helper draws
    if (!allesErledigt()) weckeSchlafende();
    for (;;) {
        // Figures no helper has begun, a few at a time on the whole picture
        // (cheaper than band after band, as when the helpers still sleep);
        // else bands, as the helpers do.
        if (stehleAlles() || arbeite(0, false)) continue;
        if (allesErledigt()) break;
        // what is left, helpers draw
        warteAufHelfer([this] { return allesErledigt() || bandFrei(); });
    }
}

void Bandzeichner::abwarten()
{
    allesZeichnen();
    phaseNachholen();
    if (zeichenFehlerDa_.load()) {
        const std::exception_ptr fehler = std::exchange(zeichenFehler_, nullptr);
        zeichenFehlerDa_.store(false);
        std::rethrow_exception(fehler);
    }
}

bool Bandzeichner::teilOffen() const
{
    // (sequentially consistent: a sleeping helper's look, see schlafe)
    const std::uint64_t t = teile_.load(std::memory_order_seq_cst);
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
    freigegeben();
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
    // (sequentially consistent: before the look at the sleepers, see schlafe)
    teile_.store(std::uint64_t(std::uint32_t(teile)) << 32, std::memory_order_seq_cst);
    weckeSchlafende();
    while (nimmTeil()) {
    }
    // the parts still running on helpers: meanwhile the bands
    const auto fertig = [&] { return teileFertig_.load(std::memory_order_acquire) >= teile; };
    while (!fertig())
        if (!arbeite(0, false)) warteAufHelfer([&] { return fertig() || bandFrei(); });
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

std::exception_ptr Bandzeichner::beende()
{
    allesZeichnen();
    phaseNachholen();
    offen_.store(false);
    weckeSchlafende();
    haupt_ = nullptr;
    zeichenFehlerDa_.store(false);
    if (uebermass()) {
        // Given back by another thread later: no helper may look at a
        // figure then.
        warteAufHelfer([this] { return drin_.load() == 0; });
        {
            std::lock_guard sperre(speicherSperre_);
            rueckgabeFaellig_ = true;
            ruheAb_ = std::chrono::steady_clock::now();
            if (!rueckgabeFaden_.joinable()) {
                rueckgabeEnde_ = false;
                rueckgabeFaden_ = std::thread([this] { rueckgabe(); });
#ifdef __linux__
                pthread_setname_np(rueckgabeFaden_.native_handle(), "Bandspeicher");
#endif
            }
        }
        speicherRuf_.notify_one();
    }
    return std::exchange(zeichenFehler_, nullptr);
}

bool Bandzeichner::uebermass() const
{
    // (blocks are made in their order: one beyond the kept ones is made
    // first)
    return (auftraege_.size() > kBleibendeAuftragsBloecke && auftraege_[kBleibendeAuftragsBloecke]) ||
           punktBloecke_.size() > kBleibendePunktBloecke;
}

void Bandzeichner::rueckgabe()
{
    std::unique_lock sperre(speicherSperre_);
    while (!rueckgabeEnde_) {
        if (!rueckgabeFaellig_) {
            speicherRuf_.wait(sperre);
        } else if (const auto bis = ruheAb_ + ruhe_; std::chrono::steady_clock::now() < bis) {
            speicherRuf_.wait_until(sperre, bis);
        } else {
            // Taken out under the lock, freed outside it: a drawing that
            // begins meanwhile finds the store of an ordinary one at once.
            Abfall abfall = nimmUebermass();
            rueckgabeFaellig_ = false;
            sperre.unlock();
            gibZurueck(std::move(abfall));
            sperre.lock();
        }
    }
}

void Bandzeichner::haltRueckgabe()
{
    {
        std::lock_guard sperre(speicherSperre_);
        rueckgabeEnde_ = true;
    }
    speicherRuf_.notify_one();
    if (rueckgabeFaden_.joinable()) rueckgabeFaden_.join();
    // what was still kept goes now
    if (rueckgabeFaellig_) gibZurueck(nimmUebermass());
    rueckgabeFaellig_ = false;
}

void Bandzeichner::setzeRuhe(std::chrono::milliseconds ruhe)
{
    {
        std::lock_guard sperre(speicherSperre_);
        ruhe_ = ruhe;
    }
    speicherRuf_.notify_one();
}

void Bandzeichner::nimmDaten(Abfall& abfall)
{
    for (const std::uint32_t i : mitDaten_) {
        Auftrag& a = auftrag(i);
        if (!a.brush.bitmap.isNull()) abfall.bilder.push_back(std::exchange(a.brush.bitmap, QImage()));
        if (!a.bild.isNull()) abfall.bilder.push_back(std::exchange(a.bild, QImage()));
        if (!a.text.isNull()) abfall.texte.push_back(std::exchange(a.text, QString()));
        if (a.schrift) abfall.schriften.push_back(std::move(a.schrift));
    }
    mitDaten_.clear();
}

std::size_t Bandzeichner::gehalteneFiguren() const
{
    std::lock_guard sperre(speicherSperre_);
    std::size_t n = 0;
    for (const auto& b : auftraege_)
        if (b) n += AuftragsBlock;
    return n;
}

Bandzeichner::Abfall Bandzeichner::nimmUebermass()
{
    Abfall abfall;
    nimmDaten(abfall);
    for (std::size_t b = kBleibendeAuftragsBloecke; b < auftraege_.size(); ++b)
        if (auftraege_[b]) abfall.auftraege.push_back(std::move(auftraege_[b]));
    for (std::size_t b = kBleibendePunktBloecke; b < punktBloecke_.size(); ++b)
        abfall.punkte.push_back(std::move(punktBloecke_[b]));
    if (punktBloecke_.size() > kBleibendePunktBloecke) {
        punktBloecke_.resize(kBleibendePunktBloecke);
        punktBlockGroesse_.resize(kBleibendePunktBloecke);
    }
    punktBlock_ = 0;
    punktBelegt_ = 0;
    return abfall;
}

void Bandzeichner::gibZurueck(Abfall&& abfall)
{
    if (void (*const probe)() = rueckgabeprobe.load()) probe();
    { Abfall weg = std::move(abfall); }
#ifdef __GLIBC__
    // Freed blocks in the middle of the heap stay with the process until
    // they are handed back explicitly.
    malloc_trim(0);
#endif
}

bool Bandzeichner::jemandSchlaeft() const
{
    // What was made to wake a helper (figures, parts, the end) is stored
    // before this, sequentially consistent, as this look is (see schlafe).
    return schlaefer_.load(std::memory_order_seq_cst) > 0;
}

void Bandzeichner::weckeSchlafende()
{
    if (jemandSchlaeft()) {
        runde_.fetch_add(1, std::memory_order_seq_cst);
        runde_.notify_all();
    }
}

void Bandzeichner::weckeEinen()
{
    if (jemandSchlaeft()) {
        runde_.fetch_add(1, std::memory_order_seq_cst);
        runde_.notify_one();
    }
}

void Bandzeichner::wecke()
{
    startRunde_.fetch_add(1);
    startRunde_.notify_all();
    runde_.fetch_add(1);
    runde_.notify_all();
}

void Bandzeichner::ruhe(const std::function<bool()>& aufwachen)
{
    // The round is taken before the look: whoever begins a Bandzeichnung or
    // ends the helpers stores that first and then always moves the round on
    // (wecke), so wait returns at once when it came between, and a round
    // read after the move shows what was stored before it.
    const std::uint32_t runde = startRunde_.load();
    if (!aufwachen() && !schluss_.load()) startRunde_.wait(runde);
}

void Bandzeichner::schlafe(const std::function<bool()>& aufwachen)
{
    // Counted first, then the round read, then looked again, and the
    // thread that makes `aufwachen` true (figures in anzahl_, parts in
    // teile_, offen_, schluss_) stores that first, then looks at the count
    // and moves the round on when it is above 0. Every one of these is a
    // sequentially consistent operation on the atomic itself, so they come
    // in one order that both threads see: either the look there comes
    // before the count here, and then the store there before the look
    // here, which sees it; or the count comes first and is seen there, the
    // round moved on: wait returns at once for a round read before the
    // move, and a round read after it shows the store made before it, so
    // `aufwachen` holds. With a release store and an acquire load on each
    // side instead, the store and the later load of another variable may
    // pass each other (as the processor's store buffer lets them), and both
    // could miss the other: the helper would sleep beside waiting figures.
    // The thread that wakes them never waits for a lock the sleepers hold:
    // a thread that has to sleep in the middle of a redraw may be long in
    // waking.
    schlaefer_.fetch_add(1, std::memory_order_seq_cst);
    const std::uint32_t runde = runde_.load(std::memory_order_seq_cst);
    if (!aufwachen() && !schluss_.load()) runde_.wait(runde, std::memory_order_seq_cst);
    schlaefer_.fetch_sub(1, std::memory_order_relaxed);
}

void Bandzeichner::faden(int nummer)
{
    while (!schluss_.load()) {
        // Between Bandzeichnungen: awake a while, then asleep.
        const auto dabei = [&] { return offen_.load() && nummer <= aktive_.load(); };
        const auto offen = [&] { return dabei() || schluss_.load(); };
        // One not among the helpers of the running Bandzeichnung rests
        // until the next one begins, without waiting awake first.
        const bool ausgelassen = offen_.load() && nummer > aktive_.load();
        if (ausgelassen || !wachWarten(offen, kLeerlauf)) {
            ruhe(offen);
            continue;
        }
        if (!dabei()) continue;
        drin_.fetch_add(1);
        while (dabei()) {
            if (nimmTeil() || arbeite(nummer, true)) continue;
            // (a band another helper draws is not work: whatever it leaves,
            // the drawing thread draws)
            const auto arbeit = [&] { return teilOffen() || bandFrei() || !offen_.load() || schluss_.load(); };
            if (!wachWarten(arbeit, kLeerlauf)) schlafe(arbeit);
        }
        drin_.fetch_sub(1);
        freigegeben();
    }
}

} // namespace platform
