#pragma once
// Drawing on a canvas with helper threads, in bands of rows.
//
// While a Bandzeichnung lives, what is drawn on its canvas (figures, lines,
// text, pictures, pixels) is handed to helper threads instead of being
// drawn at once. The picture is cut into bands of rows; every band draws
// every drawing that reaches it, in the order they were given, and only its
// own rows. A figure is cut, filled and outlined by the same rules in each
// band as in the whole picture (where it is cut and how it is shortened
// follow the canvas's clip, not the band; a fill starts each edge at the
// value its walk from the first row reaches; a line finds its first pixel
// in a band by the rounding of its whole walk), so the picture is the one
// drawn on one thread. Whatever reads the canvas's pixels (a pixel, a
// colour search, a flood fill, the picture itself, a copy from it), and
// the end of the Bandzeichnung, first waits until everything handed over
// is drawn; the waiting thread draws meanwhile. Turned text, pens wider
// than the canvas stamps itself and fills through the painter are drawn at
// once, after that wait: the painter's turned shapes need not be the same
// pixels within a band's clip.
#include <QByteArray>
#include <QPainter>
#include <QPoint>
#include <QVector>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace platform {

class Bandzeichnung {
public:
    explicit Bandzeichnung(Canvas& c);
    // What a helper threw while drawing a band comes out here (unless the
    // block ends by an exception already).
    ~Bandzeichnung() noexcept(false);
    Bandzeichnung(const Bandzeichnung&) = delete;
    Bandzeichnung& operator=(const Bandzeichnung&) = delete;

    // Runs arbeit(0) .. arbeit(teile - 1) and returns once every one has
    // run: while a Bandzeichnung draws on `c`, on its helper threads and
    // this one at the same time (each part may write only its own results
    // and read only what stays as it is until then), else here, one after
    // another. The first exception a part throws comes out here, after all
    // parts have ended.
    static void gemeinsam(Canvas& c, int teile, const std::function<void(int)>& arbeit);
    // How many threads run the parts of `gemeinsam` on `c` (1 without helpers).
    static int faeden(const Canvas& c);
    // Puts c's picture on what `p` paints on at the painter's origin, as
    // p.drawImage(0, 0, c.image()) would: where p paints unscaled into a
    // picture of the same format, its rows are copied by the helpers and
    // this thread at once. False, with nothing drawn, where that is not so
    // or a Bandzeichnung draws on `c`.
    static bool zeige(Canvas& c, QPainter& p);

private:
    Canvas& c_;
    bool aktiv_ = false;
    int ausnahmen_ = 0; // exceptions under way when it began
};

// How many helper threads draw (0: the canvas draws everything itself, as
// without a Bandzeichnung) and into how many bands the picture is cut; for
// tests and measurements (a negative number of helpers: as the program
// starts with, for this machine). Only between Bandzeichnungen.
void setzeBandzeichnung(int helfer, int baender);
// How long the map must have been idle (counted from the end of the last
// Bandzeichnung, none begun since) before the helpers' store beyond an
// ordinary drawing's goes back to the system; for tests and measurements
// (negative: as the program has it).
void setzeSpeicherruhe(std::chrono::milliseconds ruhe);

// How many processors this process may use at once: `maske` (those of its
// affinity mask), fewer where a control group's CPU quota allows less
// (`quote` microseconds of processor time every `periode`; none when
// either is not above 0), at least one.
int erlaubteProzessoren(int maske, long long quote, long long periode);
// The quota of a control group's "cpu.max" ("QUOTE PERIODE", "max PERIODE"
// for none): false when the text is neither.
bool leseCpuMax(const QByteArray& text, long long& quote, long long& periode);
// How many helper threads draw on that many processors.
int helferFuer(int prozessoren);
// How many helpers may draw, at most `hoechstens`, on processors that were
// idle for `leerlauf` processors' time of late while the helpers ran for
// `helferLauf` and waited for a processor for `helferWarten`.
int freieProzessoren(double leerlauf, double helferLauf, double helferWarten, int hoechstens);
// The processors this thread may use now (its affinity mask and the quota
// of the control groups it is in).
int nutzbareProzessoren();
// For tests: called before each drawing a band draws, on the thread that
// draws it (null: nothing).
void setzeBandprobe(void (*probe)());
// For tests: called by the thread that gives the store back, each time it
// frees what it took out of it (null: nothing).
void setzeRueckgabeprobe(void (*probe)());

