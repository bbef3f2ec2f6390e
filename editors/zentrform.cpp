/*
 * Turns typed text into a latitude and longitude and moves the map there. Each edit of PosEdit
 * runs parseeingabe, which tries parseposition first, falls back to editors::parseeingabe, shows
 * the result in LatLonLabel and keeps it in ZentrBreite and ZentrLaenge. OK is enabled only while
 * that result is not 0, 0. OkBitBtnClick reads the field again and sets the map centre and the
 * mark to the result. The mark lives in the shared Ebenen state, so a hide through hideEvent takes
 * it off again.
 */
#include "editors/zentrform.h"

#include "coords/geostring.h"
#include "editors/gemeinsam.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenzustand.h"
#include "platform/cp1252.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TZentrForm* ZentrForm = nullptr;

namespace editors {

namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }
bool istBuchstabe(char c) { return c >= 'A' && c <= 'Z'; }

// Character at 1-based position i; a position beyond the text reads as a letter.
char an(const QByteArray& t, int i)
{
    // Returning 'X' past the end makes the letter tests below treat the end of the text like a
    // separator, so the readers need no bounds checks of their own.
    return i >= 1 && i <= t.size() ? t[i - 1] : 'X';
}

// From position `ab`, skips letters and drops everything before the first
// character that is not one (everything, when only letters follow).
void ueberspringeBuchstaben(QByteArray& t, int ab)
{
    // A start of 0 or below counts as position 1; t.mid(i - 1) keeps the text from the first
    // non-letter at or after that position.
    int i = std::max(ab, 1);
    while (i <= t.size() && istBuchstabe(an(t, i)))
        ++i;
    t = t.mid(i - 1);
}

// A number written as degrees and minutes; `ende` is the position after the
// minutes (the dotted form) or the fixed end of the undotted form.
double gradMinuten(const QByteArray& t, int& ende, bool zweite)
{
    // Dotted form: the two digits before the dot start the minutes and everything before them is
    // degrees. For "5430.500", p is 5 and e runs over 500 to 9, so degrees come from 1..2 and
    // minutes from 3..8: 54 + 30.5/60 = 54.508333.
    const int p = int(t.indexOf('.')) + 1;
    if (p > 0) {
        int e = p + 1;
        while (e <= t.size() && e < 50 && istZiffer(an(t, e)))
            ++e;
        // A dot at position 50 starts e at 51, which is clamped back to 50.
        if (e > 50)
            e = 50;
        ende = e;
        return leseAnfang(zeichen(t, 1, p - 3)) + leseAnfang(zeichen(t, p - 2, e - 1)) / 60.0;
    }
    // First number without a dot: two degree digits, then minutes at 3..4 when position 3 is a
    // digit, else at 4..5. In both cases ende is the position of the last minute digit, so that
    // digit stays at the front of the rest.
    if (!zweite) {
        if (istZiffer(an(t, 3))) {
            ende = 4;
            return leseAnfang(zeichen(t, 1, 2)) + leseAnfang(zeichen(t, 3, 4)) / 60.0;
        }
        ende = 5;
        return leseAnfang(zeichen(t, 1, 2)) + leseAnfang(zeichen(t, 4, 5)) / 60.0;
    }
    // Second number without a dot: a letter at 3 gives two degree digits with minutes at 4..5, a
    // digit at 4 gives minutes at 3..4, and otherwise three degree digits with minutes at 5..6.
    if (istBuchstabe(an(t, 3)))
        return leseAnfang(zeichen(t, 1, 2)) + leseAnfang(zeichen(t, 4, 5)) / 60.0;
    if (istZiffer(an(t, 4)))
        return leseAnfang(zeichen(t, 1, 2)) + leseAnfang(zeichen(t, 3, 4)) / 60.0;
    return leseAnfang(zeichen(t, 1, 3)) + leseAnfang(zeichen(t, 5, 6)) / 60.0;
}

} // namespace

