/*
 * Holds the global settings, colours and layer switches, fills them with defaults, and moves them
 * to and from the platform settings store. ladeeinstellungen reads each key with the current value
 * as fallback, so the defaults must be set before it runs. It then places the main window and
 * every registered window and lets each entry read its own keys. schreibeeinstellungen first takes
 * the windows' present geometry, then writes all values and syncs. saveeinstellungen stops
 * navigation and the update timer, saves, and afterwards returns the main window to normal and
 * hides windows.
 */
#include "mapview/einstellungen.h"

#include "coords/einheiten.h"
#include "coords/wertetexte.h"
#include "mapview/dienste.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenzustand.h"
#include "mapview/schiffzustand.h"
#include "platform/datumzeit.h"
#include "platform/einstellungen.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QApplication>
#include <QMainWindow>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

TKartenFarben Farben;
TEinstellungen Einst;
TEbenenSchalter Ebenen;
uint8_t ProgrammBereit = 0;
uint8_t HauptfensterAktiv = 0;

using platform::Einstellungen;

// Resets only the colours and two switches; every other setting keeps its value.
void setstandardfarben()
{
    Farben.ClGrad = platform::clGray;
    Farben.ClMStation = platform::clRed;
    Farben.ClS57P = platform::clGray;
    Farben.ClRoute = platform::clGreen;
    Farben.ClEditRoute = platform::clNavy;
    Farben.ClTrack = platform::clBlue;
    Farben.ClZiel = platform::clBlue;
    Farben.FarbeBlau = platform::clBlue;
    Farben.FarbeRot = platform::clRed;
    Einst.Transparent = 0;
    Einst.Hafenwassertiefe = 0;
}

void setzestandardeinstellungen()
{
    const auto& o = platform::ordner();
    // A fresh TEinstellungen gives every field its member default, so nothing from earlier
    // settings survives the assignment below.
    TEinstellungen neu;
    neu.Projekt = o.Projektordner + "Pelagor.txt";
    neu.Editroute = o.Benutzerordner + "RXXXXX.gpx";
    neu.Editpunkte = o.Benutzerordner + "PXXXXX.gpx";
    Einst = neu;
    mapview::fensterlagenZuruecksetzen();
    // The one threshold of the distance texts (coords/wertetexte.h).
    DistanzSchwelle = 0.999999;
    Farben.Hintergrundfarbe = platform::clWhite;
    Farben.Vordergrundfarbe = platform::clBlack;
    setstandardfarben();
    Ebenen = TEbenenSchalter();
    // All OSM categories start switched on except index 0.
    std::fill(std::begin(Ebenen.OsmKategorieAn), std::end(Ebenen.OsmKategorieAn), uint8_t(1));
    Ebenen.OsmKategorieAn[0] = 0;
    // Map and ship start at the same position, so the ship is in view at first start.
    Karte.Masstab = 5;
    Karte.Hochwert = 54.0833333;
    Karte.Rechtswert = 12.0833333;
    Karte.Projektion = 0;
    Karte.Drehwinkel = 0;
    Einheiten = 0;
    Schiff.Hochwertsh = 54.0833333;
    Schiff.Rechtswertsh = 12.0833333;
    // The GPS clock starts at the present local date and time.
    const QDateTime jetzt = QDateTime::currentDateTime();
    Schiff.GpsJahr = int16_t(jetzt.date().year());
    Schiff.GpsMonat = int16_t(jetzt.date().month());
    Schiff.GpsTag = int16_t(jetzt.date().day());
    Schiff.GpsStunde = int16_t(jetzt.time().hour());
    Schiff.GpsMinute = int16_t(jetzt.time().minute());
    Schiff.GpsSekunde = int16_t(jetzt.time().second());
    // The weather folder is set only when a data folder exists; otherwise Wetterordner keeps its
    // value.
    if (!o.Datenordner.isEmpty()) // shared by all instances, as the other caches
        platform::ordner().Wetterordner = platform::gemeinsamerDatenordner() + "Weather_data/";
}

namespace mapview {

Bildschirm bildschirm()
{
    Bildschirm b;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        b.sw = s->geometry().width();
        b.sh = s->geometry().height();
    }
    // At least 1, so the width limits built from sw * n stay usable with no screen list.
    b.n = std::max<int>(1, int(QGuiApplication::screens().size()));
    return b;
}

