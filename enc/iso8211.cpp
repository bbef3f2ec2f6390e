#include "enc/iso8211.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace enc {

namespace {
constexpr char FT = 0x1E;
constexpr int Leaderlaenge = 24;
// Sanity bound for one record: far above any S-57 record (cells are limited
// to a few megabytes), low enough that a garbled length cannot ask for an
// absurd allocation.
constexpr qint64 Hoechstlaenge = 256LL * 1024 * 1024;
// The block the data are read in.
constexpr qint64 Fenstergroesse = 256 * 1024;
} // namespace

int iso8211Zahl(const char* p, int n)
{
    int i = 0;
    while (i < n && p[i] == ' ') ++i;
    if (i == n) return -1;
    long long v = 0;
    for (; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
        if (v > 2000000000LL) return -1;
    }
    return int(v);
}

const Iso8211Feld* Iso8211Satz::feld(const char* tag) const
{
    for (const Iso8211Feld& f : felder_)
        if (std::memcmp(f.tag, tag, 4) == 0) return &f;
    return nullptr;
}

// Makes d the data's bytes from `start` on, n of them or as many as there
// are; the position then stands behind them. True when all n are there.
bool Iso8211Leser::bis(QByteArray& d, qint64 start, qint64 n)
{
    if (start + n > fensterAnfang_ + fuellung_) nachladen(start, n);
    const qint64 da = std::clamp<qint64>(fensterAnfang_ + fuellung_ - start, 0, n);
    d = QByteArray::fromRawData(fenster_.data() + (start - fensterAnfang_), qsizetype(da));
    pos_ = start + da;
    return da == n;
}

// Drops the window's bytes before `start` (records are read in order) and
// fills it from the device: a block, or the n bytes of a larger record.
void Iso8211Leser::nachladen(qint64 start, qint64 n)
{
    const qint64 vorne = start - fensterAnfang_;
    const qint64 behalten = fuellung_ - vorne;
    const qint64 groesse = std::max<qint64>(Fenstergroesse, n);
    if (qint64(fenster_.size()) < groesse) {
        std::vector<char> neu(std::size_t(groesse), 0);
        if (behalten > 0) std::memcpy(neu.data(), fenster_.data() + vorne, std::size_t(behalten));
        fenster_.swap(neu);
    } else if (behalten > 0 && vorne > 0) {
        std::memmove(fenster_.data(), fenster_.data() + vorne, std::size_t(behalten));
    }
    fensterAnfang_ = start;
    fuellung_ = std::max<qint64>(0, behalten);
    while (fuellung_ < groesse) {
        const qint64 r = dev_->read(fenster_.data() + fuellung_, groesse - fuellung_);
        if (r <= 0) break;
        fuellung_ += r;
    }
}

qint64 Iso8211Leser::verfuegbar() const
{
    return std::max<qint64>(0, fensterAnfang_ + fuellung_ - pos_) + std::max<qint64>(0, dev_->bytesAvailable());
}

Iso8211Leser::Ergebnis Iso8211Leser::fehler(const QString& m)
{
    meldung_ = m;
    return Ergebnis::Fehler;
}

Iso8211Leser::Ergebnis Iso8211Leser::naechster(Iso8211Satz& satz)
{
    satz.felder_.clear();
    QByteArray& d = satz.daten_;
    const qint64 start = pos_;
    {
        bool voll = bis(d, start, Leaderlaenge);
        if (!voll) {
            if (pos_ - start < 5) return Ergebnis::Ende;
            return fehler(QStringLiteral("Datei endet im Satzkopf bei Byte %1").arg(start));
        }
    }
    const char* L = d.constData();
    const int satzlaenge = iso8211Zahl(L, 5);
    const int basis = iso8211Zahl(L + 12, 5);
    const int wLen = L[20] - '0', wPos = L[21] - '0', wTag = L[23] - '0';
    if (satzlaenge < 0)
        return fehler(QString::fromUtf8("Satzlänge ist keine Zahl bei Byte %1").arg(start));
    if (satzlaenge != 0 && satzlaenge < Leaderlaenge)
        return fehler(QString::fromUtf8("Satzlänge %1 zu klein bei Byte %2").arg(satzlaenge).arg(start));
    const bool kopfOk = basis > Leaderlaenge && wLen >= 1 && wLen <= 9 && wPos >= 1 && wPos <= 9 &&
                        wTag == 4 && (satzlaenge == 0 || basis <= satzlaenge);

    if (satzlaenge == 0) {
        // Length not given (records above 99,999 bytes): the directory tells
        // where the record ends.
        if (!kopfOk)
            return fehler(QString::fromUtf8("Satz ohne Länge mit ungültigem Kopf bei Byte %1").arg(start));
        if (basis > Hoechstlaenge) return fehler(QStringLiteral("Basisadresse zu gross bei Byte %1").arg(start));
        if (!bis(d, start, basis))
            return fehler(QStringLiteral("Datei endet im Verzeichnis bei Byte %1").arg(start));
    } else {
        if (!bis(d, start, satzlaenge)) {
            // A file that ends inside a record: the bytes read still count.
            if (!kopfOk || d.size() < basis) return fehler(QStringLiteral("Datei endet im Satz bei Byte %1").arg(start));
        }
        if (!kopfOk) {
            ++uebersprungen_;
            return Ergebnis::Uebersprungen;
        }
    }

    // Directory: entries of tag, length and position up to the field terminator.
    const int eintrag = wTag + wLen + wPos;
    const int verzEnde = basis - 1; // the directory's field terminator
    if (d.constData()[verzEnde] != FT || (verzEnde - Leaderlaenge) % eintrag != 0) {
        if (satzlaenge == 0) return fehler(QString::fromUtf8("Verzeichnis ungültig bei Byte %1").arg(start));
        ++uebersprungen_;
        return Ergebnis::Uebersprungen;
    }
    const int anzahl = (verzEnde - Leaderlaenge) / eintrag;
    qint64 ende = basis;
    satz.felder_.reserve(std::size_t(anzahl));
    bool gut = true;
    for (int i = 0; i < anzahl; ++i) {
        const char* e = d.constData() + Leaderlaenge + i * eintrag;
        int len = iso8211Zahl(e + wTag, wLen);
        int pos = iso8211Zahl(e + wTag + wLen, wPos);
        if (len < 0 || pos < 0) { gut = false; break; }
        Iso8211Feld f;
        std::memcpy(f.tag, e, 4);
        f.pos = basis + pos;
        f.len = len;
        if (qint64(f.pos) + len > ende) ende = qint64(f.pos) + len;
        satz.felder_.push_back(f);
    }
    if (!gut) {
        if (satzlaenge == 0) return fehler(QString::fromUtf8("Verzeichnis ungültig bei Byte %1").arg(start));
        ++uebersprungen_;
        return Ergebnis::Uebersprungen;
    }
    if (satzlaenge == 0) {
        if (ende > Hoechstlaenge) return fehler(QStringLiteral("Satz zu gross bei Byte %1").arg(start));
        const int bisher = int(d.size());
        // never more than the data still hold: a garbled directory cannot
        // make the reader reserve memory for bytes that are not there
        if (!dev_->isSequential()) ende = std::min(ende, qint64(bisher) + verfuegbar());
        bis(d, start, ende);
    }
    // Every field must lie inside the bytes actually read.
    for (const Iso8211Feld& f : satz.felder_) {
        if (qint64(f.pos) + f.len > d.size()) {
            ++uebersprungen_;
            satz.felder_.clear();
            return Ergebnis::Uebersprungen;
        }
    }
    return Ergebnis::Satz;
}

} // namespace enc
