/*
 * Holds the weather time as two packed integers (date yyyymmdd, time hhmm), set from the UTC clock
 * during static initialization. Converts them to and from QDateTime, the time field's text and the
 * SYNOP file-name text. Typed text is read field by field and clamped. Steps are computed through
 * QDateTime so that they roll over day, month and year ends, and a step that would leave
 * 2000..2199 leaves both values unchanged.
 */
#include "weather/kalender.h"

#include "coords/wertetexte.h"

#include <QDateTime>
#include <algorithm>

namespace {
int32_t datumJetzt()
{
    const QDate d = QDateTime::currentDateTimeUtc().date();
    // Every function here splits this decimal layout with /10000, /100%100 and %100.
    return d.year() * 10000 + d.month() * 100 + d.day();
}
// Only the full hour is kept: at 14:37 UTC this gives 1400.
int32_t stundeJetzt() { return QDateTime::currentDateTimeUtc().time().hour() * 100; }
} // namespace

int32_t KalenderDatum = datumJetzt();
int32_t KalenderZeit = stundeJetzt();

namespace weather {

QByteArray synopZeittext(int32_t datum, int32_t zeit)
{
    const int32_t minute = zeit % 100;
    // Only the minute decides the suffix: zeit 1445 gives "30" and 1415 gives "00".
    const char* mm = minute <= 19 ? "00" : minute == 20 ? "20" : "30";
    return formatzahl2(datum / 10000) + formatzahl2(datum / 100 % 100) + formatzahl2(datum % 100) +
           formatzahl2(zeit / 100) + mm;
}

QDateTime datumzuzeit(int32_t datum, int32_t zeit)
{
    return QDateTime(QDate(datum / 10000, datum / 100 % 100, datum % 100), QTime(zeit / 100, zeit % 100), Qt::UTC);
}

void zeitzudatum(const QDateTime& t, int32_t& datum, int32_t& zeit)
{
    const QDate d = t.date();
    datum = d.year() * 10000 + d.month() * 100 + d.day();
    zeit = t.time().hour() * 100 + t.time().minute();
}

QString kalenderText(int32_t datum, int32_t zeit)
{
    return QString::fromLatin1(formatzahl2(datum % 100) + "." + formatzahl2(datum / 100 % 100) + "." +
                               formatzahl4(datum / 10000) + " " + formatzahl2(zeit / 100) + ":" +
                               formatzahl2(zeit % 100) + ":00 Z");
}

namespace {
// The digits of text[von..von+n) up to the first other character; 0 without.
int feld(const QString& text, int von, int n)
{
    int v = 0;
    for (int i = von; i < von + n && i < text.size() && text.at(i).isDigit(); ++i)
        v = v * 10 + text.at(i).digitValue();
    return v;
}
} // namespace

TKalenderEingabe leseeingabe(const QString& text, bool viertelstunden)
{
    // These are the columns of "dd.mm.yyyy hh:mm". An unfilled mask position is not a digit, so
    // that field reads as 0 and the clamps below correct it; a month of 0 becomes 1.
    int tag = feld(text, 0, 2), monat = feld(text, 3, 2), jahr = feld(text, 6, 4);
    int stunde = feld(text, 11, 2), minute = feld(text, 14, 2);
    jahr = std::clamp(jahr, 2000, 2199);
    static const int laengen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    monat = std::clamp(monat, 1, 12);
    int laenge = laengen[monat - 1];
    if (monat == 2 && QDate::isLeapYear(jahr))
        laenge = 29;
    tag = std::clamp(tag, 1, laenge);
    stunde = std::min(stunde, 23);
    if (!viertelstunden)
        minute = 0;
    else
        minute = minute <= 7 ? 0 : minute <= 21 ? 15 : minute <= 37 ? 30 : minute <= 51 ? 45 : 0;
    TKalenderEingabe e;
    e.Datum = jahr * 10000 + monat * 100 + tag;
    e.Zeit = stunde * 100 + minute;
    e.Text = kalenderText(e.Datum, e.Zeit);
    return e;
}

void kalenderSchritt(int32_t& datum, int32_t& zeit, int minuten)
{
    static const QDateTime erste(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    static const QDateTime letzte(QDate(2199, 12, 31), QTime(23, 59), Qt::UTC);
    // Going through QDateTime lets a step cross a day end: 2330 plus 60 minutes gives 0030 of the
    // next day.
    const QDateTime t = datumzuzeit(datum, zeit).addSecs(qint64(minuten) * 60);
    if (t < erste || t > letzte)
        return; // the field would refuse the date: the time stays
    zeitzudatum(t, datum, zeit);
}

void kalenderSynoptischerSchritt(int32_t& datum, int32_t& zeit, int richtung)
{
    for (int i = 0; i < 3; ++i) {
        const int32_t vorher = datum * 10000 + zeit;
        kalenderSchritt(datum, zeit, richtung < 0 ? -60 : 60);
        // Three hour steps are enough to reach a multiple of three. Going forward from 1300 gives
        // 1400 and then stops at 1500.
        if ((zeit / 100) % 3 == 0 || datum * 10000 + zeit == vorher)
            break;
    }
}

void kalenderJetzt(const QDateTime& lokal, int32_t zeitdiff, int32_t& datum, int32_t& zeit)
{
    const QDateTime t = lokal.addSecs(-qint64(zeitdiff) * 3600);
    datum = t.date().year() * 10000 + t.date().month() * 100 + t.date().day();
    zeit = t.time().hour() * 100;
}

} // namespace weather
