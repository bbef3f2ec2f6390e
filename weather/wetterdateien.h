#pragma once
// The weather report files that the download program writes into
// `Wetterordner`: index files of 8-byte positions, each parallel to a report
// file of fixed-size text records (record i of one belongs to record i of
// the other; no header), and the helpers that read them. Every read is
// bounded: a record that the file does not hold in full is not read.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <cstdint>

namespace platform { class ByteCursor; }

constexpr int WetterIndexSatzGroesse = 8;
constexpr int MetarSatzGroesse = 128;
constexpr int SynopSatzGroesse = 160;
constexpr int TafSatzGroesse = 1024;

// Position of one report, little-endian int32 millionths of a degree.
struct TWetterIndexSatz {
    int32_t Breite = 0; // north positive
    int32_t Laenge = 0; // east positive
    bool operator==(const TWetterIndexSatz&) const = default;
    double breiteGrad() const { return Breite / 1000000.0; }
    double laengeGrad() const { return Laenge / 1000000.0; }
};

// Report records: 8-bit text from the first byte, ended by "=", filled up
// with zero bytes; a zero byte ends the text.
struct TMetarSatz { char Text[MetarSatzGroesse] = {}; };
struct TSynopSatz { char Text[SynopSatzGroesse] = {}; };
struct TTafSatz { char Text[TafSatzGroesse] = {}; };
static_assert(sizeof(TWetterIndexSatz) == WetterIndexSatzGroesse);
static_assert(sizeof(TMetarSatz) == MetarSatzGroesse);
static_assert(sizeof(TSynopSatz) == SynopSatzGroesse);
static_assert(sizeof(TTafSatz) == TafSatzGroesse);

namespace weather {

// The 8 bytes of an index record, and back.
QByteArray indexSatzBytes(const TWetterIndexSatz& s);
TWetterIndexSatz leseIndexSatz(platform::ByteCursor& c);

// A report text as a record of `groesse` bytes (cut, zero-filled).
QByteArray berichtSatz(const QByteArray& text, int groesse);

// Full names in `Wetterordner`.
QString wetterdatei(const QString& name);
// "Synop_" + yyyymmddhhmm + endung (".idx" / ".wet") for the weather time.
QString synopDateiname(int32_t datum, int32_t zeit, const char* endung);

// Record i of `groesse` bytes of an open file; false (and `satz` untouched)
// when the file does not hold the whole record.
bool leseSatzAn(QIODevice& f, int64_t i, int groesse, QByteArray& satz);
bool leseIndexSatzAn(QIODevice& f, int64_t i, TWetterIndexSatz& s);
// The next index record of a file read from its start; false at its end,
// also when fewer than 8 bytes are left.
bool leseNaechstenIndexSatz(QIODevice& f, TWetterIndexSatz& s);

// The text of a record: up to its first zero byte, at most `max` bytes.
QByteArray berichtText(const QByteArray& satz, int max);
// Cut after the first "=" (the whole text when it has none).
QByteArray bisGleichheitszeichen(const QByteArray& text);
// The METAR text the layer draws: the first 127 characters (up to a zero
// byte) up to and including the first "="; empty when there is none.
QByteArray metarText(const QByteArray& satz);
// The hover text of a SYNOP station: sections 0 to 2 closed by "=" (the
// report up to the blank before " 333 ", that blank replaced by "="), else
// the report up to and including its first "="; empty with neither.
QByteArray synopHinweis(const QByteArray& satz);

// "Metar.wet" is drawn only when it exists and was written within the last
// hour before `jetzt` (its last-write time, following links).
bool metarAktuell(const QString& pfad, const QDateTime& jetzt = QDateTime::currentDateTime());

} // namespace weather
