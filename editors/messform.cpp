/*
 * Measure window driven by map clicks. Each setposition call appends a point to both ListBox and
 * Messpunkte, which stay in step by index, then draws the path on the map with messeintrag and
 * recomputes it with messen. messen writes each leg's length into its list line and sets the total
 * length and the area from messflaeche. setpolyline and setpolygon end a measurement by switching
 * the map cursor away from crMess. Clearing the list (Neu, reopening or closing) resets cursor and
 * map.
 */
#include "editors/messform.h"

#include "coords/einheiten.h"
#include "editors/gemeinsam.h"
#include "mapview/dienste.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

TMessForm* MessForm = nullptr;

namespace editors {

namespace {
QString fix(double x, int stellen)
{
    return QString::fromLatin1(platform::strFixed(x, 7, stellen));
}
} // namespace

QString formatstrecke(double sm)
{
    // With Einheiten 0, nautical miles with one decimal, under 1 nm metres: 0.5 nm gives 926 m.
    // Otherwise kilometres via 1.852, so 0.3 nm gives 556 m.
    if (Einheiten == 0)
        return sm >= 1 ? fix(sm, 1) + " nm" : fix(sm * 1852, 0) + " m";
    const double v = sm * 1.852;
    return v >= 1 ? fix(v, 1) + " km" : fix(v * 1000, 0) + " m";
}

QString formatflaeche(double a)
{
    const bool see = Einheiten == 0;
    // One degree of latitude is 60 nm, so a square degree is 3600 nm²; in kilometres it is (60 ×
    // 1.852)² = 111.12² = 12347.6544 km².
    const double u = see ? a * 3600 : a * 12347.6544;
    const QString einheit = see ? QString::fromUtf8(" nm²") : QString::fromUtf8(" km²");
    // The decimals shrink as the value grows, so the number keeps about six significant digits.
    if (u >= 100000)
        return fix(u, 0) + einheit;
    if (u >= 10000)
        return fix(u, 1) + einheit;
    if (u >= 1000)
        return fix(u, 2) + einheit;
    if (u >= 100)
        return fix(u, 3) + einheit;
    if (u >= 10)
        return fix(u, 4) + einheit;
    if (u >= 0.01)
        return fix(u, 5) + einheit;
    // Below 0.01 of the unit, square metres are shown; both branches give the same metres, since
    // 3600 × 1852² = 12347.6544 × 10⁶ = 12347654400, and 0.005 km² shows 5000 m².
    const double m = see ? a * 12347654400.0 : u * 1000000.0;
    return fix(m, 0) + QString::fromUtf8(" m²");
}

double kurzeLaenge(double laenge, double bezug)
{
    const double d = laenge - bezug;
    // The negated test also returns a NaN difference unchanged.
    if (!(std::fabs(d) > 180))
        return laenge;
    // Moves by whole turns: 179 against -179 gives d = 358, rounding 358/360 to 1, so -181.
    return laenge - 360.0 * std::round(d / 360.0);
}

double messflaeche(const TMesspunkt* punkte, int n)
{
    // Two or fewer points enclose nothing.
    if (n <= 2)
        return 0;
    // x = (longitude - the first point's longitude) x cos latitude: shrinking
    // the longitudes by the cosine is not a shift, so counted from 0° the same
    // shape would measure more the farther east or west it lies. Each longitude
    // is taken the short way from the first point's, so a measurement across
    // 180° is one polygon, not one around the earth. A first point at 0°
    // subtracts nothing.
    const double laenge0 = punkte[0].Laenge;
    auto x = [punkte, laenge0](int i) {
        // Each point's longitude is shrunk by the cosine of its own latitude.
        return (kurzeLaenge(punkte[i].Laenge, laenge0) - laenge0) * std::cos(punkte[i].Breite * M_PI / 180.0);
    };
    auto y = [punkte](int i) { return punkte[i].Breite; };
    double s = 0;
    for (int i = 1; i < n; ++i)
        s += (y(i - 1) + y(i)) * (x(i - 1) - x(i));
    // The closing term runs from the last point back to the first; when setpolygon appended a copy
    // of the first point, this term is zero.
    s += (y(n - 1) + y(0)) * (x(n - 1) - x(0));
    // The absolute value makes clockwise and counter-clockwise input give the same area.
    return std::fabs(s / 2);
}

} // namespace editors