void klemmeHauptfenster(TFensterLage& l, const Bildschirm& b)
{
    // Example: sw 1920, sh 1080, n 2 give maxTop 1047 and maxLeft 3800. Left -5 becomes 2 and
    // Width 4000 becomes 3800.
    const int maxTop = b.sh - 33, maxLeft = b.sw * b.n - 40;
    if (l.Top < 0)
        l.Top = 2;
    if (l.Top > maxTop)
        l.Top = maxTop;
    if (l.Left < 0)
        l.Left = 2;
    if (l.Left > maxLeft)
        l.Left = maxLeft;
    if (l.Height > maxTop)
        l.Height = maxTop;
    if (l.Width > maxLeft)
        l.Width = maxLeft;
}

// Same limits as for the main window, but negative values become 10 and the size is not limited.
void klemmeFenster(TFensterLage& l, const Bildschirm& b)
{
    const int maxTop = b.sh - 33, maxLeft = b.sw * b.n - 40;
    if (l.Top < 0)
        l.Top = 10;
    if (l.Top > maxTop)
        l.Top = maxTop;
    if (l.Left < 0)
        l.Left = 10;
    if (l.Left > maxLeft)
        l.Left = maxLeft;
}

// Example: "2" gives 1, "0.0" gives 0, and text that is not a number, such as "true", goes to
// readBool.
uint8_t leseSchalter(const Einstellungen& reg, const QString& name, uint8_t def)
{
    if (!reg.contains(name))
        return def;
    // A Boolean also reads from a number: any non-zero value is true.
    const QString t = reg.readString(name).trimmed();
    bool ok = false;
    const double d = platform::toDouble(t, &ok);
    if (ok)
        return d != 0 ? 1 : 0;
    return reg.readBool(name, def != 0) ? 1 : 0;
}

} // namespace mapview

namespace {

// Updatecount is a sum of file date-times and may lie far beyond any calendar
// date: it is stored as ISO 8601 while it converts back exactly, else as a
// plain locale-free number. Reading takes either form.
void schreibeStempel(Einstellungen& reg, const QString& name, double v)
{
    // The date-time text is written only when reading it back gives exactly the same double.
    // Otherwise, or for a non-finite value or a year outside 1..9999, the number is written.
    const QDateTime t = platform::toQDateTime(v, Qt::LocalTime);
    if (std::isfinite(v) && t.isValid() && t.date().year() >= 1 && t.date().year() <= 9999) {
        const QString text = t.toString(Qt::ISODateWithMs);
        const QDateTime zurueck = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (zurueck.isValid() && platform::fromQDateTime(zurueck) == v) {
            reg.writeString(name, text);
            return;
        }
    }
    reg.writeFloat(name, v);
}

double leseStempel(const Einstellungen& reg, const QString& name, double def)
{
    if (!reg.contains(name))
        return def;
    const QString text = reg.readString(name).trimmed();
    // A plain number, even negative or with an exponent, has no 'T', so it goes to readFloat.
    if (text.contains('-') && text.contains('T'))
        return reg.readDateTime(name, def);
    return reg.readFloat(name, def);
}

using mapview::leseSchalter;

platform::TColor leseFarbe(const Einstellungen& reg, const QString& name, platform::TColor def)
{
    // Colours are 0x00BBGGRR; anything else keeps the default.
    if (!reg.contains(name))
        return def;
    // Example: "255" is kept. "-1", "1.5", "16777216" or text that fails to parse keep the
    // default.
    const QByteArray t = reg.readString(name).trimmed().toLatin1();
    int code = 0;
    const double v = platform::val(t, &code);
    if (code != 0 || !(v >= 0 && v <= 0xFFFFFF) || v != std::floor(v))
        return def;
    return platform::TColor(v);
}

double leseGrad(const Einstellungen& reg, const QString& name, double def, double grenze)
{
    const double v = reg.readFloat(name, def);
    // NaN fails both comparisons and also yields the default.
    return (v >= -grenze && v <= grenze) ? v : def;
}

double leseLaenge(const Einstellungen& reg, const QString& name, double def)
{
    double v = reg.readFloat(name, def);
    // A value normiereLaenge rejects keeps the default; an accepted one is returned as
    // normiereLaenge left it.
    if (!normiereLaenge(v))
        return def;
    return v;
}

void leseLage(const Einstellungen& reg, const QString& prefix, TFensterLage& l, bool mitGroesse)
{
    // Each missing key keeps the field's current value.
    l.Top = reg.readInteger(prefix + "Top", l.Top);
    l.Left = reg.readInteger(prefix + "Left", l.Left);
    if (mitGroesse) {
        l.Height = reg.readInteger(prefix + "Height", l.Height);
        l.Width = reg.readInteger(prefix + "Width", l.Width);
    }
}

} // namespace

