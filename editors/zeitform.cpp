/*
 * Lets the user enter a video or photo start time and a time offset in two masked fields, reads
 * both back from fixed character positions, and returns the start minus the offset as a date-time
 * in days. The dialog works in two modes. frage runs it modally with the step buttons hidden,
 * where OK and Abbr. accept or reject. feinabstimmen shows it non-modally with the step buttons
 * visible; every start-time change then shifts the playing video, and OK writes the video GPX
 * through project::schreibeVideoGpx. Whether the step buttons are hidden is the only mode flag,
 * and feinabstimmung reads it.
 */
#include "editors/zeitform.h"

#include "editors/gemeinsam.h"
#include "editors/videoform.h"
#include "platform/datumzeit.h"
#include "platform/hinweis.h"
#include "project/begleitgpx.h"
#include "project/projektform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TZeitForm* ZeitForm = nullptr;

namespace editors {

namespace {

// Characters a..b (1-based) of the field as a number: blanks skipped, then
// the digits up to the first other character (0 when none).
int feldzahl(const QString& text, int a, int b)
{
    // Positions outside the text give a shorter or empty piece, which reads as 0.
    const QString t = text.mid(a - 1, b - a + 1);
    int i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    int n = 0;
    // Digits stop at the first other character: " 7" gives 7, "1 5" gives 1, and all blanks give
    // 0.
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        n = n * 10 + (t[i++].unicode() - '0');
    return n;
}

QString zwei(int n) { return QString::number(n).rightJustified(2, '0'); }

} // namespace

double lesestartfeld(const QString& text)
{
    // The layout is fixed as dd.mm.yyyy hh:mm:ss, so each part is read from its own columns. A
    // blank part reads as 0 and is clamped below.
    int tag = feldzahl(text, 1, 2), monat = feldzahl(text, 4, 5), jahr = feldzahl(text, 7, 10);
    int stunde = feldzahl(text, 12, 13), minute = feldzahl(text, 15, 16), sekunde = feldzahl(text, 18, 19);
    // Clamps the month to 1..12, the year to 1970..2199, and the hours, minutes and seconds to
    // their maxima. For example, 00.13.1960 25:70:00 becomes 01.12.1970 23:59:00.
    monat = std::clamp(monat, 1, 12);
    jahr = std::clamp(jahr, 1970, 2199);
    // a day beyond its month (31.02.) becomes the month's last day
    tag = std::clamp(tag, 1, std::min(31, platform::daysInMonth(jahr, monat)));
    stunde = std::min(stunde, 23);
    minute = std::min(minute, 59);
    sekunde = std::min(sekunde, 59);
    return platform::encodeDateTime(jahr, monat, tag, stunde, minute, sekunde);
}

long long leseoffsetfeld(const QString& text)
{
    // characters 1-3 are sign and hours: the sign is read apart
    QString h = text.mid(0, 3);
    // The sign counts only as the first character. It is blanked in the hours piece because
    // feldzahl would stop at it and read 0.
    const bool minus = text.startsWith('-');
    if (!h.isEmpty() && (h[0] == '-' || h[0] == '+'))
        h[0] = ' ';
    // Hours are not capped, so they go up to 99, while minutes and seconds are held at 59. For
    // example, -01:30:00 gives -5,400 s.
    const long long stunden = feldzahl(h, 1, 3);
    const long long minuten = std::min(feldzahl(text, 5, 6), 59);
    const long long sekunden = std::min(feldzahl(text, 8, 9), 59);
    const long long s = stunden * 3600 + minuten * 60 + sekunden;
    return minus ? -s : s;
}

QString zeitfeldtext(double dt)
{
    int j, m, d, h, mi, s;
    platform::decodeDate(dt, &j, &m, &d);
    platform::decodeTime(dt, &h, &mi, &s);
    // The output matches the start mask, so lesestartfeld reads it back. The year is not padded,
    // so it fills four columns only from year 1000 on.
    return zwei(d) + '.' + zwei(m) + '.' + QString::number(j) + ' ' + zwei(h) + ':' + zwei(mi) + ':' + zwei(s);
}

} // namespace editors