TMessForm::TMessForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("MessForm");
    // Registers the window under "MessForm" for window handling elsewhere, with a default
    // position, closing together with the map.
    mapview::meldeFensterAn("MessForm", [] { return static_cast<QWidget*>(MessForm); })
        .position("Mess", {170, 170})
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Messung"));
    editors::alsWerkzeugfenster(this);

    TopPanel = new QWidget(this);
    TopPanel->setObjectName("TopPanel");
    auto mkLabel = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, TopPanel);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    EntfLabel = mkLabel("EntfLabel", QString::fromUtf8("Entf.:"));
    EntfxLabel = mkLabel("EntfxLabel", QString::fromUtf8("0.0"));
    FlaecheLabel = mkLabel("FlaecheLabel", QString::fromUtf8("Fläche:"));
    FlaechexLabel = mkLabel("FlaechexLabel", QString::fromUtf8("0.0"));
    EntfxLabel->setFont(editors::festeSchrift());
    FlaechexLabel->setFont(editors::festeSchrift());
    auto* oben = new QGridLayout(TopPanel);
    oben->setContentsMargins(0, 0, 0, 0);
    oben->addWidget(EntfLabel, 0, 0);
    oben->addWidget(EntfxLabel, 0, 1);
    oben->addWidget(FlaecheLabel, 1, 0);
    oben->addWidget(FlaechexLabel, 1, 1);
    oben->setColumnStretch(1, 1);

    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setFont(editors::festeSchrift());
    ListBox->setToolTip(QString::fromUtf8("Punkte"));
    ListBox->setMinimumSize(330, 160);

    auto knopf = [this](const char* name, const QString& text, const QString& hinweis) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hinweis);
        // No auto-default, so Enter in the window does not click one of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    ResetBitBtn = knopf("ResetBitBtn", QString::fromUtf8("Neu"), QString::fromUtf8("Liste löschen"));
    PolylineBitBtn = knopf("PolylineBitBtn", QString::fromUtf8("Linie"), QString::fromUtf8("Offene Linie"));
    PolygonBitBtn = knopf("PolygonBitBtn", QString::fromUtf8("Polygon"), QString::fromUtf8("Geschlossene Linie"));
    OKBitBtn = knopf("OKBitBtn", QString::fromUtf8("OK"), QString::fromUtf8("Abschluss"));
    // The OK button is created and placed in the row but stays hidden.
    OKBitBtn->setVisible(false);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    QAction* kopie = PopupMenu->addAction(QString::fromUtf8("Copy"));
    kopie->setObjectName("CopyItem");
    kopie->setToolTip(QString::fromUtf8("Kopieren"));
    connect(kopie, &QAction::triggered, this, [this] { copymessen(); });
    // The copy menu opens on both the list and the top panel, at the clicked point in screen
    // coordinates.
    for (QWidget* w : {static_cast<QWidget*>(ListBox), TopPanel}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { PopupMenu->popup(w->mapToGlobal(p)); });
    }

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(TopPanel);
    spalte->addWidget(ListBox, 1);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(ResetBitBtn);
    reihe->addWidget(PolylineBitBtn);
    reihe->addWidget(PolygonBitBtn);
    reihe->addWidget(OKBitBtn);
    spalte->addLayout(reihe);

    connect(ResetBitBtn, &QPushButton::clicked, this, [this] { ResetBitBtnClick(); });
    connect(PolylineBitBtn, &QPushButton::clicked, this, [this] { setpolyline(); });
    connect(PolygonBitBtn, &QPushButton::clicked, this, [this] { setpolygon(); });
}

void TMessForm::anzeigen()
{
    // A list left from an earlier measurement is cleared and the map redrawn so its lines
    // disappear.
    if (ListBox->count() > 0) {
        ListBox->clear();
        editors::neuzeichnen();
    }
    editors::setzeKartenCursor(crMess);
    // messen on the now empty list resets both result labels to zero.
    messen();
    show();
    raise();
}

void TMessForm::eintragAufKarte()
{
    // Drawing needs the map window and its image; without them the point is still listed and
    // measured.
    if (KartenForm && KartenForm->KartenImage) {
        messeintrag(KartenForm->canvas());
        KartenForm->KartenImage->update();
    }
}

void TMessForm::setposition(double lat, double lon)
{
    const int n = ListBox->count();
    // Points stop being added at Punktgrenze, so index n stays below the array size; the last two
    // array slots leave room for the closing copy that setpolygon appends.
    if (n < Punktgrenze) {
        ListBox->addItem(editors::positionText(lat, lon));
        Messpunkte[n] = {lat, lon};
    }
    eintragAufKarte();
    messen();
}

