#include "gerfa/verschieben.h"

#include "gerfa/kantentext.h"

#include <algorithm>

namespace gerfa {

namespace {
constexpr double kWerte[kStufen] = {0.6,   0.3,    0.1,    0.05,    0.02,    0.01,    0.005, 0.002,
                                    0.001, 0.0005, 0.0002, 0.0001, 0.00005, 0.00002, 0.00001};
}

double stufenwert(int position)
{
    return kWerte[std::clamp(position, 0, kStufen - 1)];
}

// name, hint, x, y, top, left, bottom, right
const Knopf kKnoepfe[32] = {
    {"ONSpeedButton", "Oben nach N", 120, 16, +1, 0, 0, 0},
    {"OSSpeedButton", "Oben nach S", 120, 48, -1, 0, 0, 0},
    {"UNSpeedButton", "Unten nach N", 120, 240, 0, 0, +1, 0},
    {"USSpeedButton", "Unten nach S", 120, 272, 0, 0, -1, 0},
    {"LWSpeedButton", "Links nach W", 8, 144, 0, -1, 0, 0},
    {"LESpeedButton", "Links nach E", 40, 144, 0, +1, 0, 0},
    {"RWSpeedButton", "Rechts nach W", 280, 144, 0, 0, 0, -1},
    {"RESpeedButton", "Rechts nach E", 312, 144, 0, 0, 0, +1},
    {"LONWSpeedButton", "Links oben nach NW", 8, 16, +1, -1, 0, 0},
    {"LONESpeedButton", "Links oben nach NE", 40, 16, +1, +1, 0, 0},
    {"LOSWSpeedButton", "Links oben nach SW", 8, 48, -1, -1, 0, 0},
    {"LOSESpeedButton", "Links oben nach SE", 40, 48, -1, +1, 0, 0},
    {"RONWSpeedButton", "Rechts oben nach NW", 280, 16, +1, 0, 0, -1},
    {"RONESpeedButton", "Rechts oben nach NE", 312, 16, +1, 0, 0, +1},
    {"ROSWSpeedButton", "Rechts oben nach SW", 280, 48, -1, 0, 0, -1},
    {"ROSESpeedButton", "Rechts oben nach SE", 312, 48, -1, 0, 0, +1},
    {"LUNWSpeedButton", "Links unten nach NW", 8, 240, 0, -1, +1, 0},
    {"LUNESpeedButton", "Links unten nach NE", 40, 240, 0, +1, +1, 0},
    {"LUSWSpeedButton", "Links unten nach SW", 8, 272, 0, -1, -1, 0},
    {"LUSESpeedButton", "Links unten nach SE", 40, 272, 0, +1, -1, 0},
    {"RUNWSpeedButton", "Rechts unten nach NW", 280, 232, 0, 0, +1, -1},
    {"RUNESpeedButton", "Rechts unten nach NE", 312, 232, 0, 0, +1, +1},
    {"RUSWSpeedButton", "Rechts unten nach SW", 280, 264, 0, 0, -1, -1},
    {"RUSESpeedButton", "Rechts unten nach SE", 312, 264, 0, 0, -1, +1},
    {"OSpeedButton", "Bild nach N", 160, 16, +1, 0, +1, 0},
    {"USpeedButton", "Bild nach S", 160, 272, -1, 0, -1, 0},
    {"LSpeedButton", "Bild nach W", 8, 96, 0, -1, 0, -1},
    {"RSpeedButton", "Bild nach E", 312, 96, 0, +1, 0, +1},
    {"KOSpeedButton", "Kachel nach oben verschieben", 104, 216, 0, 0, 0, 0, Kachel::Oben},
    {"KUSpeedButton", "Kachel nach unten verschieben", 104, 264, 0, 0, 0, 0, Kachel::Unten},
    {"KLSpeedButton", "Kachel nach links verschieben", 80, 240, 0, 0, 0, 0, Kachel::Links},
    {"KRSpeedButton", "Kachel nach rechts verschieben", 128, 240, 0, 0, 0, 0, Kachel::Rechts},
};

void bewege(const Knopf& k, KantenTexte& t, double d)
{
    switch (k.kachel) {
    case Kachel::Oben: {
        const double n = parsekante(t.oben), s = parsekante(t.unten);
        t.oben = makekantebreite(n + (n - s));
        t.unten = makekantebreite(n);
        return;
    }
    case Kachel::Unten: {
        const double n = parsekante(t.oben), s = parsekante(t.unten);
        t.oben = makekantebreite(s);
        t.unten = makekantebreite(s - (n - s));
        return;
    }
    case Kachel::Links: {
        const double w = parsekante(t.links), e = parsekante(t.rechts);
        t.links = makekantelaenge(w - (e - w));
        t.rechts = makekantelaenge(w);
        return;
    }
    case Kachel::Rechts: {
        const double w = parsekante(t.links), e = parsekante(t.rechts);
        t.links = makekantelaenge(e);
        t.rechts = makekantelaenge(e + (e - w));
        return;
    }
    case Kachel::Keine: break;
    }
    // Latitudes first, then longitudes; each field read just before it is written.
    if (k.dOben) t.oben = makekantebreite(parsekante(t.oben) + k.dOben * d);
    if (k.dUnten) t.unten = makekantebreite(parsekante(t.unten) + k.dUnten * d);
    if (k.dLinks) t.links = makekantelaenge(parsekante(t.links) + k.dLinks * d);
    if (k.dRechts) t.rechts = makekantelaenge(parsekante(t.rechts) + k.dRechts * d);
}

} // namespace gerfa
