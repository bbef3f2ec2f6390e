// Prints the records of working files (Poi.dat, Info.dat, Foto.dat,
// Video.dat, Bildrahmen1..3.dat: 512-byte records; Route.dat, Track.dat:
// 40-byte records) as text, one record a line.
//
//   datdump [-o|-t] FILE...
//     -o  read every file as 512-byte point/frame records
//     -t  read every file as 40-byte route/track records
//   Without an option the file name decides (Route*/Track* -> 40 bytes).
#include "platform/datumzeit.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include "tools/aufruf.h"

namespace {

// Every number field goes through this one helper, so all of them use the same text from
// platform::roundTrip.
QByteArray zahl(double x)
{
    return platform::roundTrip(x);
}

// A zero time prints as a bare "0" with no converted date. Any other value prints the number
// followed by its UTC date and time, with milliseconds, in ISO form inside brackets.
QByteArray zeit(double dt)
{
    if (dt == 0)
        return "0";
    const QDateTime t = platform::toQDateTime(dt, Qt::UTC);
    return zahl(dt) + "(" + t.toString(Qt::ISODateWithMs).toLatin1() + ")";
}

// A text field as it is stored, quoted; bytes outside printable ASCII and
// UTF-8 sequences are shown as \xNN, so the line stays one line.
QByteArray text(const QByteArray& b)
{
    QByteArray out = "\"";
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        // A quote or backslash gets a leading backslash, so the closing quote of the field stays
        // unambiguous.
        if (u == '"' || u == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 32 && u < 127) {
            out += c;
        } else {
            // A byte such as 0xE4 becomes the four characters \xE4. Eight bytes hold those four
            // and the terminator.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        }
    }
    return out + "\"";
}

// Each line starts with the record's position in the file, counted from 0 (#0, #1, …). That
// position is separate from the record's own nr field.
void objekte(const QString& pfad)
{
    const auto saetze = project::leseObjektDatei(pfad);
    qint64 i = 0;
    for (const TObjektSatz& s : saetze) {
        QByteArray z = "#" + QByteArray::number(i++) + " nr=" + QByteArray::number(s.Nummer) +
                       " art=" + QByteArray::number(s.Art) + " max=" + QByteArray::number(s.MaxNenner) +
                       " min=" + QByteArray::number(s.MinNenner) + " lat=" + zahl(s.Breite) +
                       " lon=" + zahl(s.Laenge) + " nord=" + zahl(s.Nord) + " ost=" + zahl(s.Ost) +
                       " ele=" + zahl(s.Hoehe) + " zeit=" + zeit(s.Zeit) + " name=" + text(s.Name) +
                       " text=" + text(s.Text) + " datei=" + text(s.Datei);
        std::puts(z.constData());
    }
}

// The record kind decides which values are shown. A kind that is neither point, time nor text
// shows W1..W3 only when one of them is non-zero, so an empty record prints just its index and
// kind.
void tracks(const QString& pfad)
{
    const auto saetze = project::leseTrackDatei(pfad);
    qint64 i = 0;
    for (const TTrackSatz& s : saetze) {
        QByteArray z = "#" + QByteArray::number(i++) + " art=" + QByteArray::number(s.Art);
        if (s.Art == TTrackSatz::Punkt)
            z += " lat=" + zahl(s.breite()) + " lon=" + zahl(s.laenge()) + " ele=" + zahl(s.hoehe());
        else if (s.Art == TTrackSatz::Zeitpunkt)
            z += " zeit=" + zeit(s.zeit()) + " kurs=" + zahl(s.kurs()) + " geschw=" + zahl(s.geschw());
        else if (s.istText())
            z += " text=" + text(s.Text);
        else if (s.W1 != 0 || s.W2 != 0 || s.W3 != 0)
            z += " w1=" + zahl(s.W1) + " w2=" + zahl(s.W2) + " w3=" + zahl(s.W3);
        std::puts(z.constData());
    }
}

} // namespace

namespace {
const char* const kBenutzung = "usage: datdump [-o|-t] FILE...\n"
                               "  prints the records of working files (.dat), one record a line;\n"
                               "  -o reads them as object records, -t as route/track records\n";
}

int main(int argc, char** argv)
{
    // Help is answered before QCoreApplication is built, and "-h" counts wherever it stands.
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    char art = 0;
    // An option is taken only as the first argument. Anything after it that starts with '-' makes
    // the call wrong ("-o -t FILE"), or else is taken as a path.
    if (!args.isEmpty() && (args.first() == "-o" || args.first() == "-t"))
        art = args.takeFirst()[1].toLatin1();
    if (args.isEmpty() || args.first().startsWith('-'))
        return werkzeug::falscherAufruf(kBenutzung);
    // A missing file sets status 1, but the remaining files are still printed.
    int rc = 0;
    for (const QString& pfad : args) {
        if (!QFileInfo(pfad).isFile()) {
            std::fprintf(stderr, "datdump: %s: no such file\n", qPrintable(pfad));
            rc = 1;
            continue;
        }
        // The "== path" heading appears only when several files are named, so a single file gives
        // bare record lines.
        if (args.size() > 1)
            std::printf("== %s\n", qPrintable(pfad));
        // Upper-casing lets "route.dat" and "TRACK.DAT" match alike. Given an option, it overrides
        // the name, so "-t Poi.dat" is read as 40-byte records.
        const QString name = QFileInfo(pfad).fileName().toUpper();
        const bool track = art ? art == 't' : (name.startsWith("ROUTE") || name.startsWith("TRACK"));
        if (track)
            tracks(pfad);
        else
            objekte(pfad);
    }
    return rc;
}
