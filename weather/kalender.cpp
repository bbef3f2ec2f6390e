#include "weather/kalender.h"

#include "coords/wertetexte.h"

#include <QDateTime>

namespace {
int32_t datumJetzt()
{
    const QDate d = QDateTime::currentDateTimeUtc().date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}
int32_t stundeJetzt() { return QDateTime::currentDateTimeUtc().time().hour() * 100; }
} // namespace

int32_t KalenderDatum = datumJetzt();
int32_t KalenderZeit = stundeJetzt();

namespace weather {

void setzeKalenderAufJetzt()
{
    const QDateTime t = QDateTime::currentDateTimeUtc();
    KalenderDatum = t.date().year() * 10000 + t.date().month() * 100 + t.date().day();
    KalenderZeit = t.time().hour() * 100;
}

QByteArray synopZeittext(int32_t datum, int32_t zeit)
{
    const int32_t minute = zeit % 100;
    const char* mm = minute <= 19 ? "00" : minute == 20 ? "20" : "30";
    return formatzahl2(datum / 10000) + formatzahl2(datum / 100 % 100) + formatzahl2(datum % 100) +
           formatzahl2(zeit / 100) + mm;
}

} // namespace weather
