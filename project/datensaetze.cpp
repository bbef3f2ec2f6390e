/*
 * Packs and unpacks the fixed-size records of the working files and reads or appends them. toBytes
 * writes each field at a fixed offset into a zero-filled buffer, and fromBytes reads the same
 * offsets back. leseAlle and TrackDateiLeser walk a file in steps of the record size and stop
 * before an incomplete tail. SatzAnhaenger cuts a torn tail when it opens, appends whole records
 * only, and reports the first failure per file through platform::merkeSchreibfehler.
 */
#include "project/datensaetze.h"

#include "platform/bytecursor.h"
#include "platform/ordner.h"

#include <QFileInfo>

using platform::getF64;
using platform::getI32;
using platform::getShortString;
using platform::putF64;
using platform::putI32;
using platform::putShortString;

QByteArray TObjektSatz::toBytes() const
{
    QByteArray b(Groesse, '\0');
    char* p = b.data();
    putI32(p + 0, Nummer);
    putI32(p + 4, Art);
    putI32(p + 8, MaxNenner);
    putI32(p + 12, MinNenner);
    putF64(p + 16, Breite);
    putF64(p + 24, Laenge);
    putF64(p + 32, Nord);
    putF64(p + 40, Ost);
    putF64(p + 48, Hoehe);
    putF64(p + 56, Zeit);
    putShortString(p + 64, NameKap, Name);
    putShortString(p + 128, TextKap, Text);
    putShortString(p + 256, DateiKap, Datei);
    return b;
}

bool TObjektSatz::fromBytes(const char* p, qsizetype n, TObjektSatz& o)
{
    if (n < Groesse)
        return false;
    o.Nummer = getI32(p + 0);
    o.Art = getI32(p + 4);
    o.MaxNenner = getI32(p + 8);
    o.MinNenner = getI32(p + 12);
    o.Breite = getF64(p + 16);
    o.Laenge = getF64(p + 24);
    o.Nord = getF64(p + 32);
    o.Ost = getF64(p + 40);
    o.Hoehe = getF64(p + 48);
    o.Zeit = getF64(p + 56);
    o.Name = getShortString(p + 64, NameKap);
    o.Text = getShortString(p + 128, TextKap);
    o.Datei = getShortString(p + 256, DateiKap);
    return true;
}

TTrackSatz TTrackSatz::punkt(double lat, double lon, double ele)
{
    TTrackSatz s;
    s.Art = Punkt;
    s.W1 = lat;
    s.W2 = lon;
    s.W3 = ele;
    return s;
}

TTrackSatz TTrackSatz::zeitsatz(double zeit, double kurs, double geschw)
{
    TTrackSatz s;
    s.Art = Zeitpunkt;
    s.W1 = zeit;
    s.W2 = kurs;
    s.W3 = geschw;
    return s;
}

TTrackSatz TTrackSatz::textsatz(int32_t art, const QByteArray& text)
{
    TTrackSatz s;
    s.Art = art;
    // The text is cut to 27 bytes here already, so the record in memory equals what toBytes will
    // write.
    s.Text = text.left(TextKap);
    return s;
}

TTrackSatz TTrackSatz::ende(int32_t art)
{
    TTrackSatz s;
    s.Art = art;
    return s;
}

QByteArray TTrackSatz::toBytes() const
{
    QByteArray b(Groesse, '\0');
    char* p = b.data();
    putI32(p, Art);
    // Text kinds and Punkt/Zeitpunkt share bytes from 8 on. Any other kind, such as Ende or
    // Segmentende, writes only its kind and leaves the rest zero.
    if (istText()) {
        putShortString(p + 8, TextKap, Text);
    } else if (Art == Punkt || Art == Zeitpunkt) {
        putF64(p + 8, W1);
        putF64(p + 16, W2);
        putF64(p + 24, W3);
    }
    return b;
}

bool TTrackSatz::fromBytes(const char* p, qsizetype n, TTrackSatz& o)
{
    if (n < Groesse)
        return false;
    // The reset keeps a reused record from carrying text or values of an earlier read into this
    // one.
    o = TTrackSatz();
    o.Art = getI32(p);
    if (o.istText()) {
        o.Text = getShortString(p + 8, TextKap);
    } else {
        o.W1 = getF64(p + 8);
        o.W2 = getF64(p + 16);
        o.W3 = getF64(p + 24);
    }
    return true;
}

