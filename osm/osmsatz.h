#pragma once
// The records of the OSM cache in OsmOrdner: the 16-byte geometry record of
// the .osp/.osl/.osa/.osk files, the 256-byte catalogue record, the 32-byte
// attribute text record, and the names of every cache file. Writers build
// records byte by byte; readers go through platform::ByteCursor and never
// trust a length or category taken from a file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>
#include <vector>

namespace osm {

// Kinds of TOsmSatz.
enum TOsmSatzTyp : int16_t {
    Kopf = 1,
    NameTeil = 2,
    ZusatztextTeil = 3,
    RefTeil = 4,
    Punkt = 5,
    Ringende = 8,
    Objektende = 9,
    GrenzeSW = 11,
    GrenzeNO = 12,
};

constexpr int OsmSatzGroesse = 16;
constexpr int OsmCatalogSatzGroesse = 256;
constexpr int OsmAttrSatzGroesse = 32;
constexpr int OsmFilterGroesse = 160;
constexpr int OsmTextTeil = 13;       // characters per Name/Zusatztext/Ref piece
constexpr int OsmAttrTeil = 31;       // characters per attribute record

// Decoded form of one 16-byte record (only the fields of its kind are used).
struct TOsmSatz {
    int16_t Typ = 0;
    uint16_t Kategorie = 0;
    uint16_t Subtyp = 0;
    int32_t Satz = 0;
    int32_t MaxMasstab = 0;
    int32_t Breite = 0;
    int32_t Laenge = 0;
    int32_t Rolle = 0;
    QByteArray Text; // pieces 2..4
};

// Appends the 16 bytes of each kind to `out`.
void putKopf(QByteArray& out, int kategorie, int subtyp, int32_t satz, int32_t maxMasstab);
void putTextTeil(QByteArray& out, int16_t typ, const QByteArray& text); // text of at most 13
void putPunkt(QByteArray& out, int16_t typ, int32_t breite, int32_t laenge); // 5, 11, 12
void putRingende(QByteArray& out, int32_t rolle);
void putObjektende(QByteArray& out);
// A Name or Zusatztext cut into pieces of 13 characters (at most 127 in all).
void putTextTeile(QByteArray& out, int16_t typ, const QByteArray& text);

// Reads every whole 16-byte record of a geometry file's content; a trailing
// partial record is ignored, a text length byte above 13 is clamped.
std::vector<TOsmSatz> leseOsmSaetze(const QByteArray& data);
TOsmSatz leseOsmSatz(const char* p16);
// The same into a record that is used again (its text keeps its memory).
void leseOsmSatz(const char* p16, TOsmSatz& s);

// One object of a geometry file: its header, its texts joined from their
// pieces, its points and the ends of its rings.
struct TOsmObjekt {
    TOsmSatz Kopf;
    QByteArray Name, Zusatztext, Ref;
    std::vector<std::pair<int32_t, int32_t>> Punkte; // latitude, longitude
    std::vector<std::pair<int, int32_t>> Ringenden;  // index into Punkte after the ring, Rolle
};
struct TOsmGrenzen {
    bool da = false;
    int32_t Sued = 0, West = 0, Nord = 0, Ost = 0;
};
// The objects of a geometry file in file order. An object ends at its
// Objektende or where the next header begins (points file). Objects whose
// category lies outside 1..159 are skipped with all their records; records
// before the first header, unknown kinds and a trailing partial record are
// ignored. `grenzen` (when given) receives the last bounds pair.
std::vector<TOsmObjekt> leseOsmObjekte(const QByteArray& data, TOsmGrenzen* grenzen = nullptr);

struct TOsmCatalogSatz {
    QByteArray Name; // base name + ".osx"
    int32_t Satz = 0;
    int32_t MinBreite = 900000000;
    int32_t MaxBreite = -900000000;
    int32_t MinLaenge = 1800000000;
    int32_t MaxLaenge = -1800000000;
    int32_t MasstabMin = 1000000;
    int32_t MasstabMax = 10;
};
QByteArray schreibeCatalogSatz(const TOsmCatalogSatz& c);
std::vector<TOsmCatalogSatz> leseCatalog(const QByteArray& data);
// The base name of the set a catalogue record names (its Name without ".osx").
inline QByteArray satzname(const QByteArray& katalogname)
{
    return katalogname.endsWith(".osx") ? katalogname.chopped(4) : katalogname;
}

// One attribute text cut into 32-byte records (length 32 = continued).
// An empty text gives no record; texts are cut to 255 characters.
QByteArray attrSaetze(const QByteArray& text);
// One record holding at most 31 characters (longer texts are cut).
QByteArray attrSatzKurz(const QByteArray& text);
// The same, appended to `out`.
void putAttrSaetze(QByteArray& out, std::string_view text);
void putAttrSatzKurz(QByteArray& out, std::string_view text);

// Reads the attribute texts from record `satz` on: each text joined from its
// continued records, up to and including the "**" that ends the block (not
// included in the result), or `maxZeilen` lines, or the end of the data.
QList<QByteArray> leseAttrBlock(const QByteArray& data, int64_t satz, int maxZeilen = 1000);
// All texts of the file, each with the number of its first record.
struct AttrText { int64_t satz; QByteArray text; };
std::vector<AttrText> leseAttrAlle(const QByteArray& data);

// Where the blocks of the attribute file begin, for a reader that goes
// through it in order: entry n is true when record n begins the file block
// of a catalogued source (its catalogue `Satz`) or an object block (the
// `Satz` of the object's headers in the geometry files of that source). The
// display lines of an element that yields no object end with no "**" and no
// header points at them, so only these numbers tell where the lines of the
// object after them begin. `ordner` ends with "/"; `saetze` is the number of
// records of the attribute file (numbers at or beyond it are left out).
std::vector<bool> leseBlockanfaenge(const QString& ordner, int64_t saetze);

// Highlight runs: the pairs from record `satz` on until the pair 0, 0.
std::vector<std::pair<int32_t, int32_t>> leseHeliLauf(const QByteArray& data, int64_t satz, int maxPaare = 1 << 20);
// The same read from the file at `pfad` (only that run is read); empty when
// the file cannot be read or `satz` lies beyond its end.
std::vector<std::pair<int32_t, int32_t>> leseHeliLaufDatei(const QString& pfad, int64_t satz, int maxPaare = 1 << 20);

// File names (all directly in OsmOrdner).
inline const char* OsmCatalogDatei = "Osmcatalog.osx";
inline const char* OsmAttrsDatei = "Osmattrs.osx";
inline const char* OsmHeliDatei = "Osmheli.osx";
inline const char* OsmFilterDatei = "Osmfilter.osx";
// The run file of a conversion in progress: cache name and the lengths of the
// attribute and highlight files before it (removed when it has finished).
inline const char* OsmLaufDatei = "Osmlauf.osx";
// The working stores of the converter. A run writes them under their name
// with OsmArbeitsendung appended and gives them their names when it has
// finished, so that a run that fails leaves those of the last one as they were.
inline const char* OsmNodDatei = "Osmnod.osx";
inline const char* OsmNolDatei = "Osmnol.osx";
inline const char* OsmWayDatei = "Osmway.osx";
inline const char* OsmArbeitsendung = ".neu";
// The geometry of a conversion in progress (removed when it has finished).
inline const char* OsmGeoDatei = "Osmgeo.osx";
// The files of one source's set: base name + ending, the points file first
// (its presence marks the set as converted).
inline const char* const Geometrieendungen[] = {".osp", ".osl", ".osa", ".osk"};

// The base name of a source file: the file name cut to 127 characters, its
// extension replaced by ".osx", and what stands before the last point.
QByteArray osmBasisname(const QString& pfad);

// The name under which a source's cache is kept: its base name and a short
// code of its full path, size and modification time, so that two files of
// one base name in different folders, or a file changed since, are told
// apart. At most 123 characters (+ ".osx" = 127).
QByteArray osmCachename(const QString& pfad);

} // namespace osm
