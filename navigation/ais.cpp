#include "navigation/ais.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <numbers>

#include "mapview/schiffzustand.h"
#include "platform/lagepruefung.h"

TAisZustand Ais;

namespace ais {


namespace {

// ---------------------------------------------------------------------------
// Message layouts: which fields each message type carries, at which bit offset
// (counted from 0 at the first bit of the message) and with which width.

enum Feld : uint8_t {
    fStatus, fRot, fSog, fGenau, fLon, fLat, fCog, fHeading, fSekunde,
    fJahr, fMonat, fTag, fStunde, fMinute, fImo, fTyp, fMasse, fEta, fTiefgang,
    fHoehe, fEpfd, fTeil,
    fRufzeichen, fName, fZiel, // texts
    FeldAnzahl
};
constexpr int ErsterText = fRufzeichen;

enum class Art : uint8_t { Zahl, Vorzeichen, Text };

struct Feldangabe {
    Feld feld;
    uint16_t bit;
    uint8_t breite;
    Art art = Art::Zahl;
};

struct Layout {
    int typ;
    int teil;            // part number of message 24, -1 for the others
    int mindestbits;     // a shorter message is dropped
    const Feldangabe* felder;
    int anzahl;
};

constexpr Feldangabe klasseA[] = {
    {fStatus, 38, 4}, {fRot, 42, 8}, {fSog, 50, 10}, {fGenau, 60, 1},
    {fLon, 61, 28, Art::Vorzeichen}, {fLat, 89, 27, Art::Vorzeichen},
    {fCog, 116, 12}, {fHeading, 128, 9}, {fSekunde, 137, 6},
};
constexpr Feldangabe basis[] = {
    {fJahr, 38, 14}, {fMonat, 52, 4}, {fTag, 56, 5}, {fStunde, 61, 5},
    {fMinute, 66, 6}, {fSekunde, 72, 6}, {fGenau, 78, 1},
    {fLon, 79, 28, Art::Vorzeichen}, {fLat, 107, 27, Art::Vorzeichen},
};
constexpr Feldangabe statisch[] = {
    {fImo, 40, 30}, {fRufzeichen, 70, 42, Art::Text}, {fName, 112, 120, Art::Text},
    {fTyp, 232, 8}, {fMasse, 240, 30}, {fEta, 274, 20}, {fTiefgang, 294, 8},
    {fZiel, 302, 120, Art::Text},
};
constexpr Feldangabe sar[] = {
    {fHoehe, 38, 12}, {fSog, 50, 10}, {fGenau, 60, 1},
    {fLon, 61, 28, Art::Vorzeichen}, {fLat, 89, 27, Art::Vorzeichen},
    {fCog, 116, 12}, {fSekunde, 128, 6},
};
constexpr Feldangabe klasseB[] = {
    {fSog, 46, 10}, {fGenau, 56, 1},
    {fLon, 57, 28, Art::Vorzeichen}, {fLat, 85, 27, Art::Vorzeichen},
    {fCog, 112, 12}, {fHeading, 124, 9}, {fSekunde, 133, 6},
};
constexpr Feldangabe klasseBErweitert[] = {
    {fSog, 46, 10}, {fGenau, 56, 1},
    {fLon, 57, 28, Art::Vorzeichen}, {fLat, 85, 27, Art::Vorzeichen},
    {fCog, 112, 12}, {fHeading, 124, 9}, {fSekunde, 133, 6},
    {fName, 143, 120, Art::Text}, {fTyp, 263, 8}, {fMasse, 271, 30}, {fEpfd, 301, 4},
};
constexpr Feldangabe statischBTeilA[] = {
    {fTeil, 38, 2}, {fName, 40, 120, Art::Text},
};
constexpr Feldangabe statischBTeilB[] = {
    {fTeil, 38, 2}, {fTyp, 40, 8}, {fRufzeichen, 90, 42, Art::Text}, {fMasse, 132, 30},
};

template <std::size_t N>
constexpr int ende(const Feldangabe (&f)[N])
{
    int e = 0;
    for (const auto& a : f) e = std::max(e, a.bit + a.breite);
    return e;
}

template <std::size_t N>
constexpr Layout layout(int typ, int teil, const Feldangabe (&felder)[N], int minimum)
{
    return Layout{typ, teil, minimum, felder, int(N)};
}

// Message 5 is 424 bits; some stations send 420 (without the last spare
// bits), whose destination then ends in a blank: accepted.
const Layout layouts[] = {
    layout(1, -1, klasseA, ende(klasseA)),
    layout(2, -1, klasseA, ende(klasseA)),
    layout(3, -1, klasseA, ende(klasseA)),
    layout(4, -1, basis, ende(basis)),
    layout(5, -1, statisch, 420),
    layout(9, -1, sar, ende(sar)),
    layout(18, -1, klasseB, ende(klasseB)),
    layout(19, -1, klasseBErweitert, ende(klasseBErweitert)),
    layout(24, 0, statischBTeilA, ende(statischBTeilA)),
    layout(24, 1, statischBTeilB, ende(statischBTeilB)),
};

// Every field ends before this bit (the de-armoured message keeps zero bytes
// that far).
constexpr int FelderEnde = 432;
static_assert(ende(klasseA) <= FelderEnde && ende(basis) <= FelderEnde && ende(statisch) <= FelderEnde
              && ende(sar) <= FelderEnde && ende(klasseB) <= FelderEnde && ende(klasseBErweitert) <= FelderEnde
              && ende(statischBTeilA) <= FelderEnde && ende(statischBTeilB) <= FelderEnde);

const Layout* findeLayout(int typ, int teil)
{
    for (const auto& l : layouts)
        if (l.typ == typ && (l.teil < 0 || l.teil == teil)) return &l;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The de-armoured message: 6-bit values, read most significant bit first;
// bits beyond the end read as 0.

constexpr int MaxNutzlast = 255;

// The 6-bit value of every payload character (0 outside the armouring ranges).
constexpr std::array<uint8_t, 256> sechsBit = [] {
    std::array<uint8_t, 256> t{};
    for (int k = 48; k <= 87; ++k) t[std::size_t(k)] = uint8_t(k - 48);
    for (int k = 96; k <= 119; ++k) t[std::size_t(k)] = uint8_t(k - 56);
    return t;
}();

// The message as packed bytes (four characters give three bytes), followed
// by zero bytes: a field is one 64-bit read and two shifts.
class Bits {
public:
    explicit Bits(const char* p, int n) : n_(n)
    {
        const auto w = [p](int i) { return uint32_t(sechsBit[uint8_t(p[i])]); };
        int k = 0, i = 0;
        for (; i + 4 <= n; i += 4) {
            const uint32_t v = w(i) << 18 | w(i + 1) << 12 | w(i + 2) << 6 | w(i + 3);
            b_[k++] = uint8_t(v >> 16);
            b_[k++] = uint8_t(v >> 8);
            b_[k++] = uint8_t(v);
        }
        if (i < n) {
            uint32_t v = 0;
            for (int j = 0; j < 4; ++j) v = v << 6 | (i + j < n ? w(i + j) : 0);
            b_[k++] = uint8_t(v >> 16);
            b_[k++] = uint8_t(v >> 8);
            b_[k++] = uint8_t(v);
        }
        // Zero bytes after the message, as far as any field can be read (a
        // read takes 8 bytes).
        const int bis = std::max(k + 8, LeseEnde);
        std::memset(b_ + k, 0, std::size_t(bis - k));
    }
    int laenge() const { return n_ * 6; }
    // `breite` (1 .. 32) bits from `bit` on.
    uint32_t lese(int bit, int breite) const
    {
        const uint8_t* q = b_ + (bit >> 3);
        uint64_t v = 0;
        for (int j = 0; j < 8; ++j) v = v << 8 | q[j];
        return uint32_t((v << (bit & 7)) >> (64 - breite));
    }
    int32_t leseVorzeichen(int bit, int breite) const
    {
        const uint32_t u = lese(bit, breite);
        const uint32_t vorzeichen = 1u << (breite - 1);
        return int32_t(u ^ vorzeichen) - int32_t(vorzeichen);
    }

private:
    static constexpr int LeseEnde = FelderEnde / 8 + 8;
    // Room for the longest payload and one read past its end.
    uint8_t b_[(MaxNutzlast * 6 + 7) / 8 + 8 + 2];
    int n_;
};

struct Werte {
    int typ = 0;
    int32_t mmsi = 0;
    int32_t z[FeldAnzahl] = {};
    // The texts (at most 20 characters each) and their lengths.
    char text[FeldAnzahl - ErsterText][20] = {};
    int textLaenge[FeldAnzahl - ErsterText] = {};

    int32_t operator[](Feld f) const { return z[f]; }
    std::string_view t(Feld f) const
    {
        return std::string_view(text[f - ErsterText], std::size_t(textLaenge[f - ErsterText]));
    }
};

void leseFelder(const Bits& b, const Layout& l, Werte& w)
{
    for (int i = 0; i < l.anzahl; ++i) {
        const Feldangabe& f = l.felder[i];
        switch (f.art) {
        case Art::Zahl: w.z[f.feld] = int32_t(b.lese(f.bit, f.breite)); break;
        case Art::Vorzeichen: w.z[f.feld] = b.leseVorzeichen(f.bit, f.breite); break;
        case Art::Text: {
            // "@" (0) is padding: the text ends at the first one, and the
            // blanks before the end are trimmed.
            char* t = w.text[f.feld - ErsterText];
            const int n = std::min(f.breite / 6, 20);
            int laenge = 0;
            for (int k = 0; k < n; ++k) {
                const int v = int(b.lese(f.bit + 6 * k, 6));
                if (v == 0) break;
                t[laenge++] = aiszeichen(v);
            }
            while (laenge > 0 && t[laenge - 1] == ' ') --laenge;
            w.textLaenge[f.feld - ErsterText] = laenge;
            break;
        }
        }
    }
}

// ---------------------------------------------------------------------------
// The table.

// Where each MMSI was found last: a hint checked against the table before
// use, so it can never give an entry that holds another target. It saves
// walking all 256 entries for every report of a known target. (An MMSI gets
// a second entry only through slot(), which takes a free entry only when the
// MMSI has none, so the entry found is the lowest-numbered match.)
struct Hinweis {
    int32_t mmsi = 0;
    int32_t eintrag = 0;
};
std::array<Hinweis, 1024> hinweise{};

Hinweis& hinweis(int32_t mmsi) { return hinweise[(uint32_t(mmsi) * 2654435761u) >> 22]; }

// The entry for an MMSI: the lowest-numbered match, else the lowest-numbered
// free entry, else -1 (the report is dropped; entries are never displaced).
int slot(int32_t mmsi)
{
    Hinweis& h = hinweis(mmsi);
    if (mmsi != 0 && h.mmsi == mmsi && Ais.AisZiele[std::size_t(h.eintrag)].Mmsi == mmsi) return h.eintrag;
    int treffer = -1, frei = -1;
    for (int i = AisZielAnzahl - 1; i >= 0; --i) {
        const int32_t m = Ais.AisZiele[i].Mmsi;
        if (m == mmsi) treffer = i;
        else if (m == 0) frei = i;
    }
    const int eintrag = treffer >= 0 ? treffer : frei;
    if (eintrag >= 0 && mmsi != 0) h = {mmsi, eintrag};
    return eintrag;
}

int32_t zeitstempel(int32_t sekunde)
{
    return Schiff.GpsStunde * 10000 + Schiff.GpsMinute * 100 + sekunde;
}

void merkeAuswahl(int32_t mmsi)
{
    if (mmsi == Ais.AisAuswahlMmsi) Ais.AisAuswahlNeu = true;
}

template <int N>
void setze(AisKurztext<N>& ziel, std::string_view t)
{
    ziel.setze(t.data(), t.size());
}

template <int N>
void setzeName(AisKurztext<N>& ziel, std::string_view name)
{
    char aus[23];
    ziel.setze(aus, std::size_t(aisname(name, aus)));
}

int klasseAPosition(const Werte& w)
{
    int32_t sog = w[fSog], cog = w[fCog], status = w[fStatus];
    if (sog > 900) sog = 0;
    if (status == 1 || status == 5 || status == 6) {
        if (sog > 30) status = 15;
        else sog = 0;
    }
    if (sog < 5) { sog = 0; cog = 0; }
    const int i = slot(w.mmsi);
    if (i < 0) return -1;
    TAisZiel& z = Ais.AisZiele[i];
    z.Mmsi = w.mmsi;
    z.NavStatus = status;
    z.Rot = w[fRot];
    z.Sog = sog;
    z.Accuracy = w[fGenau];
    z.Lon = w[fLon];
    z.Lat = w[fLat];
    z.Cog = cog;
    z.Heading = w[fHeading];
    z.TimeStamp = zeitstempel(w[fSekunde]);
    z.Altitude = 0;
    z.TimeToLive = status == 2 ? AisLebensdauerLang : AisLebensdauer;
    merkeAuswahl(w.mmsi);
    return i;
}

bool gueltigeUhrzeit(const Werte& w)
{
    return w[fJahr] > 2000 && w[fMonat] >= 1 && w[fMonat] <= 12 && w[fTag] >= 1 && w[fTag] <= 31
        && w[fStunde] < 24 && w[fMinute] < 60 && w[fSekunde] < 60;
}

int basisstation(const Werte& w)
{
    // The fields 24, 60 and 60 mean "not available": such a report leaves the
    // receiver's clock alone rather than setting it to an impossible time.
    if (gueltigeUhrzeit(w)) {
        Schiff.GpsJahr = int16_t(w[fJahr]);
        Schiff.GpsMonat = int16_t(w[fMonat]);
        Schiff.GpsTag = int16_t(w[fTag]);
        Schiff.GpsStunde = int16_t(w[fStunde]);
        Schiff.GpsMinute = int16_t(w[fMinute]);
        Schiff.GpsSekunde = int16_t(w[fSekunde]);
    }
    const int i = slot(w.mmsi);
    if (i < 0) return -1;
    TAisZiel& z = Ais.AisZiele[i];
    z.Mmsi = w.mmsi;
    z.NavStatus = 24;
    z.Rot = 0;
    z.Sog = 0;
    z.Accuracy = w[fGenau];
    z.Lon = w[fLon];
    z.Lat = w[fLat];
    z.Cog = 3600;
    z.Heading = 511;
    z.TimeStamp = 0;
    z.Altitude = 0;
    z.TimeToLive = AisLebensdauerLang;
    return i;
}

int statischeDaten(const Werte& w)
{
    int erstes = -1;
    for (int i = 0; i < AisZielAnzahl; ++i) {
        TAisZiel& z = Ais.AisZiele[i];
        if (z.Mmsi != w.mmsi) continue;
        if (erstes < 0) erstes = i;
        z.Imo = w[fImo];
        setze(z.CallSign, w.t(fRufzeichen));
        setzeName(z.ShipName, w.t(fName));
        z.ShipType = w[fTyp];
        z.Dimensions = w[fMasse];
        z.Eta = w[fEta];
        z.Draught = w[fTiefgang];
        setze(z.Destination, w.t(fZiel));
    }
    return erstes;
}

int sarFlugzeug(const Werte& w)
{
    const int i = slot(w.mmsi);
    if (i < 0) return -1;
    TAisZiel& z = Ais.AisZiele[i];
    z.Mmsi = w.mmsi;
    z.NavStatus = 29;
    z.Rot = 0;
    z.Sog = w[fSog] * 10;
    z.Accuracy = w[fGenau];
    z.Lon = w[fLon];
    z.Lat = w[fLat];
    z.Cog = w[fCog];
    z.Heading = 511;
    z.TimeStamp = zeitstempel(w[fSekunde]);
    z.Altitude = w[fHoehe];
    z.TimeToLive = AisLebensdauerSar;
    merkeAuswahl(w.mmsi);
    return i;
}

int klasseBPosition(const Werte& w)
{
    int32_t cog = w[fCog];
    if (w[fSog] < 5) cog = 0;
    const int i = slot(w.mmsi);
    if (i < 0) return -1;
    TAisZiel& z = Ais.AisZiele[i];
    z.Mmsi = w.mmsi;
    z.NavStatus = w.typ + 20;
    z.Rot = 0;
    z.Sog = w[fSog];
    z.Accuracy = w[fGenau];
    z.Lon = w[fLon];
    z.Lat = w[fLat];
    z.Cog = cog;
    z.Heading = w[fHeading];
    z.TimeStamp = zeitstempel(w[fSekunde]);
    z.Imo = 0;
    z.Eta = 0;
    z.Draught = 0;
    z.Destination.loesche();
    if (w.typ == 19) {
        setzeName(z.ShipName, w.t(fName));
        z.ShipType = w[fTyp];
        z.Dimensions = w[fMasse];
        z.Epfd = w[fEpfd];
    }
    z.TimeToLive = AisLebensdauer;
    merkeAuswahl(w.mmsi);
    return i;
}

int statischeDatenB(const Werte& w)
{
    int erstes = -1;
    for (int i = 0; i < AisZielAnzahl; ++i) {
        TAisZiel& z = Ais.AisZiele[i];
        if (z.Mmsi != w.mmsi) continue;
        if (erstes < 0) erstes = i;
        if (w[fTeil] == 0) {
            setzeName(z.ShipName, w.t(fName));
        } else {
            z.ShipType = w[fTyp];
            setze(z.CallSign, w.t(fRufzeichen));
            z.Dimensions = w[fMasse];
        }
    }
    return erstes;
}

// An own-ship report: a fix when the position is available.
bool eigenePosition(const Werte& w)
{
    int32_t sog = w[fSog], cog = w[fCog];
    if (sog > 900) sog = 0;
    if (sog < 5) { sog = 0; cog = 0; }
    // 91° and 181° say "not available"; no value beyond the globe is a fix
    const double lat = w[fLat] / 600000.0, lon = w[fLon] / 600000.0;
    if (w[fLat] >= 54000000 || w[fLon] >= 108000000 || !platform::lageMoeglich(lat, lon)) return false;
    if (!platform::kursMoeglich(cog / 10.0)) cog = 0;
    Schiff.Hochwertsh = lat;
    Schiff.Rechtswertsh = lon;
    Schiff.SchiffKurs = cog / 10.0 * std::numbers::pi / 180.0;
    Schiff.SchiffGeschw = w.typ == 9 ? double(sog) : sog / 10.0;
    // The GPS clock stays as the receiver's sentences set it: the report's
    // second alone, without its minute, would turn the clock back or forward.
    Schiff.PositionFrische = 100;
    Schiff.NeuePosition = true;
    return true;
}

// Decodes one complete message and applies it.
void dekodiere(const char* nutzlast, int laenge, bool eigen)
{
    if (laenge > MaxNutzlast) laenge = MaxNutzlast;
    const Bits b(nutzlast, laenge);
    if (b.laenge() < 38) return;
    Werte w;
    w.typ = int(b.lese(0, 6));
    w.mmsi = int32_t(b.lese(8, 30));
    if (eigen) {
        // Own reports: position reports only; 19 carries 18's position fields.
        if (!(w.typ <= 3 && w.typ >= 1) && w.typ != 9 && w.typ != 18 && w.typ != 19) return;
    }
    const int teil = w.typ == 24 ? int(b.lese(38, 2)) : -1;
    const Layout* l = findeLayout(eigen && w.typ == 19 ? 18 : w.typ, teil);
    if (!l || b.laenge() < l->mindestbits) return;
    leseFelder(b, *l, w);

    Meldung m;
    m.typ = w.typ;
    m.teil = teil;
    m.mmsi = w.mmsi;
    m.eigen = eigen;
    if (eigen) {
        m.fix = eigenePosition(w);
    } else {
        switch (w.typ) {
        case 1: case 2: case 3: m.slot = klasseAPosition(w); break;
        case 4: m.slot = basisstation(w); break;
        case 5: m.slot = statischeDaten(w); break;
        case 9: m.slot = sarFlugzeug(w); break;
        case 18: case 19: m.slot = klasseBPosition(w); break;
        case 24: m.slot = statischeDatenB(w); break;
        default: return;
        }
    }
    mapview::melde<mapview::Meldung::AisDecodiert>(m);
}

// ---------------------------------------------------------------------------
// Multi-part messages: the parts of one sequence (same sequence identifier and
// channel, same part count) are joined when they arrive complete and in order.
// A part that does not continue a sequence is dropped with that sequence.

struct Teilfolge {
    bool aktiv = false;
    std::string schluessel; // sequence identifier and channel
    int anzahl = 0;
    int naechster = 0;
    uint64_t alter = 0;
    std::string nutzlast;
    // Drops the sequence (its buffers stay for the next one).
    void leere()
    {
        aktiv = false;
        schluessel.clear();
        anzahl = naechster = 0;
        alter = 0;
        nutzlast.clear();
    }
};
constexpr int MaxFolgen = 8;
Teilfolge folgen[MaxFolgen];
uint64_t folgenZaehler = 0;

Teilfolge* findeFolge(std::string_view schluessel)
{
    for (auto& f : folgen)
        if (f.aktiv && f.schluessel == schluessel) return &f;
    return nullptr;
}

Teilfolge& neueFolge(std::string_view schluessel)
{
    Teilfolge* f = findeFolge(schluessel);
    if (!f) {
        // A free place, else the oldest sequence gives way.
        f = &folgen[0];
        for (auto& g : folgen) {
            if (!g.aktiv) { f = &g; break; }
            if (g.alter < f->alter) f = &g;
        }
    }
    f->aktiv = true;
    f->schluessel = schluessel;
    f->nutzlast.clear();
    f->alter = ++folgenZaehler;
    return *f;
}

// The field up to the next comma; `pos` moves past the comma.
std::string_view feld(std::string_view s, std::size_t& pos)
{
    if (pos > s.size()) return {};
    const std::size_t k = s.find(',', pos);
    const std::size_t e = k == std::string_view::npos ? s.size() : k;
    std::string_view f = s.substr(pos, e - pos);
    pos = e + 1;
    return f;
}

// A count field read as far as it holds digits.
int zahl(std::string_view f)
{
    int n = 0;
    for (char c : f) {
        if (c < '0' || c > '9' || n > 9999) break;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

void leereTabelle()
{
    Ais.AisZiele.fill(TAisZiel{});
    vergissTeile();
}

void vergissTeile()
{
    for (auto& f : folgen) f = Teilfolge{};
}

int findeZiel(int32_t mmsi)
{
    if (mmsi <= 0) return -1;
    for (int i = 0; i < AisZielAnzahl; ++i)
        if (Ais.AisZiele[i].Mmsi == mmsi) return i;
    return -1;
}

std::string beschreibe(const TAisZiel& z)
{
    const auto zahl = [](long long v) { return std::to_string(v); };
    const auto text = [](const auto& t) { return std::string(t.Zeichen, t.Laenge); };
    std::string s;
    s += "mmsi=" + zahl(z.Mmsi);
    s += " status=" + zahl(z.NavStatus);
    s += " rot=" + zahl(z.Rot);
    s += " sog=" + zahl(z.Sog);
    s += " acc=" + zahl(z.Accuracy);
    s += " lat=" + zahl(z.Lat);
    s += " lon=" + zahl(z.Lon);
    s += " cog=" + zahl(z.Cog);
    s += " hdg=" + zahl(z.Heading);
    s += " ts=" + zahl(z.TimeStamp);
    s += " ttl=" + zahl(z.TimeToLive);
    s += " imo=" + zahl(z.Imo);
    s += " type=" + zahl(z.ShipType);
    s += " dim=" + zahl((uint32_t(z.Dimensions) >> 21) & 0x1FF) + "," + zahl((z.Dimensions >> 12) & 0x1FF)
        + "," + zahl((z.Dimensions >> 6) & 0x3F) + "," + zahl(z.Dimensions & 0x3F);
    s += " eta=" + zahl((z.Eta >> 16) & 0xF) + "-" + zahl((z.Eta >> 11) & 0x1F) + "T"
        + zahl((z.Eta >> 6) & 0x1F) + ":" + zahl(z.Eta & 0x3F);
    s += " draught=" + zahl(z.Draught);
    s += " epfd=" + zahl(z.Epfd);
    s += " alt=" + zahl(z.Altitude);
    s += " call=\"" + text(z.CallSign) + "\"";
    s += " name=\"" + text(z.ShipName) + "\"";
    s += " dest=\"" + text(z.Destination) + "\"";
    return s;
}

} // namespace ais

// ---------------------------------------------------------------------------

int aiswert(char c)
{
    return ais::sechsBit[uint8_t(c)];
}

char aiszeichen(int v)
{
    if (v >= 1 && v <= 26) return char('a' + v - 1);
    if (v >= 27 && v <= 30) return "[\\]^"[v - 27];
    if (v >= 33 && v <= 63) return char(v);
    return ' ';
}

int aisname(std::string_view name, char (&aus)[23])
{
    const int groesse = int(std::min<std::size_t>(name.size(), 23));
    std::memcpy(aus, name.data(), std::size_t(groesse));
    const int n = std::min(groesse, 20);
    for (int i = 0; i < n; ++i) {
        const char c = aus[i];
        if (c >= 'a' && c <= 'z' && (i == 0 || uint8_t(aus[i - 1]) < 'A')) aus[i] = char(c - 'a' + 'A');
    }
    int laenge = 20;
    for (int i = 1; i < n; ++i)
        if (uint8_t(aus[i]) > ' ') laenge = i + 1;
    if (laenge > 20 || (laenge == 20 && n < 20)) laenge = std::min(groesse, 20);
    return std::min(laenge, groesse);
}

void parseais(QByteArrayView line)
{
    using namespace ais;
    const std::string_view s(line.constData(), std::size_t(line.size()));
    std::size_t pos = 0;
    const std::string_view tag = feld(s, pos);
    const bool eigen = tag == "!AIVDO";
    if (!eigen && tag != "!AIVDM") return;
    const int anzahl = zahl(feld(s, pos));
    const int nummer = zahl(feld(s, pos));
    const std::string_view kennung = feld(s, pos);
    const std::string_view kanal = feld(s, pos);
    std::string_view nutzlast = feld(s, pos);
    if (nutzlast.size() > std::size_t(MaxNutzlast)) nutzlast = nutzlast.substr(0, MaxNutzlast);

    if (eigen || anzahl <= 1) {
        if (nummer > 1) return; // a later part of a one-part message: nonsense
        dekodiere(nutzlast.data(), int(nutzlast.size()), eigen);
        return;
    }
    if (nummer < 1 || nummer > anzahl) return;

    std::string schluessel;
    schluessel.reserve(kennung.size() + 1 + kanal.size());
    schluessel.append(kennung).append(1, ',').append(kanal);
    if (nummer == 1) {
        Teilfolge& f = neueFolge(schluessel);
        f.anzahl = anzahl;
        f.naechster = 2;
        f.nutzlast.append(nutzlast);
        return;
    }
    Teilfolge* f = findeFolge(schluessel);
    if (!f) return; // no first part: dropped
    if (f->anzahl != anzahl || f->naechster != nummer) {
        f->leere(); // the sequence is broken: drop all of it
        return;
    }
    f->nutzlast.append(nutzlast);
    if (f->nutzlast.size() > std::size_t(MaxNutzlast)) f->nutzlast.resize(std::size_t(MaxNutzlast));
    if (nummer < anzahl) {
        ++f->naechster;
        return;
    }
    char ganz[MaxNutzlast];
    const int laenge = int(f->nutzlast.size());
    std::memcpy(ganz, f->nutzlast.data(), std::size_t(laenge));
    f->leere();
    dekodiere(ganz, laenge, false);
}

void aisaltern()
{
    for (int i = 0; i < AisZielAnzahl; ++i) {
        TAisZiel& z = Ais.AisZiele[i];
        if (z.Mmsi <= 0 || z.TimeToLive <= 0) continue;
        if (--z.TimeToLive >= 5) continue;
        z.Mmsi = 0;
        z.ShipType = 0;
        z.Imo = 0;
        z.Dimensions = 0;
        z.Epfd = 0;
        z.Eta = 0;
        z.Draught = 0;
        z.ShipName.loesche();
        z.CallSign.loesche();
        z.Destination.loesche();
        if (i == Ais.AisAuswahl) mapview::melde<mapview::Meldung::AisAuswahlAbgelaufen>();
    }
}
