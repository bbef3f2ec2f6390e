/*
 * The per-tick navigation update. navTick stops the timer, polls the sources, and on a fix with a
 * new GPS second calls updateposition. That function writes the panels and the status-bar bearing
 * to the mouse, refreshes the course window, runs the map-follow logic and adds track points. It
 * then does once-per-second work against the wall clock and restarts the timer. All of it reads
 * and writes the shared Schiff, Karte, Maus and Ais states and the settings. Course-window
 * controls are found by name inside KursForm, so the code runs whether or not that window exists.
 */
#include "navigation/neuerfix.h"

#include "mapview/ansichtsteuerung.h"
#include "mapview/dienste.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "navigation/ais.h"
#include "navigation/aisform.h"
#include "navigation/eigenschiff.h"
#include "navigation/gpxspur.h"
#include "navigation/kursform.h"
#include "navigation/navanzeige.h"
#include "navigation/naveinstellungen.h"
#include "navigation/navtexte.h"
#include "navigation/quellen.h"
#include "platform/zahlen.h"

#include <QDateTime>
#include <QListWidget>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace navigation {

namespace {

void zeichnekarte()
{
    if (KartenForm)
        KartenForm->neuzeichnen();
}

// The mouse position on the map is taken unless a zoom box, rubber band or
// measure line owns the status bar.
bool linieAktiv()
{
    // While any of these is set, status panels 2 and 3 are left to its owner.
    return Maus.ZoomboxAktiv || Maus.MessLinieAktiv || Maus.GummibandPunkte.Gezeichnet1 ||
           Maus.GummibandPunkte.Gezeichnet2;
}

void statuszeile(int panel, const QString& text)
{
    const QByteArray name = "StatusPanel" + QByteArray::number(panel);
    setzeText(name.constData(), text);
}

// A number from the first `n` characters of a mask text; false when it does
// not read cleanly.
bool maskenZahl(const QString& text, int n, double& wert)
{
    int code = 0;
    // Only the first `n` characters are read, which cuts off the rest of the mask. A nonzero code
    // means the text did not convert cleanly.
    wert = platform::val(text.left(n).toLatin1(), &code);
    return code == 0;
}

QListWidget* wegpunktListe()
{
    if (QWidget* k = control("KursForm"))
        return k->findChild<QListWidget*>("ListBox");
    return nullptr;
}

// Controls of the course window, looked up inside it.
QObject* imKursfenster(const char* name)
{
    // The search stays inside the course window, so controls of the same name in other windows are
    // never hit.
    if (QWidget* k = control("KursForm"))
        return k->findChild<QObject*>(QString::fromLatin1(name));
    return nullptr;
}

bool kursBox(const char* name)
{
    QObject* b = imKursfenster(name);
    return b && b->property("checked").toBool();
}

void kursSetze(const char* name, const QString& text)
{
    if (QObject* o = imKursfenster(name))
        o->setProperty("text", text);
}

QString kursLesen(const char* name)
{
    QObject* o = imKursfenster(name);
    return o ? o->property("text").toString() : QString();
}

// The distance alarm on screen: the alarm box and the distance in white on red.
void alarmZeigen(bool an)
{
    for (const char* name : {"AlarmCheckBox", "ZielEntLabel"}) {
        auto* w = qobject_cast<QWidget*>(imKursfenster(name));
        // The alarmAn property remembers the current state, so the palette changes only when the
        // state flips.
        if (!w || w->property("alarmAn").toBool() == an)
            continue;
        w->setProperty("alarmAn", an);
        w->setAutoFillBackground(an);
        // When the alarm goes off, the parent's palette is copied back, which restores the normal
        // look.
        QPalette p = w->parentWidget() ? w->parentWidget()->palette() : w->palette();
        if (an) {
            for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                p.setColor(gruppe, QPalette::Window, Qt::red);
                p.setColor(gruppe, QPalette::WindowText, Qt::white);
                p.setColor(gruppe, QPalette::Text, Qt::white);
            }
        }
        w->setPalette(p);
    }
}

// The colour of the deviation arrow (the whole edit, in every state).
void pfeilFarbe(platform::TColor farbe)
{
    if (auto* w = qobject_cast<QWidget*>(imKursfenster("PfeilEdit"))) {
        QPalette p = w->palette();
        const QColor c = platform::toQColor(farbe);
        for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (auto rolle : {QPalette::Base, QPalette::Window, QPalette::Text})
                p.setColor(gruppe, rolle, c);
        w->setPalette(p);
    }
}

