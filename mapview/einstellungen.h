#pragma once
// The program's settings: every value kept in the settings store between two
// runs, its default, the map colours and the layer switches. The map window
// reads them once while it is created (ladeeinstellungen) and writes them back
// once at the orderly end (saveeinstellungen).
//
// Numbers that index tables or feed a mask are held within their range
// wherever they enter (settings file, command line, project file).
#include "platform/farbe.h"

#include <QPalette>
#include <QString>
#include <cstdint>

namespace platform { class Einstellungen; }

// The colour settings of the map (TColor 0x00BBGGRR).
struct TKartenFarben {
    platform::TColor Hintergrundfarbe = platform::clWhite; // map background (clBlack at night)
    platform::TColor Vordergrundfarbe = platform::clBlack; // border pen (clGray at night)
    platform::TColor ClGrad = platform::clGray;            // graticule, grid, map texts
    platform::TColor ClS57P = platform::clGray;            // ENC point symbols
    platform::TColor ClMStation = platform::clRed;         // highlight circle of a picked object
    platform::TColor FarbeBlau = platform::clBlue;
    platform::TColor FarbeRot = platform::clRed;
    platform::TColor ClRoute = platform::clGreen;
    platform::TColor ClTrack = platform::clBlue;
    platform::TColor ClZiel = platform::clBlue;
    platform::TColor ClEditRoute = platform::clNavy;
    // The application palette at creation; the night colours change only the
    // application palette and the end of the program puts this one back.
    QPalette SystemFarben;
};
extern TKartenFarben Farben;

// Position and outer size of one window as stored (-1 = keep the window's own).
struct TFensterLage {
    int32_t Top = -1, Left = -1, Height = -1, Width = -1;
};

// The settings kept between runs (besides the map state in `Karte`, the own
// ship in `Schiff` and `Einheiten`).
struct TEinstellungen {
    QString RegistryPfad = QStringLiteral("\\Software\\Halvorix\\Pelagor");
    QString Projekt;                    // current project file
    double Hochwertgd = 54, Rechtswertgd = 12; // kept and written back
    uint8_t GrSymbole = 1;              // big map symbols
    uint8_t Grad = 1;                   // graticule on
    uint8_t Utmgrid = 0;                // UTM/MGRS grid on
    uint8_t Autofilter = 0;             // kept and written back
    uint8_t Transparent = 0;            // black picture pixels transparent
    uint8_t Hafenwassertiefe = 0;       // ENC depth areas over the pictures
    int32_t GMSUTM = 0;                 // position format 0..8 of the units box
    int32_t Zeitdifferenz = 0;          // hours local time minus UTC (-24..24)
    double Updatecount = 1.0;           // change stamp of the project files
    int32_t S57Cat = 1;                 // ENC display category 0..4
    uint8_t S57Depth = 0, S57Bathy = 0, S57Light = 0, S57Text = 0;
    int32_t Savedepth = 10;             // safety depth, metres 0..999
    double Shiplng = 40, Shipbrt = 10;  // own ship, metres
    int32_t Shipscmin = 10000;
    int32_t PfGeschw = 3;               // speed (kn) from which the arrow is drawn, 1..99
    int32_t PfWidth = 1;                // 1 thin, 2 thick
    int32_t Vorausmin = 1;              // look-ahead mark, minutes 0..99
    int32_t Linienweite = 1;            // 1 thin, 2 thick
    uint8_t Tiefecheck = 0;
    int32_t Com = 0;                    // position source: 0 off, 1..99 serial, 101 UDP, 102 file, 103 simulator
    QString ComGeraet;                  // serial device path; when set it wins over the number in Com
    uint32_t Baud = 4800;
    int32_t Udpport = 10110;            // 1..65535
    QString Navdat;                     // position file
    double Hochwertzi = 54.2, Rechtswertzi = 12.1; // target
    QString Editroute, Editpunkte;      // files of the route and waypoint editors

    // The main window's position and size (applied when it exists); every
    // other window registers its own (mapview/fensterregister.h).
    TFensterLage Haupt{2, 2, 550, 760};
    // The course window's alarm distance and new-course texts and its
    // counter-course box (read and written by that window's registration).
    QString Alarm, NKurs;
    int32_t GKurs = -1;                 // -1 unknown, 0/1 unchecked/checked
};
extern TEinstellungen Einst;

// Layer switches and flags of the map (bytes 0/1).
struct TEbenenSchalter {
    uint8_t AisEin = 1, WetterEin = 1, WindEin = 1, StromEin = 1, HinweiseEin = 1;
    uint8_t RouteEin = 1, TrackEin = 1, Bild1Ein = 1, Bild2Ein = 1, Bild3Ein = 1;
    uint8_t PoiEin = 1, FotoEin = 1, VideoEin = 1, InfoEin = 1;
    uint8_t TtwEin = 0;
    uint8_t Beschriftung1 = 0, Beschriftung2 = 0, Nachtfarben = 0;
    uint8_t OsmVorhanden = 1;
    uint8_t RahmenEin = 1;              // frames of the OSM files drawn over the map
    uint8_t OsmKategorieAn[160] = {};
    uint8_t MarkeSichtbar = 0;          // search and centre mark drawn
    double MarkeHochwert = 0, MarkeRechtswert = 0;
    uint8_t OhneSanduhr = 0;            // redraw keeps the normal cursor (track replay)
};
extern TEbenenSchalter Ebenen;

// 1 once the map window has finished its creation; 0 again after the quit
// dialog was confirmed. Window events redraw only while it is 1.
extern uint8_t ProgrammBereit;
// 1 while the main window is the active window.
extern uint8_t HauptfensterAktiv;

// Sets every default of the settings, colours and switches (before reading).
void setzestandardeinstellungen();
// The default colours; background and foreground are not touched.
void setstandardfarben();

// Reads every value from `reg` in the stored order by the read rule: a value
// that is missing or does not convert keeps its default; numbers that index
// tables or feed masks are clamped. Window positions (the main window's and
// those of the registered windows) are clamped to the screens and applied to
// the windows that exist.
void ladeeinstellungen(platform::Einstellungen& reg);
// Writes every value to `reg` (the windows' current positions where they
// exist); false when the settings file cannot be written.
bool schreibeeinstellungen(platform::Einstellungen& reg);
// The orderly end: stops the position source and the project update timer,
// writes everything to the user's settings file, hides the tool windows and
// puts back the application palette. Returns the message for the user when
// the settings file could not be written, else an empty text.
QString saveeinstellungen();

class QWidget;

namespace mapview {
// Screen limits for window positions: largest left = sw * n - 40, largest top = sh - 33.
struct Bildschirm {
    int sw = 1920, sh = 1080, n = 1;
};
Bildschirm bildschirm();
// The main window's clamps (top/left < 0 -> 2, too far -> limit; height and width limited).
void klemmeHauptfenster(TFensterLage& l, const Bildschirm& b);
// Every other window's clamps (top/left < 0 -> 10, too far -> limit; size unchanged).
void klemmeFenster(TFensterLage& l, const Bildschirm& b);
// A switch value: a missing one keeps `def`; a number reads as non-zero = on.
uint8_t leseSchalter(const platform::Einstellungen& reg, const QString& name, uint8_t def);
// A window's stored place applied to it, and taken from it: both the window's
// own area (without the frame), a maximised window's normal one; applied, the
// title bar stays on a screen. Nothing stored (-1): the window is left alone.
void wendeAn(QWidget* w, const TFensterLage& l, bool mitGroesse);
void nimmVon(QWidget* w, TFensterLage& l);
} // namespace mapview