namespace mapview {

// Window places are kept as the window's own area (geometry(): the client
// rectangle without the frame the window manager draws), written and read the
// same way, so a window comes back exactly where and as large as it was. The
// frame's size is only known once a window is on the screen, and a frame
// rectangle stored but applied as a client rectangle makes windows grow by
// the title bar and creep up at every start.
constexpr int kTitelleiste = 32; // room kept above a window's area for its title bar

void wendeAn(QWidget* w, const TFensterLage& l, bool mitGroesse)
{
    // A place needs both Top and Left non-negative; a size needs mitGroesse and both sizes
    // positive.
    const bool ort = l.Top >= 0 && l.Left >= 0, groesse = mitGroesse && l.Width > 0 && l.Height > 0;
    if (!w || (!ort && !groesse))
        return; // nothing stored: the window manager places it
    QRect r = w->geometry();
    if (l.Top >= 0 && l.Left >= 0)
        r.moveTopLeft(QPoint(l.Left, l.Top));
    if (mitGroesse && l.Width > 0 && l.Height > 0)
        r.setSize(QSize(l.Width, l.Height));
    // The title bar stays on a screen: the area's top lies at least a title
    // bar's height below the top of the screen it is on, and the window is no
    // taller than that screen allows.
    const QScreen* s = QGuiApplication::screenAt(r.topLeft() + QPoint(20, 0));
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s) {
        const QRect frei = s->availableGeometry();
        // Example: free area top 0 and stored top 10: the window moves to top 32.
        if (r.top() < frei.top() + kTitelleiste)
            r.moveTop(frei.top() + kTitelleiste);
        if (r.left() < frei.left())
            r.moveLeft(frei.left());
        if (mitGroesse && r.height() > frei.height() - kTitelleiste)
            r.setHeight(frei.height() - kTitelleiste);
        if (mitGroesse && r.width() > frei.width())
            r.setWidth(frei.width());
    }
    // Without a stored place only the size is applied, so the window manager keeps choosing the
    // place.
    if (ort)
        w->setGeometry(r);
    else
        w->resize(r.size());
}

void nimmVon(QWidget* w, TFensterLage& l)
{
    if (!w)
        return;
    // A maximised window is kept with its normal place and size, as it
    // comes back in normal state.
    const QRect r = (w->isMaximized() || w->isFullScreen()) ? w->normalGeometry() : w->geometry();
    l.Top = r.top();
    l.Left = r.left();
    l.Height = r.height();
    l.Width = r.width();
}

} // namespace mapview

using mapview::nimmVon;
using mapview::wendeAn;

namespace {

void schreibeLage(Einstellungen& reg, const QString& prefix, const TFensterLage& l, bool mitGroesse)
{
    reg.writeInteger(prefix + "Top", l.Top);
    reg.writeInteger(prefix + "Left", l.Left);
    if (mitGroesse) {
        // Negative sizes are not written, so on reading the missing keys keep the defaults.
        if (l.Height >= 0)
            reg.writeInteger(prefix + "Height", l.Height);
        if (l.Width >= 0)
            reg.writeInteger(prefix + "Width", l.Width);
    }
}

} // namespace