void kursfenster()
{
    NavEinstellungen& e = navEinstellungen();
    TSchiffZustand& s = Schiff;
    kursSetze("SchiffBrtLabel", breiteText(s.Hochwertsh));
    kursSetze("SchiffLngLabel", laengeText(s.Rechtswertsh));
    kursSetze("SchiffKLabel", kursText(s.SchiffKurs));
    kursSetze("SchiffVLabel", geschwText(s.SchiffGeschw));
    kursSetze("ZeitLabel", zahl2(s.GpsStunde) + ":" + zahl2(s.GpsMinute) + ":" + zahl2(s.GpsSekunde) + " Z");
    double b = 0, d = 0;
    // Gives the bearing `b` in radians and the distance `d` from the ship to the target.
    getpeilung(s.Hochwertsh, s.Rechtswertsh, e.Hochwertzi, e.Rechtswertzi, b, d);
    kursSetze("ZielEntLabel", distanzText(d));
    kursSetze("ZielRLabel", kursText(b));

    QString zeit = "xx:xx:xx s";
    double abweichung = 0;
    bool alarmAnzeige = false;
    // ZielEntfernung still holds the last tick's distance. A growing distance, or a speed of 1
    // knot or less, means no time to go, a grey arrow and no alarm. Example: 8 nm at 6 kn gives
    // 8*3600/6 = 4800 s.
    if (s.SchiffGeschw > 1 && s.ZielEntfernung >= d) {
        zeit = zeitdauerText(d * 3600.0 / s.SchiffGeschw);
        // Wraps the difference into -π to π. A course of 350° against a bearing of 10° gives 340°,
        // which becomes -20°.
        abweichung = s.SchiffKurs - b;
        if (abweichung < -M_PI)
            abweichung += 2 * M_PI;
        if (abweichung > M_PI)
            abweichung -= 2 * M_PI;
        abweichung = abweichung * 180.0 / M_PI;
        pfeilFarbe(platform::clRed);
        double alarm = 0;
        // The threshold is the first three characters of AlarmMaskEdit. The tone sounds on every
        // tick while the ship is inside that distance.
        if (kursBox("AlarmCheckBox") && maskenZahl(kursLesen("AlarmMaskEdit"), 3, alarm) && alarm >= d) {
            signalton();
            alarmAnzeige = true;
        }
    } else {
        pfeilFarbe(platform::clGray);
    }
    // The alarm is shown as well as sounded: many desktops mute the bell.
    alarmZeigen(alarmAnzeige);

    if (QListWidget* liste = wegpunktListe(); liste && liste->currentRow() >= 0) {
        double wechsel = 0;
        // The route moves on when the distance falls to the first four characters of
        // NeuerkursMaskEdit or below.
        if (maskenZahl(kursLesen("NeuerkursMaskEdit"), 4, wechsel) && wechsel >= d) {
            int zeile = liste->currentRow();
            // With GegenkursCheckBox ticked, the route is walked backwards.
            zeile = kursBox("GegenkursCheckBox") ? zeile - 1 : zeile + 1;
            // Stepping past either end clears the selection, which ends the route.
            if (zeile < 0 || zeile >= liste->count())
                zeile = -1;
            liste->setCurrentRow(zeile);
            if (zeile >= 0) {
                const QByteArray eintrag = liste->item(zeile)->text().toLatin1();
                // Only entries that start with a blank hold a position: latitude in columns 0 to
                // 12, longitude in 16 to 28. Any other entry clears the selection.
                if (eintrag.startsWith(' ')) {
                    e.Hochwertzi = maskeZuGrad(eintrag.mid(0, 13));
                    e.Rechtswertzi = maskeZuGrad(eintrag.mid(16, 13));
                    zielInsKursfenster();
                    zeichnekarte();
                    signalton();
                } else {
                    liste->setCurrentRow(-1);
                }
            }
        }
    }
    // Stored after use, so the next tick compares against this distance.
    s.ZielEntfernung = d;
    kursSetze("ZielZeitLabel", zeit);
    if (QObject* bar = imKursfenster("TrackBar"))
        bar->setProperty("value", int(std::clamp<long long>(platform::roundEven(abweichung), -45, 45)));
}

