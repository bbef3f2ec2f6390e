#pragma once
// The working record of the OSM converter: the state of the node, way or
// relation being converted. The tag classifier writes the first group while
// the element's tags are read; the converter reads it at the element's end
// and owns the second group.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace osm {

struct TOsmNebenkategorie {
    QByteArray Text; // at most 127
    int32_t Subtyp = 0;
    int32_t Kategorie = 0;
};

struct TOsmObjektZustand {
    // --- set by the tag classifier; cleared when an element begins ---
    int32_t Kategorie = 0;
    int32_t Subtyp = 0;
    std::array<TOsmNebenkategorie, 5> Nebenkategorie; // slots 1..4 (0 unused)
    QByteArray Name;        // at most 127
    QByteArray Zusatztext;  // at most 127
    QByteArray Ref;         // at most 31
    QByteArray Ersatzname;  // at most 127
    bool Gebaeude = false;
    bool FlaecheJa = false;
    bool Tunnel = false;
    bool Bruecke = false;
    int32_t Ebene = 0;
    bool Multipolygon = false;
    int32_t Flaggencode = 0;
    int32_t Religionscode = 0;
    int32_t Subtypzuschlag = 0;
    int32_t Spannung = 0;

    // --- owned by the converter ---
    int32_t Satz = 0;
    int32_t Zeichenebene = 7;
    bool IstFlaeche = false;
    bool PunktImSchwerpunkt = false;
    bool PunktAmAnfang = false;
    int32_t Rollenzuschlag = 0;
    int64_t Punktzahl = 0;
    int64_t SummeBreite = 0;
    int64_t SummeLaenge = 0;
    int32_t ErsterPunkt[2] = {0, 0};   // latitude, longitude
    int32_t ZweiterPunkt[2] = {0, 0};
    int32_t Breite = 0;
    int32_t Laenge = 0;
    int64_t WegId = 0;
    int64_t ErsterKnoten = 0;
    int64_t LetzterKnoten = 0;
    bool HatKnoten = false;  // the way had a node reference (first/last are set)
    QByteArray Datum;        // ten characters of a timestamp, empty when none
    int32_t MasstabMin = 1000000;
    int32_t MasstabMax = 10;
    int32_t MinBreite = 900000000;
    int32_t MaxBreite = -900000000;
    int32_t MinLaenge = 1800000000;
    int32_t MaxLaenge = -1800000000;
    bool GrenzenGesehen = false;
    std::array<uint8_t, 160> Filter{};

    // Clears the classifier's group (the start of every node with child
    // lines, every way and every relation).
    // The texts keep their memory for the next element.
    void loescheKlassifizierung()
    {
        Kategorie = 0;
        Subtyp = 0;
        for (TOsmNebenkategorie& n : Nebenkategorie) {
            n.Text.resize(0);
            n.Subtyp = 0;
            n.Kategorie = 0;
        }
        Name.resize(0);
        Zusatztext.resize(0);
        Ref.resize(0);
        Ersatzname.resize(0);
        Gebaeude = FlaecheJa = Tunnel = Bruecke = false;
        Ebene = 0;
        Multipolygon = false;
        Flaggencode = 0;
        Religionscode = 0;
        Subtypzuschlag = 0;
        Spannung = 0;
    }
};

} // namespace osm