void ladeeinstellungen(Einstellungen& reg)
{
    // The screen size is taken once and used to limit every window place below.
    const mapview::Bildschirm b = mapview::bildschirm();
    auto& o = platform::ordner();

    Einst.Projekt = reg.readString("Projekt", Einst.Projekt);
    Karte.Masstab = reg.readInteger("Masstab", Karte.Masstab, 0, MasstabAnzahl - 1);
    Karte.Hochwert = leseGrad(reg, "Hochwert", Karte.Hochwert, 90);
    Karte.Rechtswert = leseLaenge(reg, "Rechtswert", Karte.Rechtswert);
    Einst.Hochwertgd = reg.readFloat("Hochwertgd", Einst.Hochwertgd);
    Einst.Rechtswertgd = reg.readFloat("Rechtswertgd", Einst.Rechtswertgd);
    Einst.GrSymbole = leseSchalter(reg, "GrSymbole", Einst.GrSymbole);
    Einst.Grad = leseSchalter(reg, "Grad", Einst.Grad);
    Einst.Utmgrid = leseSchalter(reg, "Utmgrid", Einst.Utmgrid);
    Einst.Autofilter = leseSchalter(reg, "Autofilter", Einst.Autofilter);
    Farben.ClGrad = leseFarbe(reg, "ClGrad", Farben.ClGrad);
    Farben.ClS57P = leseFarbe(reg, "ClS57P", Farben.ClS57P);
    Farben.ClRoute = leseFarbe(reg, "ClRoute", Farben.ClRoute);
    Farben.ClEditRoute = leseFarbe(reg, "ClEditRoute", Farben.ClEditRoute);
    Farben.ClTrack = leseFarbe(reg, "ClTrack", Farben.ClTrack);
    Farben.ClZiel = leseFarbe(reg, "ClZiel", Farben.ClZiel);
    Einst.Transparent = leseSchalter(reg, "Transparent", Einst.Transparent);
    Einst.Hafenwassertiefe = leseSchalter(reg, "Hafenwassertiefe", Einst.Hafenwassertiefe);
    Einst.GMSUTM = reg.readInteger("GMSUTM", Einst.GMSUTM, 0, 8);
    Einst.Zeitdifferenz = reg.readInteger("Zeitdifferenz", Einst.Zeitdifferenz, -24, 24);
    {
        // A blank stored folder keeps the current one; any other is normalised and given a
        // trailing slash.
        QString w = reg.readString("Wetterordner", o.Wetterordner);
        if (!w.trimmed().isEmpty())
            o.Wetterordner = platform::mitSchraegstrich(platform::normalisierePfad(w));
    }
    Einst.Updatecount = leseStempel(reg, "Updatecount", Einst.Updatecount);
    Einst.S57Cat = reg.readInteger("S57Cat", Einst.S57Cat, 0, 4);
    Einst.S57Depth = leseSchalter(reg, "S57Depth", Einst.S57Depth);
    Einst.S57Bathy = leseSchalter(reg, "S57Bathy", Einst.S57Bathy);
    Einst.S57Light = leseSchalter(reg, "S57Light", Einst.S57Light);
    Einst.S57Text = leseSchalter(reg, "S57Text", Einst.S57Text);
    Einst.Savedepth = reg.readInteger("Savedepth", Einst.Savedepth, 0, 999);
    // Ship length is kept within 2..999.9 and beam within 1..999.9.
    Einst.Shiplng = std::clamp(reg.readFloat("Shiplng", Einst.Shiplng), 2.0, 999.9);
    Einst.Shipbrt = std::clamp(reg.readFloat("Shipbrt", Einst.Shipbrt), 1.0, 999.9);
    Einst.Shipscmin = reg.readInteger("Shipscmin", Einst.Shipscmin, 0, 999999);
    Einst.PfGeschw = reg.readInteger("PfGeschw", Einst.PfGeschw, 1, 99);
    Einst.PfWidth = reg.readInteger("PfWidth", Einst.PfWidth, 1, 2);
    Einst.Vorausmin = reg.readInteger("Vorausmin", Einst.Vorausmin, 0, 99);
    Einst.Linienweite = reg.readInteger("Linienweite", Einst.Linienweite, 1, 2);
    // Any non-zero stored value becomes 1.
    Einheiten = reg.readInteger("Einheiten", Einheiten) != 0 ? 1 : 0;
    Einst.Tiefecheck = leseSchalter(reg, "Tiefecheck", Einst.Tiefecheck);
    Karte.Projektion = reg.readInteger("Projektion", Karte.Projektion, 0, 2);
    Einst.Com = reg.readInteger("Com", Einst.Com, 0, 103);
    Einst.ComGeraet = reg.readString("ComGeraet", Einst.ComGeraet);
    {
        // A zero or negative baud rate keeps the current value.
        const int baud = reg.readInteger("Baud", int(Einst.Baud));
        Einst.Baud = baud > 0 ? uint32_t(baud) : Einst.Baud;
    }
    Einst.Udpport = reg.readInteger("Udpport", Einst.Udpport, 1, 65535);
    Einst.Navdat = reg.readString("Navdat", Einst.Navdat);
    Schiff.Hochwertsh = leseGrad(reg, "Hochwertsh", Schiff.Hochwertsh, 90);
    Schiff.Rechtswertsh = leseLaenge(reg, "Rechtswertsh", Schiff.Rechtswertsh);
    Einst.Hochwertzi = leseGrad(reg, "Hochwertzi", Einst.Hochwertzi, 90);
    Einst.Rechtswertzi = leseLaenge(reg, "Rechtswertzi", Einst.Rechtswertzi);
    Einst.Editroute = reg.readString("Editroute", Einst.Editroute);
    Einst.Editpunkte = reg.readString("Editpunkte", Einst.Editpunkte);

    // The main window is read with its size, limited to the screens, then applied.
    leseLage(reg, "", Einst.Haupt, true);
    mapview::klemmeHauptfenster(Einst.Haupt, b);
    wendeAn(mapview::hauptfenster(), Einst.Haupt, true);

    for (mapview::Fenstereintrag& f : mapview::fenstereintraege()) {
        if (!f.praefix.isEmpty()) {
            // Checked before leseLage changes the fields. A window with no stored keys and Top
            // below 0 stays unclamped, because klemmeFenster would turn -1 into 10 and force a
            // place instead of leaving it to the window manager.
            const bool gespeichert = reg.contains(f.praefix + "Top") || reg.contains(f.praefix + "Left");
            leseLage(reg, f.praefix, f.lage, f.groesse);
            if (gespeichert || f.lage.Top >= 0)
                mapview::klemmeFenster(f.lage, b);
            wendeAn(f.fenster ? f.fenster() : nullptr, f.lage, f.groesse);
        }
        // Entries without a prefix still read their own keys here.
        if (f.lesen)
            f.lesen(reg);
    }
}

