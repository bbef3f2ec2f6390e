/*
 * Turns the raw integer fields of an AIS target into display text: time of day, navigational
 * status, packed dimensions, draught, ETA and ship type. These helpers return byte texts.
 * ais::detailzeilen joins them into the AIS window's list of lines, converting each from CP1252 to
 * QString. ais::schiffsseite builds a ship-details link from an MMSI text.
 */
#include "navigation/aistexte.h"

#include <QDate>
#include <QUrlQuery>
#include <cmath>
#include <numbers>

#include "coords/wertetexte.h"
#include "navigation/ais.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

QByteArray getaiszeit(int32_t t)
{
    // The value is hhmmss as one number: for example, 123456 splits into 12, 34 and 56 and gives
    // "12:34:56Z".
    return formatzahl2(t / 10000) + ":" + formatzahl2((t / 100) % 100) + ":" + formatzahl2(t % 100) + "Z";
}

QByteArray getaisstatus(int32_t s)
{
    switch (s) {
    case 0: return "under way using engine";
    case 1: return "at anchor";
    case 2: return "not under command";
    case 3: return "restricted manoeuvrability";
    case 4: return "constrained by her draught";
    case 5: return "moored";
    case 6: return "aground";
    case 7: return "engaged in fishing";
    case 8: return "under way sailing";
    case 14: return "AIS-SART (active)";
    case 15: return "not defined";
    case 24: return "Base station";
    case 29: return "SAR aircraft";
    case 38: return "Standard Class B";
    case 39: return "Extended Class B";
    // Any code not listed gives an empty text, so the status line then shows its label alone.
    default: return "";
    }
}

QByteArray getaismasse(int32_t w)
{
    const uint32_t u = uint32_t(w);
    // Unpacks four fields: a from bit 21 up, b from 9 bits at bit 12, c from 6 bits at bit 6, and
    // d from the low 6 bits. For example, a=100, b=20, c=12 and d=8 gives "120 (100+20) m x 20
    // (12+8) m".
    const int a = int(u >> 21), b = int((u >> 12) & 0x1FF), c = int((u >> 6) & 0x3F), d = int(u & 0x3F);
    using platform::strInt;
    return strInt(a + b) + " (" + strInt(a) + "+" + strInt(b) + ") m x " + strInt(c + d) + " (" + strInt(c) + "+"
        + strInt(d) + ") m";
}

QByteArray getaistiefgang(int32_t d)
{
    // The value is in tenths, so 55 becomes 5.5 and is shown as "5.5m".
    return platform::strFixed(d / 10.0, 3, 1) + "m";
}

QByteArray getaiseta(int32_t w, int jahr, int monat)
{
    if (w == 405894) return "0000-00-00-00:00";
    const uint32_t u = uint32_t(w);
    // The month comes from bit 16 up, the day from 5 bits at bit 11, the hour from 5 bits at bit
    // 6, and the minute from the low 6 bits.
    const int m = int(u >> 16), tag = int((u >> 11) & 0x1F), h = int((u >> 6) & 0x1F), min = int(u & 0x3F);
    // An ETA month early in the year seen late in the year belongs to the next year: with a
    // present month of 11 and an ETA month of 2, the year is increased by one.
    if (m < 6 && monat > 6) ++jahr;
    return platform::strInt(jahr) + "-" + formatzahl2(m) + "-" + formatzahl2(tag) + " " + formatzahl2(h) + ":"
        + formatzahl2(min);
}

QByteArray getaiseta(int32_t w)
{
    const QDate heute = QDate::currentDate();
    return getaiseta(w, heute.year(), heute.month());
}

