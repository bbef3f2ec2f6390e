#pragma once
// Position and value texts as the navigation code needs them. The program's
// coordinate-text routines live in coords/; until every one of them is there
// the navigation code reaches them only through these functions, so that one
// place switches over.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace navigation {

// One coordinate from a text in the position mask (DDD°MM.mmmm H, the degree
// sign as byte 0xB0): degrees, negative for S and W; exactly 0 gives 1e-10.
// `moeglich` as parsemaske gives it (minutes up to 60).
double maskeZuGrad(QByteArrayView text, bool* moeglich = nullptr);

// Texts for the panels and the course window.
QString positionText(double lat, double lon); // degrees and decimal minutes
QString breiteText(double lat);               // mask layout
QString laengeText(double lon);
QString kursText(double kursRad);
QString geschwText(double knoten);
QString distanzText(double sm);
QString zeitdauerText(double sekunden);
QString zahl2(int v); // two digits with a leading zero
// Depth in decimetres as text ("Land" for 65535).
QString wassertiefeText(double dm);

// The run-time's reader: the longest leading number of `t` (blanks skipped),
// 0 when there is none.
double zahlVorn(QByteArrayView t);
// Integer read: `ok` false when the text is not an integer in full.
int ganzzahl(QByteArrayView t, bool* ok);

} // namespace navigation
