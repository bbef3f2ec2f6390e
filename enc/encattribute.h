#pragma once
// Attribute values of one feature and the value encoders that turn them into
// the compact numbers of the object record.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <utility>

#include "enc/encsaetze.h"

namespace enc {

// The attribute slots of the feature being converted: texts of at most 127
// characters addressed by attribute code, and the unbounded long texts.
class EncAttributSatz {
public:
    // Empties the slots filled since the last call (only those: a feature
    // fills a handful of its several hundred slots).
    void leeren();
    // The slot of a code, nullptr when the code has none (long-text codes
    // and codes outside the slot ranges).
    QByteArray* slot(int code) { return markiert(index(code)); }
    const QByteArray& s(int code) const
    {
        const int i = index(code);
        return i < 0 ? leer_ : werte_[std::size_t(i)];
    }
    QByteArray* lang(int code) { return markiert(langindex(code)); }
    const QByteArray& l(int code) const
    {
        const int i = langindex(code);
        return i < 0 ? leer_ : werte_[std::size_t(i)];
    }

    int32_t massstab = EncImmer; // scale limit of the feature

    // One row of slots: 0..229, 301..305, 20480..20729, 22480..22499, then
    // the eight long texts.
    static constexpr int National = 230, Zusatz = 235, Meta = 485, Lang = 505, Anzahl = 513;
    // The places in that row of the slots filled since leeren(), in row
    // order (some may hold an empty text); their number.
    int gefuellt(std::array<uint16_t, Anzahl>& aus) const;
    const QByteArray& anStelle(int i) const { return werte_[std::size_t(i)]; }

private:
    static int index(int code)
    {
        if (code >= 0 && code <= 229) return code;
        if (code >= 301 && code <= 305) return National + code - 301;
        if (code >= 20480 && code <= 20729) return Zusatz + code - 20480;
        if (code >= 22480 && code <= 22499) return Meta + code - 22480;
        return -1;
    }
    static int langindex(int code)
    {
        switch (code) {
        case 102: return Lang;
        case 300: return Lang + 1;
        case 159: return Lang + 2;
        case 160: return Lang + 3;
        case 162: return Lang + 4;
        case 165: return Lang + 5;
        case 166: return Lang + 6;
        case 167: return Lang + 7;
        default: return -1;
        }
    }
    QByteArray* markiert(int i)
    {
        if (i < 0) return nullptr;
        if (!belegt_[std::size_t(i)]) {
            belegt_[std::size_t(i)] = true;
            gefuellt_[std::size_t(anzahlGefuellt_++)] = uint16_t(i);
        }
        return &werte_[std::size_t(i)];
    }

    static const QByteArray leer_;
    std::array<QByteArray, Anzahl> werte_;
    std::array<bool, Anzahl> belegt_{};
    std::array<uint16_t, Anzahl> gefuellt_{};
    int anzahlGefuellt_ = 0;
};

// Number readers of the encoders.
int64_t fuehrendeZahl(const QByteArray& t);          // leading [+-]digits, 0 when none
bool reelleZahl(const QByteArray& t, double* x);      // the whole text one decimal number

} // namespace enc

// The value encoders (each reads the first 15 characters of its text;
// encattrliste up to 127).
uint8_t encattrbyte(const QByteArray& t);
uint8_t encattrbyte2(const QByteArray& t);
uint16_t encattrint(const QByteArray& t);
uint8_t encattrpaar(const QByteArray& a, const QByteArray& b);
uint16_t encattrkanal(const QByteArray& t);
uint8_t encattrstrom(const QByteArray& t);
uint8_t encattrfarbe(const QByteArray& t);
uint16_t encattrwort10(const QByteArray& t);
uint16_t encattrwinkel(const QByteArray& t);
int32_t encattrganz(const QByteArray& t);
int32_t encattrzehntel(const QByteArray& t);
int32_t encattrdrei(const QByteArray& x1, const QByteArray& x2, const QByteArray& x3);
int32_t encattrliste(const QByteArray& t);

namespace enc {

// Builds the object record of an object of `klasse`; returns it with its
// display category (1..3; 0 or -1: not stored). `name` only tells whether the
// object is named. In a letter-purpose cell every category above 1 becomes 1.
std::pair<TEncPunktSatz, int> objektsatz(int klasse, int primitiv, int32_t satzId, const QByteArray& name,
                                         const EncAttributSatz& at, bool buchstabenzweck);

// The light record of a light object.
TEncPunktSatz lichtsatz(const EncAttributSatz& at);

// The seabed words of a seabed area (NATSUR list), at most 27 characters.
QByteArray meeresboden(const EncAttributSatz& at);

// Appends the group of one object (text records, then the object record) to
// the point stream: light record when given, name piece, second text, slot
// records with continuations, long texts, object record.
void schreibeGruppe(QByteArray& strom, const TEncPunktSatz& objekt, const QByteArray& name,
                    const QByteArray& zweittext, const EncAttributSatz& at, const TEncPunktSatz* licht);

} // namespace enc
