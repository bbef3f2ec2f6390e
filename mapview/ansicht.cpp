/*
 * Writes texts into the main window's four status panels, creating the bar and its labels on first
 * use. It also turns the Windows-1252 texts of the coords formatting functions into QStrings.
 */
#include "mapview/ansicht.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "mapview/fensterregister.h"
#include "platform/cp1252.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace mapview {

namespace {
// The last text of each panel is stored even when no main window exists, so statusText never reads
// the labels.
QString statusTexte[4];
} // namespace

void setzeStatusStandard(int panel, const QString& text)
{
    // Panel numbers outside 0..3 are ignored without storing anything.
    if (panel < 0 || panel > 3)
        return;
    statusTexte[panel] = text;
    QMainWindow* haupt = mapview::hauptfenster();
    if (!haupt)
        return;
    auto* leiste = haupt->findChild<QStatusBar*>("StatusBar");
    if (!leiste) {
        leiste = new QStatusBar(haupt);
        leiste->setObjectName("StatusBar");
        leiste->setSizeGripEnabled(false);
        haupt->setStatusBar(leiste);
    }
    // The four labels are made together and found by the first one's name; panel 0 stretches, and
    // the others keep minimum widths of 220, 80 and 100 pixels.
    if (!leiste->findChild<QLabel*>("StatusPanel0")) {
        const int breiten[4] = {300, 220, 80, 100};
        for (int i = 0; i < 4; ++i) {
            auto* l = new QLabel(leiste);
            l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
            l->setTextFormat(Qt::PlainText);
            l->setMinimumWidth(breiten[i]);
            leiste->addWidget(l, i == 0 ? 1 : 0);
        }
    }
    if (auto* l = leiste->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel)))
        l->setText(text);
}

QString statusText(int panel)
{
    return (panel >= 0 && panel <= 3) ? statusTexte[panel] : QString();
}

QString positionText(double lat, double lon) { return platform::fromCp1252(::makeposition(lat, lon)); }
QString breiteText(double lat) { return platform::fromCp1252(::makebreite(lat)); }
QString laengeText(double lon) { return platform::fromCp1252(::makelaenge(lon)); }
QString kursText(double rad) { return platform::fromCp1252(::formatkurs(rad)); }
QString distanzText(double nm) { return platform::fromCp1252(::formatdistanz(nm)); }
QString masstabText(double nenner) { return platform::fromCp1252(::formatmasstab(nenner)); }

} // namespace mapview
