#pragma once
// The map-view state shared by every subsystem, the 39-step scale table and
// the projection routines between geographic positions and map pixels.
#include <cstddef>
#include <cstdint>

// One step of the scale table.
struct TMasstabEintrag {
    double Nenner;       // scale denominator
    double PixelProGrad; // pixels per degree at that scale (stored values)
    double Gradnetz;     // graticule spacing in degrees (also the scroll step)
};

constexpr int MasstabAnzahl = 39;
extern const TMasstabEintrag Masstabtabelle[MasstabAnzahl];

struct TKartenZustand {
    double Hochwert = 54.0833333;   // latitude of the map centre
    double Rechtswert = 12.0833333; // longitude of the map centre
    int32_t Masstab = 5;            // scale step 0..38
    double Masstabnenner = 0;       // denominator of the current step
    double TabellenPixelProGrad = 0;
    double PixelProGrad = 1;        // pixels per degree used by the projection
    int32_t Projektion = 0;         // 0 Mercator, 1 cos(centre lat), 2 cos(FesteBreite)
    double ProjektionsUrsprung = 0; // Mercator ordinate of the centre, or the centre latitude
    double CosFaktor = 1;
    double FesteBreite = 0;         // radians
    double Drehwinkel = 0;          // radians, course-up rotation
    uint8_t KursOben = 0;
    int32_t KartenXMax = 0, KartenYMax = 0;
    int32_t KartenMitteX = 0, KartenMitteY = 0;
    int32_t Exportmodus = 0;        // 0 on screen, 2..11 during the high-resolution export
};

// The one map state of the program.
extern TKartenZustand Karte;

// Clamps a scale step into 0..38 and a projection into 0..2.
int32_t klemmeMasstab(long long m);
int32_t klemmeProjektion(long long p);
// Normalises a longitude of any size into -180..180; false for non-finite values.
bool normiereLaenge(double& lon);

void setprojektion();
void geotopixel(double lat, double lon, int32_t& x, int32_t& y);
void geointtopixel(int32_t lat, int32_t lon, int32_t& x, int32_t& y);
// Positions in 1/10,000,000 degree projected one after another, each as the
// call above projects it.
struct TGeoInt {
    int32_t lat, lon;
};
struct TPixelPunkt {
    int32_t x, y;
};
void geointtopixel(const TGeoInt* punkte, std::size_t zahl, TPixelPunkt* pixel);
// The projection of the view as it stands when it is made, for threads
// that project at the same time while the map state stays as it is: the
// pixels of geointtopixel, without touching the map state. Only where
// `nebenlaeufig` (Mercator away from the poles, where geointtopixel also
// turns the view's rotation off); elsewhere geointtopixel projects.
class TProjektion {
public:
    TProjektion();
    bool nebenlaeufig() const { return nebenlaeufig_; }
    void pixel(const TGeoInt* punkte, std::size_t zahl, TPixelPunkt* pixel) const;

private:
    TKartenZustand k_;
    bool nebenlaeufig_ = false;
};
void pixeltogeo(int32_t x, int32_t y, double& lat, double& lon);
// Bearing (radians, north 2π) and distance (nautical miles) on the rhumb
// line, the shorter way round the globe; both 0 beyond ±85° of latitude.
void getpeilung(double lat1, double lon1, double lat2, double lon2, double& peilung, double& distanz);
