#include "app/formulare.h"
#include "platform/meldungsbox.h"

#include <QCoreApplication>

#include "app/aboutbox.h"
#include "app/hilfeform.h"
#include "app/hqform.h"
#include "app/jnform.h"
#include "app/legendeform.h"
#include "app/pelagorform.h"
#include "app/versionform.h"
#include "editors/achtungform.h"
#include "editors/bildform.h"
#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeaform.h"
#include "editors/routeeform.h"
#include "editors/suchform.h"
#include "editors/trackform.h"
#include "editors/videoform.h"
#include "editors/zeitform.h"
#include "editors/zentrform.h"
#include "enc/ecdisaform.h"
#include "enc/ecdisform.h"
#include "mapview/kartenform.h"
#include "navigation/aisform.h"
#include "navigation/kursform.h"
#include "navigation/simulform.h"
#include "osm/osmaform.h"
#include "osm/osmform.h"
#include "project/hinweisform.h"
#include "project/projektform.h"
#include "weather/gridform.h"
#include "weather/tidekalform.h"
#include "weather/wetterform.h"
#include "platform/dateisperre.h"
#include "platform/ordner.h"
#include "platform/tastatur.h"
#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace app {

namespace {

// Every window of the program belongs to the main window, as the tool windows
// of the program's original platform belong to their main form: a window
// shown from the map (AIS, weather, object information, the editors) stays
// above the main window when the map is clicked, and those that stay on top
// do so above it. Each top-level window gets the main window as its
// transient parent when it is shown.
class Besitzer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !PelagorForm)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow() || w == PelagorForm || w->parentWidget())
            return false;
        const Qt::WindowType art = w->windowType();
        if (art != Qt::Window && art != Qt::Dialog && art != Qt::Tool)
            return false;
        QWindow* eigen = w->windowHandle();
        QWindow* haupt = PelagorForm->windowHandle();
        if (eigen && haupt && eigen != haupt && eigen->transientParent() != haupt)
            eigen->setTransientParent(haupt);
        return false;
    }
};

} // namespace

void fensterDemHauptfensterZuordnen()
{
    static Besitzer* b = nullptr;
    if (!b && qApp) {
        b = new Besitzer(qApp);
        qApp->installEventFilter(b);
    }
}

QStringList formularReihenfolge()
{
    return {"PelagorForm", "ProjektForm", "HinweisForm", "LegendeForm", "BildForm",   "VideoForm",
            "WetterForm",  "TrackForm",   "ZentrForm",   "SuchForm",    "MessForm",   "TidekalForm",
            "SimulForm",   "KursForm",    "PunkteForm",  "RouteeForm",  "AchtungForm", "HilfeForm",
            "AboutBox",    "VersionForm", "JNForm",      "ZeitForm",    "RouteAForm", "HQForm",
            "AisForm",     "GridForm",    "EcdisForm",   "EcdisaForm",  "OsmForm",    "OsmaForm",
            "KartenForm"};
}

namespace {

bool warteAufCache(const QString& ordner, const std::function<bool()>& versuche)
{
    QProgressDialog d(platform::Dateisperre::wartetext(ordner), QString::fromUtf8("Abbrechen"), 0, 0);
    d.setObjectName("CacheWartenDialog");
    d.setWindowTitle("Pelagor");
    d.setWindowModality(Qt::ApplicationModal);
    platform::ueberAllenFenstern(&d);
    d.setMinimumDuration(0);
    d.setAutoClose(false);
    d.setAutoReset(false);
    bool frei = false;
    QEventLoop schleife;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, &schleife, [&] {
        if (versuche()) {
            frei = true;
            schleife.quit();
        }
    });
    QObject::connect(&d, &QProgressDialog::canceled, &schleife, &QEventLoop::quit);
    d.show();
    takt.start(100);
    schleife.exec();
    return frei;
}

} // namespace

// One window and the global pointer that leads to it.
struct Formulare::Fenster {
    virtual ~Fenster() = default;
};