// The helper threads and what is handed to them: one for the program, used
// by one Bandzeichnung at a time (of the thread that draws the map).
class Bandzeichner {
public:
    static Bandzeichner& instanz();
    ~Bandzeichner();

    // Starts handing over the figures of `c`; false when there is nobody to
    // hand them to (no helper threads, or a Bandzeichnung already running).
    bool beginne(Canvas& c);
    enum class Art : std::uint8_t { Vieleck, Linienzug, Linie, Rechteck, Ellipse, Bogen, Fuellung, Rahmen, Text, Pixel, Bild };
    // Takes a drawing of c with its pen, brush and clip (and font for a
    // text): a polygon or polyline `points`, or the call's numbers `z`,
    // text, picture and colour; it changes rows oben..unten at most.
    bool nimm(const Canvas& c, bool vieleck, const QVector<QPoint>& points);
    bool nimm(const Canvas& c, Art art, std::initializer_list<int> z, int oben, int unten, const QString& text = {},
              const QImage& bild = {}, TColor farbe = 0);
    // The pen pattern's position of the canvas, as the drawings handed over
    // leave it.
    void phaseNachholen();
    // The canvas has worked it out itself after the last drawing taken.
    void phaseBekannt() { phaseAb_ = genommen_; }
    // Rows a to b grown by `rand`, within the integer range; rows a to b
    // grown by the reach of c's pen and a figure box's margin.
    static std::pair<int, int> zeilen(std::int64_t a, std::int64_t b, std::int64_t rand);
    static std::pair<int, int> zeilen(const Canvas& c, std::int64_t a, std::int64_t b);
    // Runs the parts on the helpers and this thread (see gemeinsam above).
    void gemeinsam(int teile, const std::function<void(int)>& arbeit);
    int faeden() const { return aktive_.load(std::memory_order_relaxed) + 1; }
    // Returns once every figure taken is drawn, with the pen pattern's
    // position of the canvas where the figures leave it; then throws what
    // drawing a figure threw, if anything.
    void abwarten();
    // Ends it; gives back what drawing a figure threw, if anything.
    std::exception_ptr beende();
    void einstellen(int helfer, int baender);
    // How many figures the blocks kept between drawings can hold (for tests).
    std::size_t gehalteneFiguren() const;
    void setzeRuhe(std::chrono::milliseconds ruhe);

private:
    Bandzeichner();
    struct Auftrag {
        Art art = Art::Vieleck;
        Pen pen;
        Brush brush;
        Rect clip;
        bool hasClip = false;
        const QPoint* punkte = nullptr;
        int anzahl = 0;
        int oben = 0, unten = 0; // the rows it may change
        int z[9] = {};
        TColor farbe = 0;
        QString text;
        QImage bild;
        std::unique_ptr<Font> schrift; // texts only: a font copied per figure would share its name across threads
        mutable GeteilterSchnitt schnitt; // polygons: their cut, worked out once for all bands
    };
    Auftrag* neuerAuftrag(const Canvas& c);
    void genommen(bool gross);
    void ausfuehren(Canvas& c, const Auftrag& a);
    // The pen pattern's position after `a` drawn from position `vorher`.
    int phaseNach(const Auftrag& a, int vorher);
    // (each on a cache line of its own: one thread writes it while the others read theirs)
    struct alignas(64) Band {
        std::atomic<std::uint32_t> erledigt{0}; // figures drawn in this band
        std::atomic<bool> belegt{false};        // a thread is drawing in it
        std::unique_ptr<Canvas> leinwand;
    };
    static constexpr int AuftragsBlock = 1024;
    // At most 512 K figures (about 150 MB) are handed over in one drawing;
    // the drawing thread draws those after them itself.
    static constexpr int AuftragsBloecke = 512;
    Auftrag& auftrag(std::uint32_t i) { return auftraege_[i / AuftragsBlock][i % AuftragsBlock]; }
    QPoint* platz(int n);
    bool arbeite(int start, bool helfer);
    void zeichne(Canvas& c, std::uint32_t von, std::uint32_t bis);
    bool stehleAlles();
    void veroeffentliche();
    bool allesErledigt() const;
    void faden(int nummer);
    // Runs a part of the work of gemeinsam that nobody has taken yet;
    // false when none is left.
    bool nimmTeil();
    bool teilOffen() const;
    // A helper that has no figures to draw sleeps until `aufwachen` holds
    // (woken by a handing over).
    void schlafe(const std::function<bool()>& aufwachen);
    // A helper outside the running Bandzeichnung rests until the next one
    // begins or the helpers end.
    void ruhe(const std::function<bool()>& aufwachen);
    // wakes every helper, sleeping or resting
    void wecke();
    // whether a helper sleeps for figures, after what would wake it
    bool jemandSchlaeft() const;
    // wakes one helper that sleeps for figures, if any does
    void weckeEinen();
    // wakes every helper that sleeps for figures
    void weckeSchlafende();
    // The drawing thread has nothing to do but wait for a helper: it waits
    // awake a short while, then asleep until a helper lets go of a band or
    // ends a part (`fertig` holds then).
    void warteAufHelfer(const std::function<bool()>& fertig);
    // A helper let go of a band or ended a part.
    void freigegeben();
    // Draws figures von..bis on c; what drawing throws is kept for the
    // drawing thread, and the figures after it in c are left.
    void zeichneSicher(Canvas& c, std::uint32_t von, std::uint32_t bis);
    // Until every figure handed over is drawn, the drawing thread draws
    // what no helper draws, else waits for them.
    void allesZeichnen();
    // A band has figures to draw that nobody draws.
    bool bandFrei() const;
    void starteFaeden();
    // The number of helpers follows the processors the drawing thread may
    // use (when the program chose it).
    void passeAn();
    void haltFaeden();
    // The store holds more than an ordinary drawing needs.
    bool uebermass() const;
    // What is taken out of the store to be freed: the blocks beyond those of
    // an ordinary drawing and what the figures drawn last hold besides
    // numbers (pictures, texts, fonts).
    struct Abfall {
        std::vector<std::unique_ptr<Auftrag[]>> auftraege;
        std::vector<std::unique_ptr<QPoint[]>> punkte;
        std::vector<QImage> bilder;
        std::vector<QString> texte;
        std::vector<std::unique_ptr<Font>> schriften;
    };
    // Takes the blocks beyond those of an ordinary drawing out of the store
    // (no helper inside a Bandzeichnung, none running; under
    // speicherSperre_ where the thread that gives them back runs); cheap:
    // nothing is freed here.
    Abfall nimmUebermass();
    // Frees it and hands the freed memory back to the system: outside
    // speicherSperre_, so that a drawing that begins meanwhile does not
    // wait for it.
    static void gibZurueck(Abfall&& abfall);
    // The thread that gives them back once the map has been idle a while.
    void rueckgabe();
    // Ends that thread; what it would give back goes now.
    void haltRueckgabe();
    // What the figures drawn last hold besides numbers (pictures, texts,
    // fonts), moved into `abfall`.
    void nimmDaten(Abfall& abfall);
    // Ends the helpers as the application ends, before what it keeps per
    // thread goes.
    static void amEnde();

