#include "osm/osmform.h"
#include "platform/meldungsbox.h"
#include "platform/hinweisstil.h"

#include "osm/osmcachepflege.h"
#include "osm/osmkonverter.h"
#include "osm/osmsatz.h"
#include "osm/osmzeichnen.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "platform/dateisperre.h"
#include "platform/ordner.h"
#include "mapview/meldungen.h"
#include "project/importtabelle.h"
#include "project/meldung.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <optional>

TOsmForm* OsmForm = nullptr;

namespace osm {

void osmstartpruefung()
{
    const QString ordner = platform::ordner().OsmOrdner;
    const QFileInfo katalog(ordner + OsmCatalogDatei);
    if (katalog.exists()) {
        const platform::Dateisperre sperre(ordner);
        const QDateTime datum = katalog.lastModified();
        if (datum.isValid() && datum < QDateTime(QDate(2015, 8, 6), QTime(0, 0)))
            platform::loescheMitMaske(ordner, "*.os*");
    }
    Ebenen.OsmKategorieAn[0] = 0;
    for (int i = 1; i < 160; ++i)
        Ebenen.OsmKategorieAn[i] = 1;
    Ebenen.OsmVorhanden = 1;
}

void verbindeDienste()
{
    project::registriereImporter(project::Quellart::Osm, [](QString& p) {
        osm::osmload(p);
        return true;
    });
    project::registriereImporter(project::Quellart::OsmAlle, [](QString& p) {
        osm::osmloadall(p);
        return true;
    });
    Dienste.osmok = [] { return osm::osmok(); };
    Dienste.osmdel = [] { osm::osmdel(); };
    verbindeZeichnen();
}

bool osmkonvertiert(const QString& pfad)
{
    return QFileInfo::exists(platform::ordner().OsmOrdner + QFile::decodeName(osmCachename(pfad)) + ".osp");
}

namespace {

bool laden(const QString& pfad, QString* fehler)
{
    // A cache folder that cannot be had is told as any other failure below.
    OsmKonvertErgebnis e;
    QString grund;
    std::optional<platform::Dateisperre> sperre;
    if (platform::ordnerAnlegen(platform::ordner().OsmOrdner, &grund)) {
        // Another process converting into the cache is waited for; when the
        // user gives up the wait, this file stays out.
        sperre.emplace(platform::ordner().OsmOrdner);
        if (!sperre->gesperrt()) {
            mapview::melde<mapview::Meldung::ImportGemeldet>();
            return false;
        }
        // a cache left mixed (its renumbering or the return of an earlier
        // set cut off) is cleared, and what failed runs left of their sets
        // goes, before anything of it is taken as converted
        osmResteEntfernen(platform::ordner().OsmOrdner);
        if (osmkonvertiert(pfad)) {
            QThread::msleep(50);
            return true;
        }
        e = osmconvert(pfad);
    } else {
        e.fehler = platform::cacheOrdnerFehler(platform::ordner().OsmOrdner, grund) + '\n' +
                   QDir::toNativeSeparators(pfad);
    }
    if (!e.ok) {
        qWarning("OSM: %s", qPrintable(e.fehler));
        mapview::melde<mapview::Meldung::ImportGemeldet>();
        // A caller that asks for the reason shows it itself; otherwise (a
        // project line, a folder) the user is told here what was refused.
        if (fehler)
            *fehler = e.fehler;
        else
            project::dateimeldung(pfad, QString::fromUtf8("OSM-Datei nicht übernommen:\n") + e.fehler);
    }
    return e.ok;
}

QFileInfoList dateienMit(const QString& pfad, const QString& muster)
{
    QDir d = QFileInfo(pfad).absoluteDir();
    return d.entryInfoList({muster}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void ladeAlle(const QString& pfad, const std::function<void(const QString&)>& lade)
{
    // a wait given up leaves the other files of the folder out as well
    const platform::Dateisperre::Wartebereich warten;
    // "*.osm" then "*.osmzip"; the name filter is case-insensitive as on
    // Windows, and "*.osm" must not pick up the ".osmzip" files.
    for (const QString& endung : {QStringLiteral(".osm"), QStringLiteral(".osmzip")})
        for (const QFileInfo& fi : dateienMit(pfad, "*" + endung))
            if (fi.suffix().compare(endung.mid(1), Qt::CaseInsensitive) == 0)
                lade(fi.absoluteFilePath());
}

} // namespace

bool osmload(const QString& pfad, QString* fehler)
{
    if (OsmForm)
        return OsmForm->osmload(pfad, fehler);
    return laden(pfad, fehler);
}

void osmloadall(const QString& pfad)
{
    if (OsmForm) {
        OsmForm->osmloadall(pfad);
        return;
    }
    ladeAlle(pfad, [](const QString& p) { laden(p, nullptr); });
}

void osmdel()
{
    const platform::Dateisperre sperre(platform::ordner().OsmOrdner);
    if (!sperre.gesperrt())
        return;
    platform::loescheMitMaske(platform::ordner().OsmOrdner, "*.os*");
}

bool osmok()
{
    return QFileInfo::exists(platform::ordner().OsmOrdner + OsmAttrsDatei);
}

} // namespace osm

TOsmForm::TOsmForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("OsmForm");
    setWindowTitle(QString::fromUtf8("Open Street Map"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::hinweisStil(this);
    auto* lay = new QVBoxLayout(this);
    HinweisLabel = new QLabel("Loading OSM-file...", this);
    HinweisLabel->setObjectName("HinweisLabel");
    HinweisLabel->setToolTip("Loading...");
    DateinamenLabel = new QLabel("Filenamen", this);
    DateinamenLabel->setObjectName("DateinamenLabel");
    DateinamenLabel->setFixedWidth(378);
    WartenLabel = new QLabel("...please wait", this);
    WartenLabel->setObjectName("WartenLabel");
    WartenLabel->setToolTip("...please wait");
    lay->addWidget(HinweisLabel);
    lay->addWidget(DateinamenLabel);
    lay->addWidget(WartenLabel);
    resize(394, 82);
    // the notice of a running conversion, above the program's windows
    platform::ueberAllenFenstern(this);
    FormCreate();
}

void TOsmForm::FormCreate()
{
    osm::osmstartpruefung();
}

bool TOsmForm::osmload(const QString& pfad, QString* fehler)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DateinamenLabel->setText(QFileInfo(pfad).fileName());
    if (QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    platform::zeigeGemalt(this);
    QString grund;
    const bool ok = osm::laden(pfad, &grund);
    hide();
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    // The notice belongs to the conversion: a refusal is told after it.
    if (!ok && !grund.isEmpty()) {
        if (fehler)
            *fehler = grund;
        else
            project::dateimeldung(pfad, QString::fromUtf8("OSM-Datei nicht übernommen:\n") + grund);
    }
    return ok;
}

void TOsmForm::osmloadall(const QString& pfad)
{
    osm::ladeAlle(pfad, [this](const QString& p) { osmload(p); });
}

void TOsmForm::osmdel() { osm::osmdel(); }
bool TOsmForm::osmok() { return osm::osmok(); }