namespace {

template <class T>
struct FensterVon final : Formulare::Fenster {
    template <class... A>
    FensterVon(T*& z, A&&... argumente) : zeiger(z), form(new T(std::forward<A>(argumente)...))
    {
        zeiger = form.get();
    }
    // The window goes, then its pointer is cleared when it still led to it
    // (some windows clear it themselves, or decide by it what to undo).
    ~FensterVon() override
    {
        const bool unser = zeiger == form.get();
        form.reset();
        if (unser)
            zeiger = nullptr;
    }
    T*& zeiger;
    std::unique_ptr<T> form;
};

} // namespace

Formulare::Formulare() = default;

Formulare::~Formulare()
{
    // The last created goes first: the map window, which set up the others,
    // before them, and the main window last, so that a window taken down
    // finds those it was created after still there.
    while (!fenster_.empty())
        fenster_.pop_back();
}

template <class T, class... A>
void Formulare::erzeuge(T*& zeiger, A&&... argumente)
{
    fenster_.push_back(std::make_unique<FensterVon<T>>(zeiger, std::forward<A>(argumente)...));
}

std::unique_ptr<Formulare> erzeugeFormulare() { return erzeugeFormulare(QCoreApplication::arguments()); }

std::unique_ptr<Formulare> erzeugeFormulare(const QStringList& argumente)
{
    // every dialog above the windows that stay on top, from the first on
    platform::dialogeUeberAllenFenstern();
    // a dialog shown again starts where it started, Enter presses the
    // focused button, drawn as the default
    platform::dialogeBeginnenWieNeu();
    platform::enterDruecktKnoepfe();
    std::unique_ptr<Formulare> f(new Formulare);
    f->erzeuge(PelagorForm, argumente);
    if (PelagorForm->andereInstanzGefunden()) return nullptr;
    // A further instance works on working files and caches of its own.
    platform::sperreDatenordner();
    // While another process (a conversion tool) writes into this instance's
    // chart or OSM cache, this one waits with a notice that can be cancelled.
    platform::Dateisperre::setzeWarten(warteAufCache);
    // The start checks both caches and opens the project: one "Abbrechen"
    // gives up the wait for all of it.
    const platform::Dateisperre::Wartebereich warten;
    // what writes through a temporary name left when a run was killed
    platform::loescheVerwaisteTemporaere();
    fensterDemHauptfensterZuordnen();
    f->erzeuge(ProjektForm);
    f->erzeuge(HinweisForm);
    f->erzeuge(LegendeForm);
    f->erzeuge(BildForm);
    f->erzeuge(VideoForm);
    f->erzeuge(WetterForm);
    f->erzeuge(TrackForm);
    f->erzeuge(ZentrForm);
    f->erzeuge(SuchForm);
    f->erzeuge(MessForm);
    f->erzeuge(TidekalForm);
    f->erzeuge(SimulForm);
    f->erzeuge(KursForm);
    f->erzeuge(PunkteForm);
    f->erzeuge(RouteeForm);
    f->erzeuge(AchtungForm);
    f->erzeuge(HilfeForm);
    f->erzeuge(AboutBox);
    f->erzeuge(VersionForm);
    f->erzeuge(JNForm);
    f->erzeuge(ZeitForm);
    f->erzeuge(RouteAForm);
    f->erzeuge(HQForm);
    f->erzeuge(AisForm);
    f->erzeuge(GridForm);
    f->erzeuge(EcdisForm);
    f->erzeuge(EcdisaForm);
    f->erzeuge(OsmForm);
    f->erzeuge(OsmaForm);
    // The map window fills the main window (its one, maximised child). It is
    // the main window's child, but goes with the others, the first of them.
    f->erzeuge(KartenForm);
    PelagorForm->setzeKarte(KartenForm);
    KartenForm->Parameter = argumente.mid(1);
    KartenForm->ParameterGesetzt = true;
    KartenForm->FormCreate();
    // The keyboard starts on the map.
    KartenForm->setFocus();
    return f;
}

} // namespace app
