#pragma once
// ISO/IEC 8211 record reader. Every record is framed by its leader; every
// field is found through the record's directory (tag, length and position in
// the widths the leader gives) and read through a bounded cursor. The data
// are read in large blocks; a record is a view of the block that holds it
// (the block grows for a larger record, so records of any size are read
// whole) and stays valid until the next record is read. A record whose directory does not fit the record is skipped; a
// leader that cannot be framed ends the reading with a message.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/bytecursor.h"

class QIODevice;

namespace enc {

struct Iso8211Feld {
    char tag[4] = {0, 0, 0, 0};
    int pos = 0; // offset of the field in the record
    int len = 0; // field length including its terminator
};

class Iso8211Satz {
public:
    const QByteArray& daten() const { return daten_; }
    const std::vector<Iso8211Feld>& felder() const { return felder_; }
    char leaderArt() const { return daten_.size() > 6 ? daten_[6] : ' '; }
    // The first field with this four-character tag, nullptr when absent.
    const Iso8211Feld* feld(const char* tag) const;
    // A bounded cursor over the bytes of a field (terminator included).
    platform::ByteCursor cursor(const Iso8211Feld& f) const
    {
        return platform::ByteCursor(daten_.constData() + f.pos, std::size_t(f.len));
    }

private:
    friend class Iso8211Leser;
    QByteArray daten_;
    std::vector<Iso8211Feld> felder_;
};

class Iso8211Leser {
public:
    enum class Ergebnis { Satz, Uebersprungen, Ende, Fehler };

    explicit Iso8211Leser(QIODevice* dev) : dev_(dev) {}

    // Reads the next record. Satz: `satz` holds a record with a valid
    // directory. Uebersprungen: a record was framed but its directory does
    // not fit it (it is passed over). Ende: end of data (a few trailing bytes
    // shorter than a leader end the reading as well). Fehler: the data cannot
    // be framed any more (see meldung()); reading stops.
    Ergebnis naechster(Iso8211Satz& satz);

    qint64 position() const { return pos_; }
    const QString& meldung() const { return meldung_; }
    int uebersprungen() const { return uebersprungen_; }

private:
    bool bis(QByteArray& d, qint64 start, qint64 n);
    void nachladen(qint64 start, qint64 n);
    qint64 verfuegbar() const;
    Ergebnis fehler(const QString& m);

    QIODevice* dev_;
    qint64 pos_ = 0;
    // The data are read in large blocks into this window; a record is a
    // view of it (valid until the next record is read).
    std::vector<char> fenster_;
    qint64 fensterAnfang_ = 0; // data offset of the window's first byte
    qint64 fuellung_ = 0;      // bytes in the window
    QString meldung_;
    int uebersprungen_ = 0;
};

// Parses a decimal field of fixed width (digits with optional leading blanks);
// -1 when it is not a number.
int iso8211Zahl(const char* p, int n);

} // namespace enc
