#pragma once
// The chart kernel's import: S-57 cells into the chart cache under EncOrdner.
// These plain functions are what the project import calls for ENC1/ENC lines.
#include <QString>
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <functional>

// Converts one cell when its cache is out of date; true when it converted.
bool encload(const QString& file);
// Imports every cell of the folder of `file` (path up to its last separator)
// and rebuilds the catalogue.
void encloadall(const QString& file);
// Imports the cells named in a cell list (a path containing ".039" or ".040").
void encloadliste(const QString& listfile);
// Clears the chart cache.
void encdel();
// Removes what runs killed while they wrote left in the chart cache
// `ordner` (a tool's cache): temporary and second names of the catalogue
// and of the cell files, as the program's start removes them in its own
// folders. The caller holds the cache's lock. Returns the number removed.
int encVerwaisteEntfernen(const QString& ordner);
// Copies a file and gives the copy the source's file date.
void enccopy(const QString& source, const QString& target);
// Sort key of a catalogue line and the 12-character number field.
QByteArray encsortkey(const QByteArray& text);
QByteArray encintfeld(int32_t value);
// Stores the notice shown after a cancelled batch import (at most 127 characters).
void encsethinweis(const QString& text);

// The kernel date's date-time (days from 1899-12-30, local). The date itself,
// the batch and cancel flags and the notice text: enc::importzustand(),
// enckern.h.
double encKernelDatumZeit();

namespace enc {

// What the import window shows; the kernel runs without one as well (tools,
// tests). Every call is made on the GUI thread.
class EncAnzeige {
public:
    virtual ~EncAnzeige() = default;
    virtual void zelleBeginnt(const QString& zellname) = 0; // show, name, hourglass
    virtual void aktivitaet(int bild) = 0;                  // frame 0..11
    virtual void dateiFortschritt(int wert) = 0;             // 0..17
    virtual void abbruchFreigeben() = 0;
    virtual void zelleEndet() = 0; // let pending messages through once, hide
    virtual void meldung(const QString& text) = 0;
    // A folder or list import runs from sammelBeginnt to sammelEndet: the
    // window stays shown between its cells (a Cancel click can land at any
    // moment) and goes only at its end.
    virtual void sammelBeginnt() {}
    virtual void sammelEndet() {}
};
void setzeAnzeige(EncAnzeige* a);
EncAnzeige* anzeige();

// Catalogue values of the last conversion: bounds in 1e-7 degree and band.
struct Katalogwerte {
    int32_t sued = 0, west = 0, nord = 0, ost = 0, band = 0;
};
const Katalogwerte& letzteKatalogwerte();

// Notices of the last import call (refused cells, broken records), for the
// caller and the tools; emptied at the start of each top-level import.
const QStringList& letzteMeldungen();
// Cells of the last import call that were read but refused (damaged without
// a usable record, an update, invalid factors): not converted, not listed.
int letzteAbgelehnte();

// After each converted cell the import announces Meldung::KarteKonvertiert
// (the map turns the chart layer on).

// Figures of the last conversion, for tools and tests.
struct Konvertierungsbericht {
    int saetze = 0, uebersprungen = 0, merkmale = 0, knoten = 0, kanten = 0;
    int32_t comf = 10000000, somf = 10;
    bool abgelehnt = false;
};
const Konvertierungsbericht& letzterBericht();

} // namespace enc
