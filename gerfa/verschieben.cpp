/*
 * Holds the selector's step values and the 32 button descriptions, and applies one button to the
 * four edge texts. bewege reads only the edges a button moves. It takes their new values from the
 * step multiples or, for a tile button, from the frame's own height or width. It then shortens the
 * move on each axis so no edge leaves the field limits, and writes the changed edges back as
 * texts.
 */
#include "gerfa/verschieben.h"

#include "gerfa/kantentext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace gerfa {

namespace {
// The values fall from 0.6 to 0.00001; the start position 8 holds 0.001, a step of 0.1 minutes.
constexpr double kWerte[kStufen] = {0.6,   0.3,    0.1,    0.05,    0.02,    0.01,    0.005, 0.002,
                                    0.001, 0.0005, 0.0002, 0.0001, 0.00005, 0.00002, 0.00001};
}

double stufenwert(int position)
{
    // Positions outside 0..14 take the nearest end value instead of reading past the table.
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

bool bewege(const Knopf& k, KantenTexte& t, double d)
{
    // The edges in the order top, left, bottom, right; `neu` is set for the
    // edges the button changes, from the values read at the start.
    QByteArray* feld[4] = {&t.oben, &t.links, &t.unten, &t.rechts};
    const bool breite[4] = {true, false, true, false};
    double alt[4] = {};
    std::optional<double> neu[4];
    // Each value read is kept in alt, so the limit step can tell how far an edge may still go from
    // where it started.
    auto lies = [&](int i) { return alt[i] = parsekante(*feld[i]); };
    switch (k.kachel) {
    case Kachel::Oben: {
        const double n = lies(0), s = lies(2);
        // Tile north: with top 55 and bottom 54 the frame becomes 56 to 55, and the old top
        // becomes the bottom.
        neu[0] = n + (n - s);
        neu[2] = n;
        break;
    }
    case Kachel::Unten: {
        const double n = lies(0), s = lies(2);
        neu[0] = s;
        neu[2] = s - (n - s);
        break;
    }
    case Kachel::Links: {
        const double w = lies(1), e = lies(3);
        // Tile west: with left 10 and right 12 the frame becomes 8 to 10.
        neu[1] = w - (e - w);
        neu[3] = w;
        break;
    }
    case Kachel::Rechts: {
        const double w = lies(1), e = lies(3);
        neu[1] = e;
        neu[3] = e + (e - w);
        break;
    }
    case Kachel::Keine: {
        const int schritte[4] = {k.dOben, k.dLinks, k.dUnten, k.dRechts};
        for (int i = 0; i < 4; ++i)
            if (schritte[i]) neu[i] = lies(i) + schritte[i] * d;
        break;
    }
    }

    // Each axis on its own (a corner moves one edge of each): when an edge
    // would pass the limit, the edges the button moves on that axis go
    // together only as far as the limit lets them (a frame keeps its size).
    bool gekuerzt = false;
    for (const auto& [a, b] : {std::pair{0, 2}, std::pair{1, 3}}) {
        const double grenze = breite[a] ? kBreiteGrenze : kLaengeGrenze;
        auto drin = [grenze](double v) { return std::fabs(v) <= grenze; };
        if ((!neu[a] || drin(*neu[a])) && (!neu[b] || drin(*neu[b]))) continue;
        gekuerzt = true;
        // Every moved edge on one axis moves by the same amount: the table pairs equal multiples,
        // and a tile move shifts both edges by the frame size. So the first edge's move stands for
        // all of them.
        const int erste = neu[a] ? a : b;
        const double weg = *neu[erste] - alt[erste];
        double raum = std::numeric_limits<double>::infinity();
        for (int i : {a, b})
            if (neu[i]) raum = std::min(raum, weg > 0 ? grenze - alt[i] : grenze + alt[i]);
        // The shortened move keeps the wanted sign and is never longer than the wanted move; an
        // edge already at or past the limit makes raum zero or negative, which stops the move.
        const double gekuerzterWeg = std::copysign(std::clamp(raum, 0.0, std::fabs(weg)), weg);
        for (int i : {a, b})
            if (neu[i]) neu[i] = std::clamp(alt[i] + gekuerzterWeg, -grenze, grenze);
    }

    for (int i : {0, 2, 1, 3}) // latitudes first, then longitudes
        if (neu[i]) *feld[i] = breite[i] ? makekantebreite(*neu[i]) : makekantelaenge(*neu[i]);
    return gekuerzt;
}

} // namespace gerfa
