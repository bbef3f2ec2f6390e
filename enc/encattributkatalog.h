#pragma once
#include <QString>
#include <cstdint>

namespace enc {

constexpr int KatalogGroesse = 2322;

// Entry nr of the attribute catalogue (names and value texts); "" when empty.
const char* katalogEintrag(int nr);

// An enumerated attribute: list base, list length, values shown (1, 2 or 4),
// extension base and last extension value (0: none), special texts 601.., 701...
struct AufzaehlAttribut {
    int code, basis, anzahl, werte, erweiterungBasis, erweiterungBis;
    bool sondertexte;
};
extern const AufzaehlAttribut aufzaehlAttribute[];
extern const int aufzaehlAnzahl;

}  // namespace enc

// The line of one AML or ice attribute record (record code c, 481..729): its
// name, " : " and the value decoded by the rule of the code.
QString encamlzeile(int32_t c, const QString& T, int32_t Zahl1, int32_t Zahl2, int32_t Zahl3, int32_t Zahl4);

// The line of one S-57 attribute record (code c = record code - 200).
QString encattributzeile(int32_t c, const QString& T, int32_t Zahl1, int32_t Zahl2, int32_t Zahl3,
                         int32_t Zahl4, QString& bilddatei, QString& textdatei);
