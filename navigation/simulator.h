#pragma once
// The simulator's arithmetic, without a window: the course and speed fields
// and their step operations, one second of dead reckoning, and the reader that
// replays the track points of a GPX file one at a time.
#include <QByteArray>
#include <QFile>
#include <QString>

struct TSchiffZustand;

namespace navigation {

// The first three characters of a course or speed field as a whole number;
// 0 when they hold no digits.
int simulFeldwert(const QString& text);

// Course field: three digits with leading zeros ("007"); speed field:
// right-aligned in three characters ("  7", " -3").
QString simulKurstext(int grad);
QString simulGeschwtext(int knoten);

// The step operations of the arrow keys and tool buttons. The course runs
// 1..360 (360 is north), the speed -9..999 knots.
int simulLinks(int kurs);
int simulRechts(int kurs);
int simulSchneller(int geschw);
int simulLangsamer(int geschw);

// One second of dead reckoning of the own ship at `kursGrad` and `knoten`.
// Returns the course in radians the ship now runs; when the step crossed a
// pole the ship is left just short of it and the course is turned round.
double simulKoppeln(TSchiffZustand& s, double kursGrad, double knoten, bool* gewendet = nullptr);

// Reads the track points of a GPX file line by line, one point per call, the
// way the program's own track recording writes them: "<trkpt lat=".." lon=..">"
// on one line, an optional "course=" on a following line, "</trkpt>".
class GpxAbspieler {
public:
    struct Punkt {
        double breite = 0, laenge = 0;
        bool mitKurs = false;
        double kursGrad = 0; // when mitKurs
    };

    // Opens the file; false with a message in `fehler` when it cannot be read
    // or holds no readable track point.
    bool oeffne(const QString& pfad, QString* fehler);
    void schliesse();
    bool offen() const { return m_datei.isOpen(); }

    // Reads up to the end of the next track point. `Punkt`: `p` holds its
    // position (and course when it carries one); `OhnePosition`: lines were
    // read but gave no usable position; `Ende`: no further point in the file.
    enum class Ergebnis { Punkt, OhnePosition, Ende };
    Ergebnis naechster(Punkt& p);

private:
    QFile m_datei;
    QByteArray zeile();
};

// The coordinate after `name=` in a line: the text inside the quotes that
// follow it. False when it is missing or not a number.
bool gpxAttribut(const QByteArray& zeile, const char* name, double& wert);

} // namespace navigation
