/*
 * Shows the report window for a clicked station: showsynop and showmetar turn the clicked pixel
 * into a position, fetch the display lines from synopAnzeige or metarAnzeige and hand them to
 * zeige, which fills the list, widens the window and writes back the station's pixel. The window
 * registers itself with the window register under its name with a default position.
 */
#include "weather/wetterform.h"

#include "mapview/dienste.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "weather/kalender.h"
#include "weather/wetterebene.h"
#include "weather/wettertexte.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <QVBoxLayout>

TWetterForm* WetterForm = nullptr;

TWetterForm::TWetterForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("WetterForm");
    mapview::meldeFensterAn("WetterForm", [] { return static_cast<QWidget*>(WetterForm); })
        .position("Wetter", {60, 60});
    setWindowTitle(QString::fromUtf8("Wetter"));
    QFont f(platform::systemFontFamily("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
    resize(596, 337);

    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setToolTip("Wetter");
    ListBox->setStatusTip("Wetter");
    QFont mono(platform::systemFontFamily("Courier New"));
    mono.setPixelSize(13);
    ListBox->setFont(mono);
    ListBox->setUniformItemSizes(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(ListBox);
}

namespace {
void zeige(TWetterForm* f, const weather::TWetteranzeige& a, double lat, double lon, int32_t& x, int32_t& y)
{
    f->ListBox->clear();
    int breitest = 0;
    const QFontMetrics fm(f->ListBox->font());
    for (const QByteArray& z : a.Zeilen) {
        const QString zeile = platform::fromCp1252(z);
        f->ListBox->addItem(zeile);
        breitest = std::max(breitest, fm.horizontalAdvance(zeile));
    }
    // The window grows to the longest line in the font of this platform (up
    // to the screen), so no report line is cut off.
    const int noetig = breitest + 2 * f->ListBox->frameWidth() + f->ListBox->verticalScrollBar()->sizeHint().width() + 12;
    // Example: a widest line of 700 pixels gives more than 712 once frame, scroll bar and 12 are
    // added; the width is at least 596 unless the screen minus 40 is narrower, and the window only
    // grows, never shrinks.
    int breite = std::max(596, noetig);
    if (const QScreen* s = f->screen())
        breite = std::min(breite, s->availableGeometry().width() - 40);
    if (breite > f->width())
        f->resize(breite, f->height());
    f->show();
    // When the report supplied a position, the station's own coordinates replace the clicked ones,
    // so x and y come back as the station's pixel; otherwise the click goes round through
    // pixeltogeo and geotopixel.
    if (a.Gelesen) {
        lat = a.Position.breiteGrad();
        lon = a.Position.laengeGrad();
    }
    geotopixel(lat, lon, x, y);
}
} // namespace

void TWetterForm::showsynop(int32_t& index, int32_t& x, int32_t& y)
{
    double lat, lon;
    pixeltogeo(x, y, lat, lon);
    zeige(this, weather::synopAnzeige(index, KalenderDatum, KalenderZeit), lat, lon, x, y);
}

void TWetterForm::showmetar(int32_t& index, int32_t& x, int32_t& y)
{
    double lat, lon;
    pixeltogeo(x, y, lat, lon);
    zeige(this, weather::metarAnzeige(index), lat, lon, x, y);
}
