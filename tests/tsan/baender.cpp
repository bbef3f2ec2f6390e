// The drawing helpers under ThreadSanitizer (a program of its own; ctest
// runs it as "tsan_baender"): the helpers, the canvas they draw with and
// what it calls are compiled with -fsanitize=thread, the rest of the
// program is linked as it is. The sample project is opened as the program
// opens it (its chart, OSM extract and GPX files imported), then its chart,
// OSM and GPX views are drawn many times one after another with three
// helpers and four bands (with the whole of Monaco from OpenStreetMap, made
// from the shared test data with osmium-tool, where both are there: its
// dense views are where a helper meets the drawing thread most), the map is
// panned through its window's own mouse
// events (the picture put on the window by the helpers too), and drawings
// of more figures than an ordinary one are drawn between ordinary ones,
// their store given back between them. All of it on the processors as they
// are, then with the whole program held on one processor and on two beside
// a thread that keeps them busy: a helper loses its processor anywhere in
// its work, and a drawing thread that goes on early meets it there. A race
// report ends it with a failing status (TSAN_OPTIONS, see
// tests/CMakeLists.txt).
#include "tests/common/kindprozess.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "osm/osmkonverter.h"
#include "platform/bandzeichnung.h"
#include "platform/canvas.h"
#include "platform/ordner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sched.h>
#include <unistd.h>