namespace ais {

QStringList detailzeilen(const TAisZiel& z, const QString& breite, const QString& laenge)
{
    auto q = [](const QByteArray& b) { return platform::fromCp1252(b); };
    QStringList l;
    l << "Automatic Identification System" << "*";
    l << "Lat/Lon    :" + breite + " / " + laenge;
    if (z.TimeStamp > 0) l << "Time stamp : " + q(getaiszeit(z.TimeStamp));
    l << "Nav. status: " + q(getaisstatus(z.NavStatus));
    // Cog is in tenths of a degree, hence pi/1800 to get radians. Course and speed appear only
    // when Sog exceeds 4 (0.4 after the division by ten), and a Cog of 3600 or more is left out.
    if (z.Sog > 4 && z.Cog < 3600) l << "COG        : " + q(formatkurs(z.Cog * std::numbers::pi / 1800.0));
    if (z.Heading < 360) l << "True head. : " + q(formatkurs(z.Heading * std::numbers::pi / 180.0));
    if (z.Sog > 4) l << "SOG        :  " + q(formatgeschw(z.Sog / 10.0));
    l << "MMSI       : " + QString::number(z.Mmsi);
    l << "*";
    // Without a ship name the list ends after the first separator, and none of the voyage lines
    // are added.
    if (z.ShipName.leer()) return l;
    l << "Ship name  : " + q(z.ShipName.text());
    // A call sign sent as padding alone decodes to an empty text: no line.
    if (!z.CallSign.leer()) l << "Call sign  : " + q(z.CallSign.text().toUpper());
    if (z.Imo > 0) l << "IMO number : " + QString::number(z.Imo);
    if (z.ShipType > 0) l << "Ship type  : " + q(getschifftyp(z.ShipType, true));
    if (z.Dimensions > 0) l << "Dimens.    : " + q(getaismasse(z.Dimensions));
    if (z.Draught > 0) l << "Max.draught: " + q(getaistiefgang(z.Draught));
    if (!z.Destination.leer()) l << "Destination: " + q(aisname(z.Destination.text()));
    if (z.Eta > 67584) l << "ETA        : " + q(getaiseta(z.Eta));
    l << "*";
    return l;
}

QUrl schiffsseite(const QByteArray& mmsiText, const QString& host)
{
    // Only 1 to 10 ASCII digits are accepted. Anything else gives an empty QUrl.
    if (mmsiText.isEmpty() || mmsiText.size() > 10) return {};
    for (char c : mmsiText)
        if (c < '0' || c > '9') return {};
    QUrl u;
    u.setScheme("https");
    u.setHost(host, QUrl::StrictMode);
    // The host must parse in strict mode and contain no '/' or '@', so that the text cannot bring
    // a path or user part into the link.
    if (!u.isValid() || u.host().isEmpty() || host.contains('/') || host.contains('@')) return {};
    u.setPath("/ais/shipdetails.aspx");
    QUrlQuery q;
    q.addQueryItem("mmsi", QString::fromLatin1(mmsiText));
    u.setQuery(q);
    return u;
}

} // namespace ais

QByteArray aisname(const QByteArray& name)
{
    char aus[23];
    // The other overload fills the 23-byte buffer and returns how many bytes it wrote; only those
    // bytes are copied out.
    const int n = aisname(std::string_view(name.constData(), std::size_t(name.size())), aus);
    return QByteArray(aus, n);
}

QByteArray getschifftyp(int code, bool details)
{
    static const char* const klassen[10] = {
        "AIS", "", "WIG", "Vessel", "HSC", "Vessel", "Passenger ship", "Cargo ship", "Tanker",
        "Other types of ship",
    };
    static const char* const kategorie[10] = {
        "", "Category X", "Category Y", "Category Z", "Category OS", "", "", "", "", "No add. information",
    };
    static const char* const fahrzeug[10] = {
        "Fishing", "Towing", "Tow length>200m or breadth>25m)", "Engaged in dredging or underw.",
        "Engaged in diving operations", "Engaged in military operations", "Sailing", "Pleasure craft", "", "",
    };
    static const char* const dienst[10] = {
        "Pilot vessel", "Search and rescue vessel", "Tug", "Port tender", "Vessel, anti-poll. fac. or eq.",
        "Law enforcement vessel", "Local vessel 1", "Local vessel 2", "Medical transport",
        "Ship or aircraft of States",
    };
    // Negative codes are treated as 0.
    if (code < 0) code = 0;
    // Splits the code into tens and units. For example, 36 gives "Vessel Sailing", 71 gives "Cargo
    // ship Category X", and 52 replaces the class with "Tug" and leaves the detail empty.
    const int zehner = code / 10, einer = code % 10;
    // Codes of 100 and above have no class text.
    QByteArray klasse = zehner < 10 ? klassen[zehner] : "";
    if (!details) return klasse;
    QByteArray detail;
    switch (zehner) {
    case 0: break;
    case 3: detail = fahrzeug[einer]; break;
    case 5: klasse = dienst[einer]; break;
    default: detail = kategorie[einer]; break;
    }
    // The result is cut to at most 63 bytes.
    return (klasse + ' ' + detail).left(63);
}