bool schreibeeinstellungen(Einstellungen& reg)
{
    const auto& o = platform::ordner();
    // Geometry is taken first so the values written below are current.
    nimmVon(mapview::hauptfenster(), Einst.Haupt);
    for (mapview::Fenstereintrag& f : mapview::fenstereintraege()) {
        // Entries without a prefix or marked read-only keep their stored place untouched.
        if (f.praefix.isEmpty() || f.nurGelesen)
            continue;
        QWidget* w = f.fenster ? f.fenster() : nullptr;
        if (f.groesse) {
            nimmVon(w, f.lage);
        } else if (w) {
            TFensterLage l;
            nimmVon(w, l);
            f.lage.Top = l.Top;
            f.lage.Left = l.Left;
        }
    }

    reg.writeDateTime("Datum", platform::nowLocal());
    reg.writeString("Projekt", Einst.Projekt);
    reg.writeInteger("Masstab", Karte.Masstab);
    reg.writeFloat("Hochwert", Karte.Hochwert);
    reg.writeFloat("Rechtswert", Karte.Rechtswert);
    reg.writeFloat("Hochwertgd", Einst.Hochwertgd);
    reg.writeFloat("Rechtswertgd", Einst.Rechtswertgd);
    reg.writeBool("GrSymbole", Einst.GrSymbole);
    reg.writeBool("Grad", Einst.Grad);
    reg.writeBool("Utmgrid", Einst.Utmgrid);
    reg.writeBool("Autofilter", Einst.Autofilter);
    reg.writeInteger("ClGrad", int(Farben.ClGrad));
    reg.writeInteger("ClMStation", int(Farben.ClMStation));
    reg.writeInteger("ClS57P", int(Farben.ClS57P));
    reg.writeInteger("ClRoute", int(Farben.ClRoute));
    reg.writeInteger("ClTrack", int(Farben.ClTrack));
    reg.writeInteger("ClEditRoute", int(Farben.ClEditRoute));
    reg.writeInteger("ClZiel", int(Farben.ClZiel));
    reg.writeBool("Transparent", Einst.Transparent);
    reg.writeBool("Hafenwassertiefe", Einst.Hafenwassertiefe);
    reg.writeInteger("GMSUTM", Einst.GMSUTM);
    // Written as a date-time when it converts back exactly, else as a number; leseStempel reads
    // both.
    schreibeStempel(reg, "Updatecount", Einst.Updatecount);
    reg.writeFloat("Hochwertsh", Schiff.Hochwertsh);
    reg.writeFloat("Rechtswertsh", Schiff.Rechtswertsh);
    reg.writeFloat("Hochwertzi", Einst.Hochwertzi);
    reg.writeFloat("Rechtswertzi", Einst.Rechtswertzi);
    reg.writeFloat("Shiplng", Einst.Shiplng);
    reg.writeFloat("Shipbrt", Einst.Shipbrt);
    reg.writeInteger("Shipscmin", Einst.Shipscmin);
    reg.writeInteger("PfGeschw", Einst.PfGeschw);
    reg.writeInteger("PfWidth", Einst.PfWidth);
    reg.writeInteger("Vorausmin", Einst.Vorausmin);
    reg.writeInteger("Linienweite", Einst.Linienweite);
    reg.writeInteger("Einheiten", Einheiten);
    reg.writeBool("Tiefecheck", Einst.Tiefecheck);
    reg.writeInteger("Projektion", Karte.Projektion);
    reg.writeInteger("Com", Einst.Com);
    reg.writeString("ComGeraet", Einst.ComGeraet);
    reg.writeInteger("Baud", int(Einst.Baud));
    reg.writeInteger("Udpport", Einst.Udpport);
    reg.writeString("Navdat", Einst.Navdat);
    reg.writeString("Editroute", Einst.Editroute);
    reg.writeString("Editpunkte", Einst.Editpunkte);
    reg.writeInteger("S57Cat", Einst.S57Cat);
    reg.writeBool("S57Depth", Einst.S57Depth);
    reg.writeBool("S57Bathy", Einst.S57Bathy);
    reg.writeBool("S57Light", Einst.S57Light);
    reg.writeBool("S57Text", Einst.S57Text);
    reg.writeInteger("Savedepth", Einst.Savedepth);
    reg.writeInteger("Zeitdifferenz", Einst.Zeitdifferenz);
    reg.writeString("Wetterordner", o.Wetterordner);
    schreibeLage(reg, "", Einst.Haupt, true);
    reg.writeString("Seegebiet", Einst.Projekt);
    // Same prefix and read-only rules as in the geometry loop above, so only places refreshed
    // there are written.
    for (const mapview::Fenstereintrag& f : mapview::fenstereintraege()) {
        if (!f.praefix.isEmpty() && !f.nurGelesen)
            schreibeLage(reg, f.praefix, f.lage, f.groesse);
        if (f.schreiben)
            f.schreiben(reg);
    }
    // The result of sync is the result; saveeinstellungen reports false as the store's error text.
    return reg.sync();
}

QString saveeinstellungen()
{
    // The main window's normal place and size are saved whatever its state
    // (nimmVon takes a maximised window's normal geometry); it is turned
    // normal only afterwards, as the window manager resizes it later and its
    // size read right after would still be the maximised one.
    Dienste.stopnavigation();
    Dienste.setUpdateTimer(false);
    QString fehler;
    {
        // The store lives only within this block, so it is closed before the windows are changed.
        Einstellungen reg;
        if (!schreibeeinstellungen(reg))
            fehler = reg.schreibfehlerText();
    }
    if (QMainWindow* h = mapview::hauptfenster(); h && (h->isMaximized() || h->isMinimized() || h->isFullScreen()))
        h->showNormal();
    mapview::versteckeFensterAmEnde();
    // With night colours on, the saved system palette is put back.
    if (Ebenen.Nachtfarben)
        QApplication::setPalette(Farben.SystemFarben);
    // Empty means the settings were written without error.
    return fehler;
}