bool nahe(int a, int b) { return std::abs(a - b) <= 50; }
bool zwischen(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The sector boxes of the look-ahead mode on north-up maps.
int sektorCode(int s, int x, int y)
{
    const TKartenZustand& k = Karte;
    const int xm = k.KartenXMax, ym = k.KartenYMax;
    const bool xMitte = nahe(x, k.KartenMitteX), yMitte = nahe(y, k.KartenMitteY);
    const bool xLinks = zwischen(x, 30, 100), xRechts = zwischen(x, xm - 100, xm - 30);
    const bool yOben = zwischen(y, 30, 100), yUnten = zwischen(y, ym - 100, ym - 30);
    struct Sektor { int von, bis; bool ok; int code; };
    const Sektor tabelle[] = {
        {34, 36, xMitte && yUnten, 101}, {0, 2, xMitte && yUnten, 101},
        {3, 6, xLinks && yUnten, 102},   {7, 11, xLinks && yMitte, 103},
        {12, 15, xLinks && yOben, 104},  {16, 20, xMitte && yOben, 105},
        {21, 24, xRechts && yOben, 106}, {25, 29, xRechts && yMitte, 107},
        {30, 33, xRechts && yUnten, 108},
    };
    for (const Sektor& t : tabelle)
        if (s >= t.von && s <= t.bis)
            return t.ok ? 0 : t.code;
    return 0;
}

void folgen()
{
    TKartenZustand& k = Karte;
    const TSchiffZustand& s = Schiff;
    const NavEinstellungen& e = navEinstellungen();
    int32_t x = 0, y = 0;
    geotopixel(s.Hochwertsh, s.Rechtswertsh, x, y);
    // Reset on every call; only the course-up branch sets it again.
    k.KursOben = 0;
    // A pixel outside ±32000 means the ship is far off the map, so nothing is recentred.
    if (!(x > -32000 && x < 32000 && y > -32000 && y < 32000))
        return;
    auto mitte = [](int code) { mapview::ansicht::setmitte(code); };
    const bool ausMitte = !nahe(x, k.KartenMitteX) || !nahe(y, k.KartenMitteY);
    // The boxes are checked in this order, and the first ticked one decides.
    if (kursBox("SchiffnordCheckBox")) {
        if (ausMitte)
            mitte(2);
    } else if (kursBox("VorausCheckBox")) {
        // Below PfGeschw, look-ahead falls back to plain centring.
        if (s.SchiffGeschw < e.PfGeschw) {
            if (ausMitte)
                mitte(2);
        } else if (k.Masstab > 19 && k.Projektion > 0) {
            const int w = int(platform::roundEven(s.SchiffKurs * 180.0 / M_PI));
            // 1 unless the course is within 3° of north. The map is recentred when the ship leaves
            // the band 30 to 100 px above the bottom edge, or when the course has turned more than
            // 1° since the last rotation.
            k.KursOben = (w >= 4 && w <= 356) ? 1 : 0;
            if (!nahe(x, k.KartenMitteX) || y < k.KartenYMax - 100 || y > k.KartenYMax - 30 ||
                std::abs(w - Schiff.LetzterDrehwinkel) > 1) {
                mitte(3);
                Schiff.LetzterDrehwinkel = w;
            }
        } else {
            // A course of 0.5 rad is about 28.6°, which gives 2.86 and so sector 3.
            const int sek = int(platform::roundEven(s.SchiffKurs * 18.0 / M_PI));
            if (const int code = sektorCode(sek, x, y))
                mitte(code);
        }
    } else if (kursBox("TrueMotionCheckBox")) {
        // True motion recentres only when the ship comes within 100 px of an edge.
        if (x < 100 || x > k.KartenXMax - 100 || y < 100 || y > k.KartenYMax - 100)
            mitte(2);
    }
}

} // namespace

void aisAuswahl()
{
    // Runs once for each new selection, and only for an index inside the target array.
    if (!Ais.AisAuswahlNeu || Ais.AisAuswahl < 0 || Ais.AisAuswahl >= AisZielAnzahl)
        return;
    if (AisForm)
        AisForm->zeichneais(Ais.AisAuswahl);
    if (Ais.AisFolgen) {
        const TAisZiel& z = Ais.AisZiele[size_t(Ais.AisAuswahl)];
        // Lat and Lon are divided by 600000 to give degrees, so they are held in ten-thousandths
        // of a minute.
        Karte.Hochwert = z.Lat / 600000.0;
        Karte.Rechtswert = z.Lon / 600000.0;
        zeichnekarte();
    }
    Ais.AisAuswahlNeu = false;
}

