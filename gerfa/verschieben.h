#pragma once
// The step selector and the 32 move buttons of the world-file editor: every
// button moves edges of the frame by the step, or the frame by its own
// height or width to the neighbouring tile.
#include <QByteArray>

namespace gerfa {

// The selector's table: position 0..14 -> value v; v x 100 is the step in
// minutes, v / 0.6 the step in degrees.
constexpr int kStufen = 15;
constexpr int kStartStufe = 8;
double stufenwert(int position);

// The four edge texts of the frame.
struct KantenTexte {
    QByteArray oben;   // top latitude
    QByteArray links;  // left longitude
    QByteArray unten;  // bottom latitude
    QByteArray rechts; // right longitude
};

enum class Kachel { Keine, Oben, Unten, Links, Rechts };

// One move button: its name, hint, place (in the picture box, or in the
// window for the tile buttons) and the step multiples for the four edges.
struct Knopf {
    const char* name;
    const char* hinweis;
    int x, y;
    int dOben, dLinks, dUnten, dRechts;
    Kachel kachel = Kachel::Keine;
};

extern const Knopf kKnoepfe[32];

// Applies a button to the texts with step `d` degrees. Only the fields the
// button changes are read and written again. Nothing wraps at 180°: the
// edges stop at what the fields hold (kBreiteGrenze, kLaengeGrenze). The
// edges a button moves on one axis go by one amount (an edge, the frame by a
// step, the frame by its own height or width to the next tile), cut short
// where the limit comes first, so a frame keeps its size. True when a move
// was cut short.
bool bewege(const Knopf& k, KantenTexte& t, double d);

} // namespace gerfa
