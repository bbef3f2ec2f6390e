#pragma once
// The state of the chart kernel, held by the objects that own it: the import
// (one conversion at a time, its notice window and figures), the cells of
// the view, the palette and display switches with the drawing buffers, the
// hit list of the drawn point objects, and the depth probe. One kernel
// object holds them all (`enc::kern()`); the plain functions of encimport.h
// and enczeichnen.h work on it.
#include "enc/encimport.h"
#include "enc/enczeichnen.h"
#include "enc/encsaetze.h"
#include "mapview/trefferraster.h"

#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace enc {

// The import: what runs, what was asked of it and what it found.
struct TEncImport {
    int32_t KernelDatum = EncKernelDatumWert; // yyyymmdd
    int Sammelimport = 0;                     // a batch import is running
    int Abbruch = 0;                          // cancel asked by the import window
    QByteArray Hinweistext = "Die ENC-Darstellung kann fehlerhaft sein!";
    EncAnzeige* anzeige = nullptr;
    bool laeuft = false; // one conversion at a time
    // The cache of the cell just handled is complete (converted now or up
    // to date) and `katalog` holds its catalogue values.
    bool zelleKomplett = false;
    Katalogwerte katalog;
    QStringList meldungen;
    // Those of `meldungen` told already for their file as it is (shown once
    // per state of the file, platform/dateimeldung.h).
    QStringList gesagt;
    int abgelehnt = 0; // cells of the import call refused as damaged or not base cells
    Konvertierungsbericht bericht;
    // The activity picture of the notice window: the last one shown, and the
    // clock that turns it.
    int letztesBild = 99;
    unsigned schritt = 0;
    QElapsedTimer uhr;
    qint64 letzterSchritt = -1000;
};

// The cells of the view, as encmakecat lists them from the catalogue.
struct TEncZellwahl {
    std::array<QByteArray, EncZellenAnzahl> Zellenliste; // cell names
    int32_t Gruppenanfang = -1; // first entry of the most detailed group, -1 none
    int32_t Listenende = -1;    // last used entry, -1 when empty
};

// Palette, display switches and the buffers the drawing reuses.
struct TEncDarstellung {
    uint8_t Nachtmodus = 0;
    platform::TColor Farbe1 = 0x000000, Farbe2 = 0x0080C0, Farbe3 = 0x00C0FF, Farbe4 = 0xFF00C0;
    uint8_t TexteAn = 1, LichterAn = 1, TtwAn = 0;
    std::array<uint8_t, 7> Zellfilter = {1, 1, 1, 1, 1, 1, 1}; // C, E, L, M, R, S, above S

    TEncDarstellung();
    ~TEncDarstellung();
    TEncDarstellung(TEncDarstellung&&) noexcept;
    TEncDarstellung& operator=(TEncDarstellung&&) noexcept;
    // The vertex buffers of areas and lines (enczeichnen.cpp).
    struct Puffer;
    std::unique_ptr<Puffer> puffer;
};

// The hit grid and list of the point objects drawn on screen.
class TEncTreffer {
public:
    // Empties the grid and the list; the counter starts at 1.
    void leeren();
    // Lists a drawn object and, on screen, stamps its square of radius r;
    // gives the number stamped earlier at its pixel (0 none or exporting).
    int32_t registriere(int32_t x, int32_t y, int32_t zelle, int32_t satz, int32_t klasse, int r);
    // The number at a pixel, 0 none.
    int32_t idx(int32_t x, int32_t y) const { return raster_.zelle(x, y); }
    // Entry n (0..65535); an empty one where none was listed.
    const EncObjekt& objekt(int32_t n) const;
    // The number the next object gets.
    int32_t Objektzahl = 1;

private:
    TTrefferraster raster_;
    // the entries below the counter, made as objects are listed (the room
    // stays for the next redraw)
    std::vector<EncObjekt> liste_;
};

// The depth probe: the 61 × 61 picture and the position of the last probe.
struct TEncTiefenprobe {
    TEncTiefenprobe();
    QImage bild;
    double Breite = 0, Laenge = 0;
};

struct TEncKern {
    TEncImport import;
    TEncZellwahl zellwahl;
    TEncDarstellung darstellung;
    TEncTreffer treffer;
    TEncTiefenprobe probe;
};

// The program's chart kernel.
TEncKern& kern();
inline TEncImport& importzustand() { return kern().import; }
inline TEncZellwahl& zellwahl() { return kern().zellwahl; }
inline TEncDarstellung& darstellung() { return kern().darstellung; }
inline TEncTreffer& treffer() { return kern().treffer; }
inline TEncTiefenprobe& tiefenprobe() { return kern().probe; }

} // namespace enc