QTimer* navTimer()
{
    return KartenForm ? KartenForm->NavTimer : nullptr;
}

void zielInsKursfenster()
{
    const TEinstellungen& e = navEinstellungen();
    if (KursForm)
        KursForm->setzeZiel(breiteText(e.Hochwertzi), laengeText(e.Rechtswertzi));
}

// Fills the GPS clock fields from local time, not UTC.
void setzeGpsUhrLokal()
{
    const QDateTime t = QDateTime::currentDateTime();
    Schiff.GpsJahr = int16_t(t.date().year());
    Schiff.GpsMonat = int16_t(t.date().month());
    Schiff.GpsTag = int16_t(t.date().day());
    Schiff.GpsStunde = int16_t(t.time().hour());
    Schiff.GpsMinute = int16_t(t.time().minute());
    Schiff.GpsSekunde = int16_t(t.time().second());
}

void navTick(QTimer* timer)
{
    // Stopped for the duration of the tick and started again at the end; pollen receives the timer
    // as well.
    if (timer)
        timer->stop();
    TSchiffZustand& s = Schiff;
    // Falls by one per tick and never below 0.
    if (s.PositionFrische > 0)
        --s.PositionFrische;
    NavQuellen::instanz().pollen(timer);

    // A repeat of the same GPS second is ignored, so the update runs at most once per second.
    if (s.NeuePosition && s.GpsSekunde != s.LetzteSekunde) {
        updateposition();
        // The ship is redrawn only when its position has changed.
        if (s.Hochwertsh != s.LetzteHochwertsh || s.Rechtswertsh != s.LetzteRechtswertsh) {
            zeichneschiff();
            s.LetzteHochwertsh = s.Hochwertsh;
            s.LetzteRechtswertsh = s.Rechtswertsh;
        }
        s.LetzteSekunde = s.GpsSekunde;
        s.NeuePosition = false;
    }

    aisAuswahl();

    const int sekunde = QTime::currentTime().second();
    // This block runs once per wall-clock second.
    if (sekunde != s.LetzteUhrSekunde) {
        aisaltern();
        // Track points held by a full disk are tried once a second, so that
        // they reach the file when room comes back while no fix comes.
        gpxNachtragen();
        // The countdown to the next automatic redraw, set by every screen redraw.
        if (auto* z = qobject_cast<mapview::Zeitgeber*>(timer); z && z->Tag > 0) {
            --z->Tag;
            // Example: Tag 3 counts down to 2, then to 1, which triggers the redraw; the next
            // second takes it to 0, and counting stops.
            if (z->Tag == 1)
                zeichnekarte();
        }
        // Above 90 the panels turn black and below 10 they turn grey. In between the colour stays
        // as it is.
        if (s.PositionFrische > 90) {
            for (const char* n : {"LaLoPanel", "KursPanel", "GeschwPanel"})
                setzeSchriftfarbe(n, platform::clBlack);
        } else if (s.PositionFrische < 10) {
            for (const char* n : {"LaLoPanel", "KursPanel", "GeschwPanel", "TiefePanel"})
                setzeSchriftfarbe(n, platform::clGray);
        }
        s.LetzteUhrSekunde = sekunde;
    }
    if (timer)
        timer->start();
}

} // namespace navigation

// Called once per new GPS second. It writes the panels and the bearing and distance to the mouse,
// refreshes the course window if it is visible, and runs the follow logic.
void updateposition()
{
    using namespace navigation;
    TSchiffZustand& s = Schiff;
    setzeText("LaLoPanel", positionText(s.Hochwertsh, s.Rechtswertsh));
    setzeText("KursPanel", kursText(s.SchiffKurs));
    setzeText("GeschwPanel", geschwText(s.SchiffGeschw));

    if (!linieAktiv()) {
        double b = 0, d = 0;
        getpeilung(s.Hochwertsh, s.Rechtswertsh, Maus.MausHochwert, Maus.MausRechtswert, b, d);
        statuszeile(2, kursText(b));
        statuszeile(3, distanzText(d));
    }
    if (istSichtbar("KursForm"))
        kursfenster();
    folgen();
    // One track point per ten-second slot: seconds 0 to 9 are slot 0, 10 to 19 are slot 1.
    if (s.GpsSekunde / 10 != s.GpxSlot) {
        addgpxpunkt();
        s.GpxSlot = s.GpsSekunde / 10;
    }
}