namespace {

struct Blick {
    const char* name;
    double lat, lon;
    int masstab;
};

// many drawings of a few figures each, then one of more figures than an
// ordinary drawing keeps blocks for
void figuren(int anzahl)
{
    QImage bild(320, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    platform::Canvas c(bild);
    QRandomGenerator g(49);
    const platform::Bandzeichnung b(c);
    c.pen().width = 2;
    c.moveTo(0, 0);
    for (int i = 0; i < anzahl; ++i) c.lineTo(int(g.bounded(320)), int(g.bounded(200)));
}

// Every thread of the program on the first `n` of its processors (0: all
// it had; threads started later take them from the thread that starts them).
void prozessoren(int n)
{
    static cpu_set_t alle;
    static const bool gemerkt = [] {
        CPU_ZERO(&alle);
        return sched_getaffinity(0, sizeof alle, &alle) == 0;
    }();
    if (!gemerkt) return;
    cpu_set_t menge;
    CPU_ZERO(&menge);
    for (int k = 0, genommen = 0; k < CPU_SETSIZE && (n == 0 || genommen < n); ++k)
        if (CPU_ISSET(k, &alle)) {
            CPU_SET(k, &menge);
            ++genommen;
        }
    DIR* d = opendir("/proc/self/task");
    if (!d) return;
    while (const dirent* t = readdir(d))
        if (const int tid = std::atoi(t->d_name); tid > 0) sched_setaffinity(tid, sizeof menge, &menge);
    closedir(d);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/pelagor-tsan-XXXXXX");
    if (!home.isValid()) return 2;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own event loop, not GLib's: GLib's allocator, uninstrumented, is
    // seen racing with itself between Qt's threads.
    qputenv("QT_NO_GLIB", "1");
    // The XML of Monaco, made first (with posix_spawn: see testutil::ohneQtAusfuehren).
    QString monacoXml;
    const QString pbf = QStringLiteral(PELAGOR_TESTDATA) + "/osm/monaco.osm.pbf";
    const QString osmium = QStandardPaths::findExecutable("osmium");
    if (!osmium.isEmpty() && QFileInfo::exists(pbf)) {
        monacoXml = home.path() + "/monaco.osm";
        if (!testutil::ohneQtAusfuehren(osmium, {"cat", pbf, "-o", monacoXml})) {
            std::fprintf(stderr, "osmium cat %s failed\n", qPrintable(pbf));
            return 2;
        }
    } else {
        std::printf("Monaco left out: osmium or %s missing\n", qPrintable(pbf));
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::initOrdner();
    setzestandardeinstellungen();
    app::subsystemeAnmelden();
    platform::setzeBandzeichnung(3, 4);

    const QString quelle = QStringLiteral(PELAGOR_SOURCE_DIR) + "/samples/";
    const QString kopie = home.path() + "/Beispiel/";
    for (const char* f : {"PelagorBeispiel.txt", "enc/US4MD81M.000", "osm/monaco-port-hercule.osmzip",
                          "chesapeake.gpx", "korita-zbevnica.gpx", "cerknicko-jezero.gpx", "route.gpx"}) {
        QDir().mkpath(QFileInfo(kopie + f).absolutePath());
        if (!QFile::copy(quelle + f, kopie + f)) {
            std::fprintf(stderr, "cannot copy %s\n", f);
            return 2;
        }
    }
    const std::unique_ptr<app::Formulare> fenster =
        app::erzeugeFormulare({"Pelagor", "/S1280X800", kopie + "PelagorBeispiel.txt"});
    if (!fenster || !KartenForm) {
        std::fprintf(stderr, "the sample project did not open\n");
        return 2;
    }
    // the whole of Monaco beside the project's own extract, where osmium
    // and the shared data are there
    if (!monacoXml.isEmpty()) {
        if (!osm::osmconvert(monacoXml, platform::ordner().OsmOrdner).ok) {
            std::fprintf(stderr, "the Monaco extract did not convert\n");
            return 2;
        }
        QFile::remove(monacoXml);
    }
    PelagorForm->resize(1282, 852);
    PelagorForm->show();
    QCoreApplication::processEvents();
    TKartenForm* karte = KartenForm;

    QWidget* bild = karte->KartenImage;
    auto maus = [bild](QEvent::Type art, int x, int y, Qt::MouseButton knopf) {
        QMouseEvent e(art, QPointF(x, y), bild->mapToGlobal(QPointF(x, y)), knopf,
                      art == QEvent::MouseButtonPress ? Qt::MouseButtons(knopf) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bild, &e);
    };
    // the project's chart, the OSM extract of Monaco's port, the GPX tracks
    // and route in Slovenia
    std::vector<Blick> blicke = {{"chart", 38.75, -76.42, 20}, {"osm", 43.7347, 7.4236, 27}, {"gpx", 45.54, 14.05, 16}};
    // all of Monaco at 1:30,000, and its streets near
    if (!monacoXml.isEmpty()) blicke.insert(blicke.end(), {{"Monaco", 43.7384, 7.4246, 23}, {"Monaco near", 43.7384, 7.4246, 28}});
    struct Umfeld {
        const char* name;
        int prozessoren;
        bool last;
    };
    for (const Umfeld u : {Umfeld{"all processors", 0, false}, Umfeld{"one processor", 1, false},
                           Umfeld{"two busy processors", 2, true}}) {
        std::atomic<bool> halt{false};
        std::thread last;
        prozessoren(u.prozessoren);
        if (u.last)
            last = std::thread([&halt] {
                for (volatile unsigned n = 0; !halt.load(std::memory_order_relaxed);) n = n + 1;
            });
        for (const Blick& b : blicke) {
            Karte.Hochwert = b.lat;
            Karte.Rechtswert = b.lon;
            Karte.Masstab = b.masstab;
            setprojektion();
            for (int i = 0; i < 6; ++i) zeichnekarte(karte->canvas());
            std::printf("%s view drawn, %s\n", b.name, u.name);
        }

        // pans: the edge cursor, a left click, the paint it asks for
        Karte.Hochwert = 38.75;
        Karte.Rechtswert = -76.42;
        Karte.Masstab = 20;
        setprojektion();
        karte->neuzeichnen();
        QCoreApplication::processEvents();
        for (int i = 0; i < 6; ++i) {
            const int x = i % 2 == 0 ? Karte.KartenXMax - 3 : 3, y = Karte.KartenMitteY;
            maus(QEvent::MouseMove, x, y, Qt::NoButton);
            maus(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
            maus(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
        }
        std::printf("panned, %s\n", u.name);

        // the store given back as soon as the map is idle, while the next
        // drawing begins
        platform::setzeSpeicherruhe(std::chrono::milliseconds(1));
        for (int i = 0; i < 30; ++i) {
            figuren(i % 10 == 9 ? 80000 : 200);
            if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(i % 20 == 9 ? 1 : 20));
        }
        platform::setzeSpeicherruhe(std::chrono::milliseconds(-1));
        std::printf("figures drawn, %s\n", u.name);
        halt.store(true);
        if (last.joinable()) last.join();
    }
    prozessoren(0);
    platform::setzeBandzeichnung(-1, -1);
    std::printf("no race\n");
    return 0;
}
