#pragma once
// AIS decoding and the target table.
//
// "!AIVDM" sentences (reports of other stations) are joined when they come in
// several parts, decoded and kept in the 256-entry table `AisZiele`; "!AIVDO"
// sentences (the own station's reports) become an own-ship fix. The table is
// aged once per wall-clock second by the map window's timer.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "mapview/meldungen.h" // AisDecodiert carries a Meldung
#include "platform/farbe.h"

// A length-prefixed 8-bit text of fixed capacity, as the table records hold it.
template <int N>
struct AisKurztext {
    uint8_t Laenge = 0;
    char Zeichen[N] = {};

    QByteArray text() const { return QByteArray(Zeichen, Laenge); }
    bool leer() const { return Laenge == 0; }
    void setze(const QByteArray& t) { setze(t.constData(), std::size_t(t.size())); }
    void setze(const char* t, std::size_t n)
    {
        Laenge = uint8_t(n < std::size_t(N) ? n : std::size_t(N));
        std::memcpy(Zeichen, t, Laenge);
        std::memset(Zeichen + Laenge, 0, std::size_t(N - Laenge));
    }
    bool operator==(const AisKurztext&) const = default;
    void loesche()
    {
        Laenge = 0;
        std::memset(Zeichen, 0, N);
    }
};

// One target. Positions in 1/10000 minute, speed in 0.1 kn, course in 0.1°.
struct TAisZiel {
    int32_t Mmsi = 0;        // 0 = free entry
    int32_t TimeToLive = 0;  // seconds until the entry is cleared
    int32_t NavStatus = 0;   // 0..15; 24 base station, 29 SAR aircraft, 38/39 class B
    int32_t Rot = 0;         // rate-of-turn byte, unsigned 0..255
    int32_t Sog = 0;         // 0.1 kn
    int32_t Accuracy = 0;
    int32_t Lon = 0;         // 1/10000 minute
    int32_t Lat = 0;         // 1/10000 minute
    int32_t Cog = 0;         // 0.1°, 3600 not available
    int32_t Heading = 0;     // degrees, 511 not available
    int32_t TimeStamp = 0;   // hhmmss
    int32_t Epfd = 0;
    int32_t Imo = 0;
    int32_t ShipType = 0;
    int32_t Dimensions = 0;  // bow 9 | stern 9 | port 6 | starboard 6 bits
    int32_t Eta = 0;         // month 4 | day 5 | hour 5 | minute 6 bits
    int32_t Draught = 0;     // 0.1 m
    int32_t Altitude = 0;    // m (SAR aircraft)
    AisKurztext<7> CallSign;
    AisKurztext<23> ShipName;
    AisKurztext<23> Destination;

    bool operator==(const TAisZiel&) const = default;
};

// Per-target colour of the name flags on the map.
struct TAisFarbe {
    int32_t Mmsi = 0;
    platform::TColor Farbe = platform::clWhite;
};

constexpr int AisZielAnzahl = 256;
// Lifetimes in seconds.
constexpr int32_t AisLebensdauer = 600;        // class A and B
constexpr int32_t AisLebensdauerLang = 3600;   // base stations, status 2
constexpr int32_t AisLebensdauerSar = 900;     // SAR aircraft

// The AIS state shared by the decoder, the AIS window and the map.
struct TAisZustand {
    std::array<TAisZiel, AisZielAnzahl> AisZiele{};
    std::array<TAisFarbe, AisZielAnzahl> AisFarben{};
    int32_t AisAuswahl = -1;      // entry shown in the AIS window, -1 none
    int32_t AisAuswahlMmsi = -1;  // its MMSI, -1 none
    bool AisAuswahlNeu = false;   // a new position report of the selection arrived
    bool AisFolgen = false;       // keep the map centred on the selection
    uint8_t AisNamenfahnen = 0;   // name flags instead of labels on the map
    std::string AisMmsiText;      // decimal MMSI of the target last listed
};

// The one AIS state of the program.
extern TAisZustand Ais;

// The AIS branch of the sentence parser: a line beginning with "!" whose
// checksum has passed.
void parseais(QByteArrayView line);
// The ageing pass, once per wall-clock second.
void aisaltern();

// Payload character to its 6-bit value (0 outside the armouring ranges).
int aiswert(char c);
// 6-bit value to the text character (letters in lower case).
char aiszeichen(int v);
// Tidies a decoded name: capitals at word starts, trailing blanks cut.
QByteArray aisname(const QByteArray& name);
// The same into `aus`; gives the length (at most 20).
int aisname(std::string_view name, char (&aus)[23]);
// Ship-and-cargo type code to its words; with `details` the detail word too.
QByteArray getschifftyp(int code, bool details);

namespace ais {

// What one decoded message was, for observers (log tool, tests).
struct Meldung {
    int typ = 0;           // message type
    int teil = -1;         // part number of a type 24
    int32_t mmsi = 0;
    bool eigen = false;    // from "!AIVDO"
    int slot = -1;         // table entry written, -1 none
    bool fix = false;      // "!AIVDO": an own-ship fix was taken
};

// After every message that was decoded (whatever it changed) the decoder
// announces it (mapview::Meldung::AisDecodiert); when ageing clears the
// entry that the AIS window shows, it announces AisAuswahlAbgelaufen.

// Empties the target table and the multi-part buffers (colours stay).
void leereTabelle();
// Forgets any partly received multi-part message.
void vergissTeile();
// Index of the live entry with this MMSI, -1 when there is none.
int findeZiel(int32_t mmsi);

// Position of an entry in degrees.
inline double breite(const TAisZiel& z) { return z.Lat / 600000.0; }
inline double laenge(const TAisZiel& z) { return z.Lon / 600000.0; }
// False for the "not available" values 91° and 181° (and anything beyond).
inline bool positionBekannt(const TAisZiel& z)
{
    return z.Lat >= -54000000 && z.Lat <= 54000000 && z.Lon >= -108000000 && z.Lon <= 108000000;
}

// One line of text describing an entry (MMSI, type, status, position ...), for
// the log tool.
std::string beschreibe(const TAisZiel& z);

} // namespace ais
