#include "app/formulare.h"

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
    QProgressDialog d(QString::fromUtf8("Eine andere Pelagor-Instanz schreibt gerade in den gemeinsamen Cache\n%1\n"
                                        "Bitte warten ...")
                          .arg(QDir::toNativeSeparators(ordner)),
                      QString::fromUtf8("Abbrechen"), 0, 0);
    d.setObjectName("CacheWartenDialog");
    d.setWindowTitle("Pelagor");
    d.setWindowModality(Qt::ApplicationModal);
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

bool erzeugeFormulare() { return erzeugeFormulare(QCoreApplication::arguments()); }

bool erzeugeFormulare(const QStringList& argumente)
{
    PelagorForm = new TPelagorForm(argumente);
    if (PelagorForm->andereInstanzGefunden()) return false;
    // A further instance works on working files of its own.
    platform::sperreDatenordner();
    // The chart and OSM caches are shared: while another Pelagor (or a tool)
    // writes one, this one waits with a notice that can be cancelled.
    platform::Dateisperre::setzeWarten(warteAufCache);
    // what writes through a temporary name left when a run was killed
    platform::loescheVerwaisteTemporaere();
    fensterDemHauptfensterZuordnen();
    ProjektForm = new TProjektForm;
    HinweisForm = new THinweisForm;
    LegendeForm = new TLegendeForm;
    BildForm = new TBildForm;
    VideoForm = new TVideoForm;
    WetterForm = new TWetterForm;
    TrackForm = new TTrackForm;
    ZentrForm = new TZentrForm;
    SuchForm = new TSuchForm;
    MessForm = new TMessForm;
    TidekalForm = new TTidekalForm;
    SimulForm = new TSimulForm;
    KursForm = new TKursForm;
    PunkteForm = new TPunkteForm;
    RouteeForm = new TRouteeForm;
    AchtungForm = new TAchtungForm;
    HilfeForm = new THilfeForm;
    AboutBox = new TAboutBox;
    VersionForm = new TVersionForm;
    JNForm = new TJNForm;
    ZeitForm = new TZeitForm;
    RouteAForm = new TRouteAForm;
    HQForm = new THQForm;
    AisForm = new TAisForm;
    GridForm = new TGridForm;
    EcdisForm = new TEcdisForm;
    EcdisaForm = new TEcdisaForm;
    OsmForm = new TOsmForm;
    OsmaForm = new TOsmaForm;
    // The video player follows the track window's clicks and the start time
    // of the time-offset dialog; the dialog's OK refreshes the project.
    TrackForm->gotovideo = [](double t) {
        if (VideoForm)
            VideoForm->gotovideo(t);
    };
    ZeitForm->setstartzeit = [](double t) {
        if (VideoForm)
            VideoForm->setstartzeit(t);
    };
    ZeitForm->aktualisieren = [] {
        if (ProjektForm)
            ProjektForm->aktualisieren();
    };
    // The map window fills the main window (its one, maximised child).
    KartenForm = new TKartenForm;
    PelagorForm->setzeKarte(KartenForm);
    KartenForm->Parameter = argumente.mid(1);
    KartenForm->ParameterGesetzt = true;
    KartenForm->FormCreate();
    // The keyboard starts on the map.
    KartenForm->setFocus();
    return true;
}

} // namespace app
