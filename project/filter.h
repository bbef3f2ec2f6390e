#pragma once
// The layer tree: the filter rows (from "Filter.csv" or the built-in list),
// which rows are shown for the data present, and the switch logic that the
// main window runs on the built tree (toggle a node, read the tree into the
// layer switches, mirror switches back into the tree).
//
// A row is "level;switch picture;caption;conditions". A condition is a letter,
// "=" and comma-separated items (a number or a range a-b), conditions are
// separated by ";".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace project {

// State pictures of a node.
constexpr int kBildKeins = 0;
constexpr int kBildBoxAus = 3, kBildBoxAn = 4, kBildRadioAus = 7, kBildRadioAn = 8;

// One node of the built tree, in display order (every branch expanded).
struct Filterknoten {
    int eltern = -1;   // index of the parent node, -1 for a top node
    int bild = 0;      // state picture, 0 = none
    QString text;      // caption
    QString bedingungen; // the row's conditions field, unchanged
};

// What data are present when the tree is built.
struct Filterdaten {
    bool enc = false;                        // EncOrdner + Catalog.dat
    bool bild2 = false, bild3 = false;       // Bildrahmen2.dat, Bildrahmen3.dat
    bool poi = false, foto = false, video = false, info = false;
    bool route = false, track = false;
    bool osm = false;                        // OSM cache present (osmok)
    uint8_t kategorien[160] = {};            // Osmfilter.osx: category n occurs
    bool operator==(const Filterdaten&) const = default;
};

// One item of a condition: a number or a range.
struct Filterwert {
    bool bereich = false;
    long long a = 0, b = 0;
};
// One condition: letter and items.
struct Filterbedingung {
    QChar buchstabe;
    std::vector<Filterwert> werte;
};

// The built-in rows: header, rows and blank separators (171 lines).
const QStringList& standardFilterzeilen();
// The rows in use: the built-in ones until a "Filter.csv" was read, then the
// file's rows for the rest of the run.
QStringList& filterzeilen();
// Reads a filter file (UTF-8 or UTF-16 with byte-order mark, else
// Windows-1252) into lines; false when it cannot be read.
bool leseFilterdatei(const QString& pfad, QStringList& zeilen);

// An item: a number from its leading digits (none: 0); a range a-b with b
// read from at most 8 characters after "-".
Filterwert leseFilterwert(const QString& item);
// Splits a conditions text the way both the loader and the switches read it:
// while more than two characters remain and the second one is "=". `abbruch`
// is set when the walk stopped at something that is not a condition.
std::vector<Filterbedingung> leseBedingungen(const QString& text, bool* abbruch = nullptr);

// The data present, from the working folders.
Filterdaten filterdatenLesen();
// Builds the nodes from the rows (the first line is the header). Rows whose
// level or switch is not a whole number are skipped, and so are rows that
// have no parent node to hang under.
std::vector<Filterknoten> baueFilterbaum(const QStringList& zeilen, const Filterdaten& d);
// Sets the data switches from the data present (before the tree is shown).
void setzeDatenschalter(const Filterdaten& d);
// Switches off the data layers named by rows whose box is drawn off.
void filterAbschalten(const QStringList& zeilen);

// Where the built tree goes (the main window sets it).
using Filterziel = std::function<void(const std::vector<Filterknoten>&)>;
Filterziel& filterziel();

// The loader: rows from `datei` (or "Filter.csv" as the program looks it up
// when empty), switches from the data present, the tree to the main window.
void filterload(const QString& datei);
// True when the data present differ from those the tree was last built
// from (filterload): a refresh brought a kind of data that had no row yet,
// or took the last of a kind away.
bool datenartenGeaendert();

// --- Switch logic on a built tree (pictures by node index) ----------------

// Toggles node `n` (the selected node; nodes below 1 mean node 0).
void filterklick(std::vector<int>& bilder, const std::vector<int>& eltern, int n);
// Reads every node into the layer switches; the first min(bilder, zeilen)
// nodes count. Does nothing with fewer than two.
void filterget(const std::vector<int>& bilder, const QStringList& zeilen);
// Mirrors the photo switch and the OSM categories into the pictures.
void filterset(std::vector<int>& bilder, const QStringList& zeilen);

} // namespace project
