/*
 * Builds the title line of a printed map. When PELAGOR_DRUCKEN is defined, it also keeps one
 * printer for the whole program and prints a map picture on a single page. druckeKarte writes the
 * title at the top of the page, scales the picture with its aspect ratio kept into the area below
 * two text lines, centres it across the page and draws a frame around it.
 */
#include "app/drucken.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "platform/cp1252.h"

namespace app {

QString drucktitel(const QString& karte, double masstabnenner, double breite, double laenge)
{
    // Three parts, each separated by three spaces; scale and position text arrive in CP1252 and
    // are converted.
    return QStringLiteral("%1   %2   %3")
        .arg(karte, platform::fromCp1252(formatmasstab(masstabnenner)),
             platform::fromCp1252(makeposition(breite, laenge)));
}

} // namespace app

#ifdef PELAGOR_DRUCKEN
#include "platform/canvas.h"

#include <QPainter>
#include <QPrinter>

namespace app {

QPrinter& drucker()
{
    // Made on the first call and shared by every later caller.
    static QPrinter p(QPrinter::HighResolution);
    return p;
}

bool druckeKarte(QPrinter& p, const QImage& karte, const QString& titel)
{
    if (karte.isNull())
        return false;
    p.setDocName(titel);
    // Only page 1 is printed.
    p.setFromTo(1, 1);
    // The page is turned to the map's shape, so that the map prints as large
    // as the page allows.
    p.setPageOrientation(karte.width() > karte.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter m;
    if (!m.begin(&p))
        return false;
    // The printable area in device pixels at the printer's resolution, which all coordinates below
    // use.
    const QRect seite = p.pageLayout().paintRectPixels(p.resolution());
    QFont f(platform::systemFontFamily(QStringLiteral("Arial")));
    f.setPointSizeF(10);
    m.setFont(f);
    const QFontMetrics fm(m.font(), &p);
    // Two line heights: one for the title and one as a gap above the picture.
    const int kopf = fm.height() * 2;
    m.drawText(QRect(0, 0, seite.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, titel);
    const QSize platz(seite.width(), seite.height() - kopf);
    QSize groesse = karte.size();
    // Example: a 1000 x 500 picture in a 4000 x 5000 area becomes 4000 x 2000.
    groesse.scale(platz, Qt::KeepAspectRatio);
    const QRect ziel(QPoint((seite.width() - groesse.width()) / 2, kopf), groesse);
    m.drawImage(ziel, karte);
    m.setPen(QPen(Qt::black, 0));
    // Pen width 0 gives a one-device-pixel line; the -1 keeps the frame on the picture's last row
    // and column.
    m.drawRect(ziel.adjusted(0, 0, -1, -1));
    return m.end();
}

} // namespace app
#endif
