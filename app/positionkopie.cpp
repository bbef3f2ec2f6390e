/*
 * Builds the texts the user takes out of the program at once. mobzeile reads the own-ship state
 * Schiff, and positionskopie reads the mouse state Maus. Both return 8-bit text, which
 * insKlemmbrett turns from code page 1252 into clipboard text and schreibeKursorposition writes to
 * the track folder.
 */
#include "app/positionkopie.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"

#include <QClipboard>
#include <QGuiApplication>

namespace app {

QByteArray mobzeile()
{
    const TSchiffZustand& s = Schiff;
    QByteArray z;
    // The year always fills its four columns, also before the first fix.
    z += formatzahl2(s.GpsTag) + '.' + formatzahl2(s.GpsMonat) + '.' + formatzahl4(s.GpsJahr);
    z += ' ' + formatzahl2(s.GpsStunde) + ':' + formatzahl2(s.GpsMinute) + ':' + formatzahl2(s.GpsSekunde);
    z += " >";
    z += makebreite(s.Hochwertsh) + ' ';
    z += " / ";
    z += makelaenge(s.Rechtswertsh) + ' ';
    z += ' ' + formatkurs1(s.SchiffKurs);
    z += ' ' + formatgeschw1(s.SchiffGeschw);
    return z;
}

QByteArray positionskopie()
{
    const TMausZustand& m = Maus;
    // When the two box corners are the same point, no box counts as dragged and only the mouse
    // position is copied.
    if (m.ZoomboxHochwert1 != m.ZoomboxHochwert2 || m.ZoomboxRechtswert1 != m.ZoomboxRechtswert2)
        return makepositionzeile(m.ZoomboxHochwert1, m.ZoomboxRechtswert1) +
               makepositionzeile(m.ZoomboxHochwert2, m.ZoomboxRechtswert2);
    return makepositionzeile(m.MausHochwert, m.MausRechtswert);
}

void insKlemmbrett(const QByteArray& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(platform::fromCp1252(text));
}

bool schreibeKursorposition(const QByteArray& text)
{
    const QString ordner = platform::ordner().Trackordner;
    // With no track folder set, this fails at once instead of writing the bare file name relative
    // to the working folder.
    if (ordner.isEmpty())
        return false;
    return platform::schreibeSicher(ordner + QStringLiteral("Kursorposition.txt"), text);
}

} // namespace app
