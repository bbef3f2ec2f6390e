// libFuzzer target: any bytes as a project file, loaded the way the project
// window loads it (the file list, then every file imported again and the
// map values set), and as the world file of a picture the project names,
// read by the picture import, the map's world-file reader and the
// georeferencing editor's reader. The project text is also read as a filter
// list (the layer tree's rows) and the tree built from it is switched.
//
// Input: byte 0 times 2 is the size of the world-file part that follows it;
// the rest is the project file. The project folder holds a track, a KML file
// and a picture ("a.gpx", "c.kml", "b.jpg") that the project may name.
#include "gerfa/weltdatei.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/ordner.h"
#include "project/filter.h"
#include "project/projektform.h"
#include "project/weltdatei.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir* ordner = nullptr;
TProjektForm* fenster = nullptr;
QString projektordner;

void schreibe(const QString& pfad, const QByteArray& daten)
{
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(daten);
}

const char* const Gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="fuzz"><wpt lat="45.5" lon="13.7"><name>A</name></wpt>
<trk><name>T</name><trkseg><trkpt lat="45.5" lon="13.7"><time>2020-01-01T10:00:00Z</time></trkpt>
<trkpt lat="45.6" lon="13.8"><time>2020-01-01T10:01:00Z</time></trkpt></trkseg></trk></gpx>
)";

const char* const Kml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>P</name>
<Point><coordinates>13.7,45.5,0</coordinates></Point></Placemark></Document></kml>
)";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    ordner = new QTemporaryDir;
    const QString basis = ordner->path();
    platform::ordner().Datenordner = basis + "/daten/";
    platform::ordner().EncOrdner = basis + "/daten/Enc_data/";
    platform::ordner().OsmOrdner = basis + "/daten/Osm_data/";
    projektordner = basis + "/projekt/";
    platform::ordner().Projektordner = projektordner;
    QDir().mkpath(platform::ordner().Datenordner);
    QDir().mkpath(projektordner);
    schreibe(projektordner + "a.gpx", Gpx);
    schreibe(projektordner + "c.kml", Kml);
    QImage bild(16, 12, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    bild.save(projektordner + "b.jpg", "JPG");
    fenster = new TProjektForm;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype n = std::min(qsizetype(data[0]) * 2, qsizetype(size - 1));
    const QByteArray welt(reinterpret_cast<const char*>(data + 1), n);
    const QByteArray projekt(reinterpret_cast<const char*>(data + 1 + n), qsizetype(size - 1 - n));

    // the world file: the map's reader and the editor's readers
    const QString weltpfad = projektordner + "b.jgw";
    schreibe(weltpfad, welt);
    double x = 0, y = 0, lon = 0, lat = 0;
    (void)readworldfile(projektordner + "b.jpg", x, y, lon, lat);
    gerfa::WeltWerte w;
    QString fehler;
    if (gerfa::leseWeltdateiText(welt, w, &fehler))
        (void)gerfa::rahmenInFeldern(gerfa::rahmenAus(w, 16, 12));
    (void)gerfa::leseWeltdatei(weltpfad, w, &fehler);
    (void)gerfa::findeWeltdatei(projektordner + "b.jpg");

    // the project file: list, load, save
    const QString pfad = projektordner + "p.txt";
    schreibe(pfad, projekt);
    Karte = TKartenZustand();
    setprojektion();
    Einst.Projekt = pfad;
    fenster->ListBox->clear();
    fenster->loadliste();
    fenster->loaddaten();
    fenster->saveproj();
    QStringList zeilen;
    (void)project::leseProjektzeilen(pfad, zeilen);
    QByteArray erste;
    (void)project::ersteTextzeile(pfad, erste);

    // the same text as the layer tree's filter list
    static std::vector<project::Filterknoten> knoten;
    project::filterziel() = [](const std::vector<project::Filterknoten>& k) { knoten = k; };
    const QString filter = projektordner + "Filter.csv";
    schreibe(filter, projekt);
    knoten.clear();
    project::filterload(filter);
    std::vector<int> bilder, eltern;
    for (const project::Filterknoten& k : knoten) {
        bilder.push_back(k.bild);
        eltern.push_back(k.eltern);
        (void)project::leseBedingungen(k.bedingungen);
    }
    project::filterset(bilder, project::filterzeilen());
    for (int n = 0; n < int(bilder.size()) && n < 8; ++n)
        project::filterklick(bilder, eltern, n);
    project::filterget(bilder, project::filterzeilen());
    return 0;
}
