#pragma once
// The coordinate and number texts that the OSM cache stores, and the decoding
// of the cache's texts for display. They follow the main program's position
// texts exactly (same layout, same rounding).
#include <QByteArray>
#include <QString>

namespace osm {

// 12 characters: a blank (or the hundreds digit), two degree digits, the
// degree sign (byte 0xB0), minutes with three decimals, a blank and N/S.
QByteArray makebreite(double breite);
// The same for a longitude, with E/W.
QByteArray makelaenge(double laenge);
// A number with at least two digits ("07", "2015").
QByteArray formatzahl2(int zahl);
// An 8-bit cache text for display: the entities &#34; &#35; &#36; &#37;
// &#38; &#39; &lt; &gt; &quot; &apos; &amp; replaced, then read as UTF-8.
QString decodexmltext(const QByteArray& text);

} // namespace osm
