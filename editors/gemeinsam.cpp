/*
 * Implements the shared helpers. Calls into the map window are guarded by a check that both the
 * map form and its picture exist. Position texts pass between QString and the CP1252 bytes the
 * coordinate routines take. The file also holds a clipped substring and a prefix number reader,
 * and the flow for unsaved changes, with project updates after a file is saved or deleted.
 */
#include "editors/gemeinsam.h"

#include "editors/achtungform.h"
#include "project/projektform.h"

#include "coords/geostring.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <QFile>
#include <QWidget>

namespace editors {

int kartenCursor()
{
    // crCross is the fallback whenever either the map form or its picture is missing.
    return KartenForm && KartenForm->KartenImage ? KartenForm->kartenCursor() : crCross;
}

void setzeKartenCursor(int nummer)
{
    if (KartenForm && KartenForm->KartenImage)
        KartenForm->setKartenCursor(nummer);
}

void neuzeichnen()
{
    if (KartenForm && KartenForm->KartenImage)
        KartenForm->neuzeichnen();
}

QString positionText(double lat, double lon)
{
    // The coordinate routines work on 8-bit text, so the strings are converted through CP1252 in
    // both directions.
    return platform::fromCp1252(::makeposition(lat, lon));
}

bool liesPosition(const QString& text, double& lat, double& lon)
{
    return ::parseposition(platform::toCp1252(text), lat, lon);
}

double leseAnfang(const QByteArray& text)
{
    // The longest leading piece that reads as a whole number.
    for (qsizetype n = text.size(); n > 0; --n) {
        int code = 0;
        const double v = platform::val(std::string_view(text.constData(), size_t(n)), &code);
        if (code == 0)
            return v;
    }
    return 0;
}

QByteArray zeichen(const QByteArray& text, int a, int b)
{
    // Worked example on "ABCDE": a=0, b=9 is clipped to 1..5 and returns the whole text. a=4, b=2
    // returns an empty array.
    if (a < 1)
        a = 1;
    if (b > text.size())
        b = int(text.size());
    if (b < a)
        return {};
    return text.mid(a - 1, b - a + 1);
}

QFont festeSchrift(int punkte)
{
    QFont f(QStringLiteral("Liberation Mono"), punkte);
    f.setStyleHint(QFont::Monospace);
    return f;
}

void alsWerkzeugfenster(QWidget* w)
{
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::WindowStaysOnTopHint);
}

bool aenderungenAbfragen(bool ungespeichert, const std::function<int()>& frage,
                         const std::function<void()>& speichern, const std::function<void()>& verwerfen)
{
    if (!ungespeichert)
        return true;
    // A missing question counts as cancel, so nothing is saved or dropped.
    const int antwort = frage ? frage() : TAchtungForm::mrAbbr;
    if (antwort == TAchtungForm::mrJa)
        speichern();
    else if (antwort == TAchtungForm::mrNein)
        verwerfen();
    // Returns false whenever there were unsaved changes, even after saving or dropping. The caller
    // must check its own state to learn the outcome.
    return false;
}

void insProjekt(const QString& zeile)
{
    if (!ProjektForm)
        return;
    // The order is: add the line, write the project file, then re-import.
    ProjektForm->adddaten(zeile);
    ProjektForm->saveproj();
    ProjektForm->aktualisieren();
}

void loescheGewaehlteDatei(const std::function<QString()>& dialog, const std::function<void()>& neu)
{
    const QString datei = dialog ? dialog() : QString();
    if (datei.isEmpty())
        return;
    QFile::remove(datei);
    // After removal the editor starts a fresh file through neu, and then the project is refreshed.
    neu();
    if (ProjektForm)
        ProjektForm->aktualisieren();
}

void zentriereAufText(const QString& text)
{
    if (text.isEmpty())
        return;
    // The latitude goes into Karte.Hochwert and the longitude into Karte.Rechtswert.
    liesPosition(text, Karte.Hochwert, Karte.Rechtswert);
    neuzeichnen();
}

} // namespace editors
