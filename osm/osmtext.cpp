#include "osm/osmtext.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "coords/xmldatei.h"

// The OSM cache stores its texts exactly as the main program's position and
// number routines write them; these are the same routines under the OSM names.
namespace osm {

QByteArray makebreite(double breite) { return ::makebreite(breite); }
QByteArray makelaenge(double laenge) { return ::makelaenge(laenge); }
QByteArray formatzahl2(int zahl) { return ::formatzahl2(zahl); }
QString decodexmltext(const QByteArray& text) { return ::decodexmltext(text); }

} // namespace osm
