#pragma once
// The texts of the AIS window's detail lines.
#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <cstdint>

struct TAisZiel;

// hhmmss as "12:34:56Z".
QByteArray getaiszeit(int32_t t);
// Navigational status (and the program's own codes 24, 29, 38, 39) as words.
QByteArray getaisstatus(int32_t s);
// Dimension word as "120 (100+20) m x 20 (12+8) m".
QByteArray getaismasse(int32_t w);
// Draught in 0.1 m as "5.5m".
QByteArray getaistiefgang(int32_t d);
// ETA word as "2024-06-15 14:30", the year taken from the present date: the
// next year when the ETA month is below 6 and the present month above 6.
QByteArray getaiseta(int32_t w, int jahr, int monat);
QByteArray getaiseta(int32_t w);

namespace ais {

// The detail lines of one entry, as the AIS window lists them. `breite` and
// `laenge` are the position texts of the entry's latitude and longitude.
QStringList detailzeilen(const TAisZiel& z, const QString& breite, const QString& laenge);

// The ship-details page of an MMSI at `host`; empty when the MMSI text is not
// a plain number or the host is not a plain host name.
QUrl schiffsseite(const QByteArray& mmsiText, const QString& host);

} // namespace ais