TZeitForm::TZeitForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ZeitForm");
    setWindowTitle(QString::fromUtf8("Zeitdifferenz"));
    editors::alsWerkzeugfenster(this);

    auto* startLabel = new QLabel(QString::fromUtf8("Startzeit:"), this);
    StartzeitMaskEdit = new QLineEdit(this);
    StartzeitMaskEdit->setObjectName("StartzeitMaskEdit");
    // Unfilled mask positions show as '_', which the readers turn back into blanks.
    StartzeitMaskEdit->setInputMask(QStringLiteral("99.99.9999 99:99:99;_"));
    QFont fest = editors::festeSchrift(10);
    fest.setBold(true);
    StartzeitMaskEdit->setFont(fest);
    StartzeitMaskEdit->setText(QStringLiteral("01.01.2000 00:00:00"));
    platform::setzeHinweis(StartzeitMaskEdit, QString::fromUtf8("Startzeit des Videos"));
    startLabel->setBuddy(StartzeitMaskEdit);

    auto* diffLabel = new QLabel(QString::fromUtf8("Zeitdiff:"), this);
    platform::setzeHinweis(diffLabel, QString::fromUtf8("Zeitdifferenz zw. GPS und Bild oder Video"));
    ZeitdiffMaskEdit = new QLineEdit(this);
    ZeitdiffMaskEdit->setObjectName("ZeitdiffMaskEdit");
    ZeitdiffMaskEdit->setInputMask(QStringLiteral("#99:99:99;_"));
    ZeitdiffMaskEdit->setFont(editors::festeSchrift(10));
    ZeitdiffMaskEdit->setText(QStringLiteral("+00:00:00"));
    diffLabel->setBuddy(ZeitdiffMaskEdit);

    GPSRadioGroup = new QGroupBox(QString::fromUtf8("GPS"), this);
    GPSRadioGroup->setObjectName("GPSRadioGroup");
    GPSGruppe = new QButtonGroup(this);
    GPSGruppe->setExclusive(true);
    auto* rl = new QVBoxLayout(GPSRadioGroup);
    // Button ids 0..2 are the indexes GPSRadioGroupClick maps to offsets of 0, 1 and 2 hours.
    const char* const eintraege[] = {"UTC", "UTC + 1 (MEZ)", "UTC + 2 (MESZ)"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(eintraege[i]), GPSRadioGroup);
        r->setObjectName(QStringLiteral("GPSRadioGroupItem%1").arg(i));
        GPSGruppe->addButton(r, i);
        rl->addWidget(r);
    }
    connect(GPSGruppe, &QButtonGroup::idClicked, this, [this](int i) { GPSRadioGroupClick(i); });

    struct Knopf {
        QPushButton** ziel;
        const char* name;
        const char* text;
        const char* hinweis;
        int sekunden;
    };
    // Each step button passes its signed seconds to MinMButtonClick.
    const Knopf knoepfe[] = {
        {&MinMButton, "MinMButton", "-1 Min", "Eine minute früher", -60},
        {&Sek10MButton, "Sek10MButton", "-10 Sek", "Zehn Sekunden früher", -10},
        {&SekMButton, "SekMButton", "-1 Sek", "Eine Sekunde früher", -1},
        {&MinPButton, "MinPButton", "+1 Min", "Eine Minute später", 60},
        {&Sek10PButton, "Sek10PButton", "+10 Sek", "Zehn Sekunden später", 10},
        {&SekPButton, "SekPButton", "+1 Sek", "Eine Sekunde später", 1},
    };
    for (const Knopf& k : knoepfe) {
        auto* b = new QPushButton(QString::fromUtf8(k.text), this);
        b->setObjectName(k.name);
        b->setAutoDefault(false);
        platform::setzeHinweis(b, QString::fromUtf8(k.hinweis));
        const int s = k.sekunden;
        connect(b, &QPushButton::clicked, this, [this, s] { MinMButtonClick(s); });
        // Hidden until feinabstimmen; their visibility is the mode that feinabstimmung checks.
        b->hide();
        *k.ziel = b;
    }

    OKBitBtn = new QPushButton(QString::fromUtf8("OK"), this);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setDefault(true);
    AbbrBitBtn = new QPushButton(QString::fromUtf8("Abbr."), this);
    AbbrBitBtn->setObjectName("AbbrBitBtn");
    AbbrBitBtn->setAutoDefault(false);
    platform::setzeHinweis(AbbrBitBtn, QString::fromUtf8("Abbrechen"));
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });
    connect(AbbrBitBtn, &QPushButton::clicked, this, [this] { AbbrBitBtnClick(); });
    // Every change of the start text, whether typed or set by setzeit, goes to
    // StartzeitMaskEditChange.
    connect(StartzeitMaskEdit, &QLineEdit::textChanged, this, [this] { StartzeitMaskEditChange(); });

    auto* g = new QGridLayout(this);
    g->addWidget(startLabel, 0, 0);
    g->addWidget(StartzeitMaskEdit, 0, 1, 1, 3);
    g->addWidget(diffLabel, 1, 0);
    g->addWidget(ZeitdiffMaskEdit, 1, 1);
    g->addWidget(GPSRadioGroup, 2, 0, 1, 2);
    auto* schritte = new QGridLayout;
    schritte->addWidget(MinMButton, 0, 0);
    schritte->addWidget(Sek10MButton, 1, 0);
    schritte->addWidget(SekMButton, 2, 0);
    schritte->addWidget(MinPButton, 0, 1);
    schritte->addWidget(Sek10PButton, 1, 1);
    schritte->addWidget(SekPButton, 2, 1);
    g->addLayout(schritte, 2, 2, 1, 2);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(OKBitBtn);
    unten->addWidget(AbbrBitBtn);
    g->addLayout(unten, 3, 0, 1, 4);
    resize(275, 204);
}

