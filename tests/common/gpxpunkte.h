#pragma once
// The track points of a recorded GPX file, read as XML, and the fixes that
// make them.
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>

namespace testutil {

// An RMC sentence of fix number `i` (ten GPS seconds apart, so that each one
// is recorded); its time as the recording writes it in `zeit`.
inline QByteArray rmc(int i, QString& zeit)
{
    const int sekunde = (i % 6) * 10, minute = i / 6;
    char koerper[96];
    std::snprintf(koerper, sizeof koerper, "GPRMC,10%02d%02d,A,5400.%03d,N,01000.000,E,6.0,90.0,010611,,", minute,
                  sekunde, i);
    int x = 0;
    for (const char* c = koerper; *c; ++c)
        x ^= static_cast<unsigned char>(*c);
    char satz[128];
    std::snprintf(satz, sizeof satz, "$%s*%02X\r\n", koerper, x);
    zeit = QString::asprintf("2011-06-01T10:%02d:%02dZ", minute, sekunde);
    return satz;
}

// The times of the track points of a recording, in file order; nullopt when
// the file does not parse as XML (an empty list when it cannot be opened).
inline std::optional<QStringList> punktzeiten(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    QXmlStreamReader r(f.readAll());
    QStringList zeiten;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("time"))
            zeiten << r.readElementText();
    if (r.hasError())
        return std::nullopt;
    return zeiten;
}

} // namespace testutil