void parseeingabe(const QString& text, double& breite, double& laenge)
{
    breite = 0;
    laenge = 0;
    double bVorzeichen = 1, lVorzeichen = 1;
    // Windows-1252 gives one byte per character, and upper-casing lets hemisphere letters match in
    // either case.
    QByteArray t = platform::toCp1252(text);
    for (char& c : t)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');

    // Blanks, control characters and "!".."," around the text go.
    int anfang = 0;
    // The unsigned comparison keeps high bytes such as the degree sign, which become 'X' below. At
    // most 39 leading characters are skipped and 50 kept.
    while (anfang < t.size() && anfang < 39 && uint8_t(t[anfang]) < uint8_t('-'))
        ++anfang;
    t = t.mid(anfang, 50);
    while (t.size() > 1 && uint8_t(t.back()) < uint8_t('-'))
        t.chop(1);

    // Every character becomes a digit, "." or a letter.
    for (char& c : t) {
        // A decimal comma reads as a dot. Any other character becomes 'X', which the readers treat
        // as a letter and so as a separator.
        if (c == ',')
            c = '.';
        else if (!(c == '.' || istZiffer(c) || istBuchstabe(c)))
            c = 'X';
    }

    // S or W makes that coordinate negative, and O counts like E. With no longitude letter its
    // position is 50, which no kept letter comes after, so latitude is read first unless a
    // longitude letter precedes the latitude letter; with no N or S the first number is latitude
    // as well.
    int breitePos = int(t.indexOf('S')) + 1;
    if (breitePos > 0) {
        bVorzeichen = -1;
    } else {
        breitePos = int(t.indexOf('N')) + 1;
    }
    int laengePos = int(t.indexOf('W')) + 1;
    if (laengePos > 0) {
        lVorzeichen = -1;
    } else {
        laengePos = int(t.indexOf('E')) + 1;
        if (laengePos == 0)
            laengePos = int(t.indexOf('O')) + 1;
        if (laengePos == 0)
            laengePos = 50;
    }
    const bool laengeZuerst = laengePos < breitePos;

    // A leading hemisphere letter, or any other character outside 1..8, is dropped so the degree
    // digits start at position 1.
    if (!t.isEmpty() && !(t[0] >= '1' && t[0] <= '8'))
        t.remove(0, 1);

    int ende = 0;
    const double erste = gradMinuten(t, ende, false);

    // Trace "N5430.500 E01215.250": once N is dropped, the first number is 54.508333 with ende 9.
    // Skipping X and E leaves "01215.250", whose dotted form gives 12 + 15.25/60 = 12.254167 as
    // longitude.
    ueberspringeBuchstaben(t, ende);
    // This drops the minute digit left by the undotted forms when a letter follows it.
    // "5430N01215E" leaves "0N01215E", which becomes "01215E".
    if (istZiffer(an(t, 1)) && t.size() >= 2 && istBuchstabe(an(t, 2)))
        ueberspringeBuchstaben(t, 2);

    int egal = 0;
    const double zweite = t.isEmpty() ? 0 : gradMinuten(t, egal, true);

    const double b = laengeZuerst ? zweite : erste;
    const double l = laengeZuerst ? erste : zweite;
    breite = b * bVorzeichen;
    laenge = l * lVorzeichen;
}

} // namespace editors