namespace project {

QString bildrahmenDat(int ebene)
{
    return QStringLiteral("Bildrahmen%1.dat").arg(ebene);
}

QString arbeitsdatei(const QString& name)
{
    return platform::ordner().Datenordner + name;
}

namespace {
template <class T>
std::vector<T> leseAlle(const QString& path)
{
    std::vector<T> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    platform::ByteCursor c(all);
    // The file size divided by the record size gives the count. For example, a 100-byte track file
    // reserves 2 and yields 2 records, and its 20-byte tail is left out.
    out.reserve(std::size_t(all.size() / T::Groesse));
    while (c.remaining() >= std::size_t(T::Groesse)) {
        const char* p = c.view(T::Groesse);
        T s;
        if (!p || !T::fromBytes(p, T::Groesse, s))
            break;
        out.push_back(std::move(s));
    }
    return out;
}
} // namespace

std::vector<TObjektSatz> leseObjektDatei(const QString& path)
{
    return leseAlle<TObjektSatz>(path);
}

std::vector<TTrackSatz> leseTrackDatei(const QString& path)
{
    std::vector<TTrackSatz> out;
    TrackDateiLeser leser(path);
    for (TTrackSatz s; leser.naechster(s);)
        out.push_back(s);
    return out;
}

TrackDateiLeser::TrackDateiLeser(const QString& path) : datei_(path)
{
    datei_.open(QIODevice::ReadOnly);
}

bool TrackDateiLeser::naechster(TTrackSatz& s)
{
    // A piece is 4096 × 40 = 163840 bytes, a whole multiple of the record size.
    constexpr qint64 Stueck = StueckSaetze * TTrackSatz::Groesse;
    // A refill happens only when less than one record is left in the piece. For example, a last
    // piece of 100 bytes yields records at 0 and 40. The next call finds 20 bytes, reads 0 more
    // from the file, closes it and returns false, so the tail is dropped.
    if (stueck_.size() - pos_ < TTrackSatz::Groesse) {
        if (!datei_.isOpen())
            return false;
        stueck_.resize(Stueck);
        qint64 n = 0;
        // read may return fewer bytes than asked before the end of the file, so it is repeated
        // until the piece is full or nothing comes.
        while (n < Stueck) {
            const qint64 r = datei_.read(stueck_.data() + n, Stueck - n);
            if (r <= 0)
                break;
            n += r;
        }
        stueck_.resize(n);
        pos_ = 0;
        if (stueck_.size() < TTrackSatz::Groesse) {
            datei_.close();
            stueck_ = QByteArray();
            return false;
        }
    }
    const bool ok = TTrackSatz::fromBytes(stueck_.constData() + pos_, TTrackSatz::Groesse, s);
    pos_ += TTrackSatz::Groesse;
    return ok;
}

bool leseObjektSatz(const QString& path, qint64 index, TObjektSatz& out)
{
    if (index < 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only whole records count. For example, a 1300-byte file holds 2, so index 2 is refused.
    if (index >= f.size() / TObjektSatz::Groesse || !f.seek(index * TObjektSatz::Groesse))
        return false;
    const QByteArray b = f.read(TObjektSatz::Groesse);
    return TObjektSatz::fromBytes(b.constData(), b.size(), out);
}

qint64 satzzahl(const QString& path, int groesse)
{
    QFileInfo fi(path);
    if (!fi.isFile() || groesse <= 0)
        return 0;
    return fi.size() / groesse;
}

SatzAnhaenger::SatzAnhaenger(const QString& path, int groesse) : datei_(path), groesse_(groesse)
{
    offen_ = datei_.open(QIODevice::ReadWrite);
    if (!offen_) {
        fehler();
        return;
    }
    // For example, a 1100-byte file of 512-byte records gives anzahl 2; it is cut to 1024 bytes,
    // and writing continues there.
    anzahl_ = datei_.size() / groesse_;
    const qint64 ganz = anzahl_ * groesse_;
    if (datei_.size() != ganz)
        datei_.resize(ganz); // a torn last record is dropped
    datei_.seek(ganz);
}

SatzAnhaenger::~SatzAnhaenger()
{
    schliesse(false);
}

bool SatzAnhaenger::schreibe(const QByteArray& satz)
{
    if (!offen_ || satz.size() != groesse_)
        return false;
    // A partial write counts as a failure, and anzahl is not raised.
    if (datei_.write(satz) != satz.size()) {
        fehler();
        return false;
    }
    ++anzahl_;
    return true;
}

void SatzAnhaenger::fehler()
{
    if (!fehler_)
        platform::merkeSchreibfehler(datei_.fileName());
    fehler_ = true;
}

void SatzAnhaenger::schliesse(bool leerLoeschen)
{
    if (!offen_)
        return;
    // the buffer's last records: a full disk refuses them only here
    if (!datei_.flush())
        fehler();
    datei_.close();
    offen_ = false;
    // anzahl includes the records already in the file at opening, so only a file that never had
    // one is removed.
    if (leerLoeschen && anzahl_ == 0)
        QFile::remove(datei_.fileName());
}

} // namespace project