    // How many helpers draw this time: where the program chose them, as
    // many as processors were free of late.
    int freieHelfer();

    // set by the drawing thread between Bandzeichnungen
    int helfer_ = 0, baenderEingestellt_ = 0;
    int baenderzahl_ = 0;         // of this Bandzeichnung
    bool selbstGewaehlt_ = false; // helfer_ and baenderEingestellt_ follow the processors
    int prozessoren_ = 0;         // the processors they were chosen for
    // what the processors did up to the last look at them
    struct Auslastung {
        std::chrono::steady_clock::time_point zeit;
        std::vector<std::pair<long long, long long>> prozessoren; // idle and all time of each (ticks)
        long long helferLauf = 0, helferWarten = 0;              // the helpers' time running and queued (ns)
        bool gueltig = false;
        int gewaehlt = 0; // the helpers chosen then
    } auslastung_;
    std::unique_ptr<std::atomic<int>[]> helferTids_; // each helper's thread id
    std::vector<std::thread> faeden_;
    const void* angemeldetBei_ = nullptr; // the application that ends the helpers
    std::unique_ptr<Band[]> baender_;
    uchar* roh_ = nullptr; // its pixels, where the bands draw
    Canvas* haupt_ = nullptr;
    std::unique_ptr<Canvas> rechner_; // works out the pen pattern's position
    std::unique_ptr<Canvas> ganz_;    // draws on the whole picture
    std::uint32_t genommen_ = 0;  // figures taken (some not yet handed over)
    std::uint32_t phaseAb_ = 0;   // figures from here on may have moved the pen pattern
    std::vector<std::uint32_t> mitDaten_; // figures holding a picture, a text or a pattern brush
    // the figures: blocks that stay where they are while helpers read them
    std::vector<std::unique_ptr<Auftrag[]>> auftraege_;
    std::vector<std::unique_ptr<QPoint[]>> punktBloecke_;
    std::vector<int> punktBlockGroesse_;
    size_t punktBlock_ = 0;
    int punktBelegt_ = 0;
    alignas(64) std::atomic<std::uint32_t> anzahl_{0}; // figures handed over
    // helpers
    alignas(64) std::atomic<bool> offen_{false};  // a Bandzeichnung runs
    std::atomic<int> aktive_{0};      // the helpers that draw in it (the first ones)
    std::atomic<int> drin_{0};        // helpers working on it
    std::atomic<int> schlaefer_{0};   // helpers waiting for figures
    std::atomic<std::uint32_t> runde_{0}; // moves on to wake the helpers sleeping for figures
    std::atomic<std::uint32_t> startRunde_{0}; // moves on when a Bandzeichnung begins or the helpers end
    std::atomic<bool> schluss_{false};
    // the work shared out by gemeinsam: the number of parts in the upper
    // half, the next part to take in the lower (a part is taken by counting
    // it on, so that a thread that comes late never takes a part of a
    // later round for one of the round it saw)
    alignas(64) std::atomic<std::uint64_t> teile_{0};
    std::atomic<const std::function<void(int)>*> teilArbeit_{nullptr};
    alignas(64) std::atomic<int> teileFertig_{0};
    std::atomic<bool> teilFehlerDa_{false};
    std::exception_ptr teilFehler_;
    // what drawing a figure threw
    std::atomic<bool> zeichenFehlerDa_{false};
    std::exception_ptr zeichenFehler_;
    // moves on when a helper lets go of a band or ends a part
    alignas(64) std::atomic<std::uint32_t> freigaben_{0};
    std::atomic<bool> zeichnerWartet_{false};
    // Giving the store back: the blocks, the figures' data and what follows
    // from them are the drawing thread's from beginne to beende, and the
    // thread's that gives them back only while rueckgabeFaellig_ holds
    // (both under speicherSperre_).
    mutable std::mutex speicherSperre_;
    std::condition_variable speicherRuf_;
    std::thread rueckgabeFaden_;
    bool rueckgabeFaellig_ = false; // blocks beyond an ordinary drawing's are kept
    bool rueckgabeEnde_ = false;
    std::chrono::steady_clock::time_point ruheAb_; // the end of the last drawing: the idle time counts from here
    std::chrono::milliseconds ruhe_;
};

} // namespace platform