TZentrForm::TZentrForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ZentrForm");
    mapview::meldeFensterAn("ZentrForm", [] { return static_cast<QWidget*>(ZentrForm); })
        .position("Zentr", {150, 150})
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Zentrieren"));
    setToolTip(QString::fromUtf8("Die Karte auf Punkt zentrieren"));
    editors::alsWerkzeugfenster(this);

    PositionLabel = new QLabel(QString::fromUtf8("Position:"), this);
    PositionLabel->setObjectName("PositionLabel");
    PositionLabel->setToolTip(QString::fromUtf8("Position in Lat/Lon or Box"));
    PosEdit = new QLineEdit(this);
    PosEdit->setObjectName("PosEdit");
    PosEdit->setFont(editors::festeSchrift());
    PosEdit->setToolTip(QString::fromUtf8("Geogr. Position in Lat/Lon oder UTM"));
    PosEdit->setMinimumWidth(260);
    PosEdit->installEventFilter(this);
    LatLonLabel = new QLabel(QString::fromUtf8(" 00°00:000 N /  00°00.000 E"), this);
    LatLonLabel->setObjectName("LatLonLabel");
    LatLonLabel->setFont(editors::festeSchrift());
    LatLonLabel->setTextFormat(Qt::PlainText);
    BoxLabel = new QLabel(this);
    BoxLabel->setObjectName("BoxLabel");
    OkBitBtn = new QPushButton(QString::fromUtf8("OK"), this);
    OkBitBtn->setObjectName("OkBitBtn");
    OkBitBtn->setEnabled(false);
    OkBitBtn->setAutoDefault(false);
    AbbrBitBtn = new QPushButton(QString::fromUtf8("Abbr."), this);
    AbbrBitBtn->setObjectName("AbbrBitBtn");
    AbbrBitBtn->setAutoDefault(false);

    auto* raster = new QGridLayout(this);
    raster->addWidget(PositionLabel, 0, 0);
    raster->addWidget(PosEdit, 0, 1, 1, 2);
    raster->addWidget(LatLonLabel, 1, 1, 1, 2);
    raster->addWidget(BoxLabel, 2, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(OkBitBtn);
    knoepfe->addWidget(AbbrBitBtn);
    raster->addLayout(knoepfe, 3, 0, 1, 3);

    connect(PosEdit, &QLineEdit::textChanged, this, [this] { PosEditChange(); });
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
    connect(AbbrBitBtn, &QPushButton::clicked, this, [this] { AbbrBitBtnClick(); });
}

void TZentrForm::parseeingabe()
{
    // The program's position reader takes degrees and minutes, decimal
    // degrees, UTM, MGRS and the box grid; what it cannot read goes to the
    // window's own reader of degrees and minutes.
    if (!parseposition(platform::toCp1252(PosEdit->text()), ZentrBreite, ZentrLaenge))
        editors::parseeingabe(PosEdit->text(), ZentrBreite, ZentrLaenge);
    LatLonLabel->setText(editors::positionText(ZentrBreite, ZentrLaenge));
}

void TZentrForm::PosEditChange()
{
    parseeingabe();
    // 0, 0 stands for nothing read, so that exact position cannot be centred.
    OkBitBtn->setEnabled(ZentrBreite != 0 || ZentrLaenge != 0);
}

void TZentrForm::OkBitBtnClick()
{
    parseeingabe();
    // The comparison runs before the centre is overwritten. A new position always shows the mark,
    // while OK on the position already centred toggles it.
    if (ZentrBreite != Karte.Hochwert || ZentrLaenge != Karte.Rechtswert)
        Ebenen.MarkeSichtbar = 1;
    else
        Ebenen.MarkeSichtbar = Ebenen.MarkeSichtbar ? 0 : 1;
    Ebenen.MarkeHochwert = ZentrBreite;
    Ebenen.MarkeRechtswert = ZentrLaenge;
    Karte.Hochwert = ZentrBreite;
    Karte.Rechtswert = ZentrLaenge;
    editors::neuzeichnen();
}

void TZentrForm::AbbrBitBtnClick()
{
    hide();
}

void TZentrForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Any other hide takes the mark off the map, whether by Abbr., Escape or the close button.
    if (e->spontaneous())
        return; // minimised with the main window, not closed
    if (Ebenen.MarkeSichtbar) {
        Ebenen.MarkeSichtbar = 0;
        editors::neuzeichnen();
    }
}

void TZentrForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(28000);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button: Enter belongs to the position field
    QDialog::keyPressEvent(e);
}

bool TZentrForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == PosEdit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the field presses OK only while it is enabled. It is consumed either way,
            // so it never reaches the dialog's own key handling.
            if (OkBitBtn->isEnabled())
                OkBitBtnClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