void TMessForm::messeintrag(platform::Canvas& c)
{
    const int n = ListBox->count();
    if (n < 1)
        return;
    // The first point at its longitude nearest the map's centre, the others
    // the short way from it: a measurement across 180° is drawn in one piece
    // where the map shows it.
    const double laenge0 = editors::kurzeLaenge(Messpunkte[0].Laenge, Karte.Rechtswert);
    auto pixel = [&](int i, int32_t& x, int32_t& y) {
        geotopixel(Messpunkte[i].Breite, i == 0 ? laenge0 : editors::kurzeLaenge(Messpunkte[i].Laenge, laenge0), x,
                   y);
    };
    int32_t x0, y0;
    pixel(0, x0, y0);
    int32_t lx = x0, ly = y0;
    if (n > 1) {
        // The path is drawn solid green, two pixels wide.
        c.pen().width = 2;
        c.pen().color = platform::TColor(0x008000);
        c.pen().mode = platform::PenMode::Copy;
        c.pen().style = platform::PenStyle::Solid;
        c.moveTo(x0, y0);
        for (int i = 1; i < n; ++i) {
            pixel(i, lx, ly);
            c.lineTo(lx, ly);
        }
        // While measuring, a one-pixel inverting line from the first to the last point shows how
        // the shape would close.
        if (n > 2 && editors::kartenCursor() == crMess) {
            c.pen().width = 1;
            c.pen().mode = platform::PenMode::Not;
            // Drawing the previous closing line, which ended at point n-2, again in Not mode
            // erases it before the new one is drawn.
            if (Maus.MessSchlusslinie) {
                int32_t vx, vy;
                pixel(n - 2, vx, vy);
                c.moveTo(x0, y0);
                c.lineTo(vx, vy);
            }
            c.moveTo(x0, y0);
            c.lineTo(lx, ly);
            c.pen().mode = platform::PenMode::Copy;
            Maus.MessSchlusslinie = 1;
        }
        c.pen().width = 1;
    }
    // Both ends of Maus.MessLinie hold the last point's pixel, and it is marked active; with a
    // single point this is that point.
    Maus.MessLinie[0] = lx;
    Maus.MessLinie[1] = ly;
    Maus.MessLinie[2] = lx;
    Maus.MessLinie[3] = ly;
    Maus.MessLinieAktiv = 1;
}

void TMessForm::messen()
{
    const int n = ListBox->count();
    double summe = 0;
    for (int i = 1; i < n; ++i) {
        double peilung = 0, d = 0;
        // getpeilung gives the leg length `d` between consecutive points, which formatstrecke
        // takes as nautical miles; the first line has no leg.
        getpeilung(Messpunkte[i - 1].Breite, Messpunkte[i - 1].Laenge, Messpunkte[i].Breite, Messpunkte[i].Laenge,
                   peilung, d);
        QListWidgetItem* it = ListBox->item(i);
        const QString zeile = it->text().left(63);
        // The length is appended only while the line has fewer than 30 characters; a line of 30 or
        // more keeps its text unchanged.
        if (zeile.size() < 30)
            it->setText(zeile + "  " + editors::formatstrecke(d));
        summe += d;
    }
    EntfxLabel->setText(editors::formatstrecke(summe));

    // The area uses all n listed points, including a closing copy of the first.
    FlaechexLabel->setText(editors::formatflaeche(editors::messflaeche(Messpunkte, n)));
}

void TMessForm::setpolygon()
{
    const int n = ListBox->count();
    // Closing needs measure mode and at least two points; with exactly two the closed shape has
    // area 0.
    if (editors::kartenCursor() != crMess || n < 2)
        return;
    // The first point is appended again as list line and array entry, so ListBox and Messpunkte
    // keep equal counts.
    ListBox->addItem(ListBox->item(0)->text());
    Messpunkte[n] = Messpunkte[0];
    eintragAufKarte();
    messen();
    // Leaving crMess makes later messeintrag calls skip the inverting closing line, and the redraw
    // removes the one on screen.
    editors::setzeKartenCursor(crCross);
    editors::neuzeichnen();
}

void TMessForm::setpolyline()
{
    // An open line adds no point: it only draws, measures and ends measure mode.
    if (editors::kartenCursor() != crMess || ListBox->count() < 2)
        return;
    eintragAufKarte();
    messen();
    editors::setzeKartenCursor(crCross);
    editors::neuzeichnen();
}

QString TMessForm::messtext() const
{
    // Lines end in CR LF; the area label gets four spaces before its value, the distance none.
    QString t = EntfLabel->text() + EntfxLabel->text() + "\r\n" + FlaecheLabel->text() + "    " +
                FlaechexLabel->text() + "\r\n";
    for (int i = 0; i < ListBox->count(); ++i)
        t += ListBox->item(i)->text() + "\r\n";
    return t;
}

void TMessForm::copymessen()
{
    QApplication::clipboard()->setText(messtext());
}

void TMessForm::ResetBitBtnClick()
{
    // Clearing the list before messen sets the labels back to zero; the cursor stays in measure
    // mode for a new measurement.
    ListBox->clear();
    messen();
    editors::setzeKartenCursor(crMess);
    editors::neuzeichnen();
}

void TMessForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Spontaneous hides come from the window system; only a hide by the program clears the
    // measurement.
    if (e->spontaneous())
        return; // minimised with the main window, not closed
    ListBox->clear();
    editors::setzeKartenCursor(crCross);
    editors::neuzeichnen();
}

void TMessForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // F1 opens help topic 4000.
        Dienste.showhilfe(4000);
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        copymessen(); // the window copies its own content while it is active
        return;
    }
    QDialog::keyPressEvent(e);
}