void TZeitForm::setzeit(double dt) { StartzeitMaskEdit->setText(editors::zeitfeldtext(dt)); }

double TZeitForm::getzeit() const
{
    // the displayed text keeps every character in its place
    const QString start = StartzeitMaskEdit->displayText().replace('_', ' ');
    const QString diff = ZeitdiffMaskEdit->displayText().replace('_', ' ');
    // Start minus offset, with seconds turned into days: a start of 12:00:00 with +01:00:00 gives
    // 11:00:00 of the same day.
    return editors::lesestartfeld(start) - double(editors::leseoffsetfeld(diff)) / 86400.0;
}

void TZeitForm::setbutton(bool vis)
{
    for (QPushButton* b : {MinMButton, Sek10MButton, SekMButton, MinPButton, Sek10PButton, SekPButton})
        b->setVisible(vis);
}

// Uses isHidden rather than isVisible, so the mode stays readable while the dialog itself is
// closed.
bool TZeitForm::feinabstimmung() const { return !MinMButton->isHidden(); }

bool TZeitForm::savefotogpx(const QString& gpxpath) { return project::schreibeFotoGpx(gpxpath, getzeit()); }

bool TZeitForm::savevideogpx(const QString& videopath)
{
    // The path is kept for the OK of a later fine-tuning run, which saves to it again.
    LetzterVideopfad = videopath;
    return project::schreibeVideoGpx(videopath, getzeit(), Originalname);
}

bool TZeitForm::frage(double vorschlag, double& gpszeit)
{
    // In modal use the step buttons are hidden, so OK and Abbr. end exec() through accept or
    // reject.
    setbutton(false);
    setzeit(vorschlag);
    // the importer's busy cursor is not the dialog's
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = exec();
    QApplication::restoreOverrideCursor();
    // On cancel gpszeit is left untouched.
    if (r != QDialog::Accepted)
        return false;
    gpszeit = getzeit();
    return true;
}

void TZeitForm::feinabstimmen()
{
    setbutton(true);
    show();
    raise();
}

void TZeitForm::StartzeitMaskEditChange()
{
    // While fine-tuning the playing video takes the new start time.
    if (feinabstimmung() && VideoForm)
        VideoForm->setstartzeit(getzeit());
}

void TZeitForm::OKBitBtnClick()
{
    // Modal mode just accepts. Fine-tuning saves the video GPX to the last video path, refreshes
    // the project form when the save worked, and then hides without a dialog result.
    if (!feinabstimmung()) {
        accept();
        return;
    }
    if (savevideogpx(LetzterVideopfad) && ProjektForm)
        ProjektForm->aktualisieren();
    // Originalname is cleared after the save.
    Originalname.clear();
    hide();
}

void TZeitForm::AbbrBitBtnClick()
{
    if (!feinabstimmung()) {
        reject();
        return;
    }
    hide();
}

void TZeitForm::MinMButtonClick(int sekunden)
{
    const QString start = StartzeitMaskEdit->displayText().replace('_', ' ');
    // Only the start field moves. The new text fires StartzeitMaskEditChange, which passes getzeit
    // to a playing video. Example: 00:00:05 with -10 gives 23:59:55 of the day before.
    setzeit(editors::lesestartfeld(start) + double(sekunden) / 86400.0);
}

void TZeitForm::GPSRadioGroupClick(int index)
{
    const char* const werte[] = {"+00:00:00", "+01:00:00", "+02:00:00"};
    // Ids outside 0..2 are ignored.
    if (index >= 0 && index < 3)
        ZeitdiffMaskEdit->setText(QString::fromLatin1(werte[index]));
}
