#include "platform/hinweis.h"
#include "navigation/kursform.h"
#include "navigation/navanzeige.h"

#include <algorithm>

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "coords/geostring.h"
#include "project/datensaetze.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/einstellungen.h"
#include "platform/lagepruefung.h"
#include "platform/tastatur.h"

TKursForm* KursForm = nullptr;

namespace {

void karteNeu()
{
    if (KartenForm) KartenForm->neuzeichnen();
}

// One coordinate of a mask text (8-bit, as the mask reader takes it).
double maskenwert(const QString& text)
{
    return parsemaske(platform::toCp1252(text));
}

// The columns of the two target masks (" 00°00.000 >a" and "#00°00.000 >a"):
// degrees from column `gradVon` (1 for the latitude, 0 for the longitude)
// to 2, minutes 4-5, decimals 7-9, the letter in 11.
constexpr int kMinuten = 4, kDezimalen = 7, kBuchstabe = 11;

// Whether every place of a target mask is empty (its fixed characters aside).
bool istLeer(const QString& t, int gradVon)
{
    if (t.size() < kBuchstabe + 1)
        return t.trimmed().isEmpty();
    for (int i = gradVon; i <= kBuchstabe; ++i)
        if (i != 3 && i != 6 && i != 10 && t.at(i) != u' ')
            return false;
    return true;
}

// Whether the text of a target mask is a whole position as a person means
// it: degrees (blanks only before them), both minute places, decimals with
// blanks only after them, minutes up to 60 (the shared check of
// platform/lagepruefung.h: makebreite itself writes 60.000 for a fraction
// just below a whole degree), the hemisphere letter, and no more than 90
// (latitude) or 180 (longitude) degrees.
bool istGanzePosition(const QString& t, int gradVon)
{
    if (t.size() < kBuchstabe + 1)
        return false;
    auto ziffer = [&t](int i) { return t.at(i).isDigit() && t.at(i).unicode() < 128; };
    int i = gradVon;
    while (i <= 2 && t.at(i) == u' ')
        ++i;
    if (i > 2)
        return false;
    for (; i <= 2; ++i)
        if (!ziffer(i))
            return false;
    if (!ziffer(kMinuten) || !ziffer(kMinuten + 1))
        return false;
    bool ende = false;
    for (int k = kDezimalen; k <= kDezimalen + 2; ++k) {
        if (t.at(k) == u' ')
            ende = true;
        else if (ende || !ziffer(k))
            return false;
    }
    const QChar b = t.at(kBuchstabe).toUpper();
    const bool breite = gradVon == 1;
    if (breite ? (b != u'N' && b != u'S') : (b != u'E' && b != u'W' && b != u'O'))
        return false;
    const int grad = t.mid(gradVon, 3 - gradVon).trimmed().toInt();
    const int minuten = t.mid(kMinuten, 2).toInt();
    const double dezimalen = QString(t.mid(kDezimalen, 3)).replace(u' ', u'0').toInt() / 1000.0;
    double wert = 0;
    return platform::gradMinutenSekunden(grad, minuten + dezimalen, 0, wert) &&
           (breite ? platform::breiteMoeglich(wert) : platform::laengeMoeglich(wert));
}

// A separator typed into a target mask, as a person writes a position
// ("38 58.5 N", "38°58.5'N", "5 3.25 S"): a blank or "°" ends the degrees,
// "." or "," the whole minutes, a blank or "'" the minutes; the digits typed
// before it move right into their places, with zeros before them, and the
// cursor goes on to the next part. A hemisphere letter fills the decimals
// not typed with zeros. False when the mask is to take the key itself.
bool setzeTrenner(platform::Maskenfeld* feld, int gradVon, QChar c)
{
    const int pos = feld->cursorPosition();
    QString t = feld->text();
    if (t.size() < kBuchstabe + 1)
        return false;
    const bool gradEnde = c == u' ' || c == u'°';
    const bool komma = c == u'.' || c == u',';
    const bool minutenEnde = c == u' ' || c == u'\'';
    const bool buchstabe = QStringLiteral("NSEWO").contains(c.toUpper());
    // the digits typed from `von` up to the cursor, right-aligned in von..bis
    auto rechtsbuendig = [&](int von, int bis) {
        const QString ziffern = t.mid(von, pos - von).remove(u' ');
        t.replace(von, bis - von + 1, ziffern.rightJustified(bis - von + 1, u'0'));
    };
    auto nullen = [&](int von, int bis) {
        for (int i = von; i <= bis; ++i)
            if (t.at(i) == u' ' || i >= pos)
                t[i] = u'0';
    };
    int neu = -1;
    if (pos > gradVon && pos <= 3) {
        if (!gradEnde)
            return false;
        rechtsbuendig(gradVon, 2);
        neu = kMinuten;
    } else if (pos == kMinuten) {
        // the degrees were whole; the separator after them is typed with them
        return gradEnde;
    } else if (pos == kMinuten + 1) {
        if (komma) {
            rechtsbuendig(kMinuten, kMinuten + 1);
            neu = kDezimalen;
        } else if (minutenEnde) {
            rechtsbuendig(kMinuten, kMinuten + 1);
            nullen(kDezimalen, kDezimalen + 2);
            neu = kBuchstabe;
        } else {
            return false;
        }
    } else if (pos >= kDezimalen && pos <= kDezimalen + 2) {
        if (komma && pos == kDezimalen)
            return true; // the minutes were whole
        if (!minutenEnde && !buchstabe)
            return false;
        nullen(pos, kDezimalen + 2);
        feld->setText(t);
        if (buchstabe) {
            feld->setCursorPosition(kBuchstabe);
            return false; // the mask takes the letter
        }
        neu = kBuchstabe;
    } else if (pos == kBuchstabe - 1 && c == u' ') {
        neu = kBuchstabe;
    } else {
        return false;
    }
    feld->setText(t);
    feld->setCursorPosition(neu);
    return true;
}

// A label of the window's fixed layout: as wide as the room up to its right
// neighbour (`rechts`, the x of the next control or the group's edge), so
// that longer texts than the design texts ("529.3sm", "123°45.678 W") show in
// full in the fonts of this platform.
QLabel* etikett(QWidget* eltern, const char* name, const QString& text, int x, int y, const QString& hint = {},
                int rechts = 0)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    if (rechts > x)
        l->resize(std::max(l->width(), rechts - x - 2), l->height());
    if (!hint.isEmpty()) platform::setzeHinweis(l, hint);
    return l;
}

} // namespace

TKursForm::TKursForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("KursForm");
    // Besides its position the window keeps its alarm distance, its new-course
    // distance and its counter-course box.
    mapview::meldeFensterAn("KursForm", [] { return static_cast<QWidget*>(KursForm); })
        .position("Ku", {90, 90})
        .schliesstMitKarte()
        .werte(
            [](const platform::Einstellungen& reg) {
                Einst.Alarm = reg.readString("Alarm", Einst.Alarm);
                Einst.NKurs = reg.readString("NKurs", Einst.NKurs);
                if (reg.contains("GKurs"))
                    Einst.GKurs = mapview::leseSchalter(reg, "GKurs", 0);
                if (!KursForm)
                    return;
                if (reg.contains("Alarm"))
                    KursForm->AlarmMaskEdit->setText(Einst.Alarm);
                if (reg.contains("NKurs"))
                    KursForm->NeuerkursMaskEdit->setText(Einst.NKurs);
                if (Einst.GKurs >= 0)
                    KursForm->GegenkursCheckBox->setChecked(Einst.GKurs == 1);
            },
            [](platform::Einstellungen& reg) {
                if (KursForm) {
                    Einst.Alarm = KursForm->AlarmMaskEdit->text();
                    Einst.NKurs = KursForm->NeuerkursMaskEdit->text();
                    Einst.GKurs = KursForm->GegenkursCheckBox->isChecked() ? 1 : 0;
                }
                reg.writeString("Alarm", Einst.Alarm);
                reg.writeString("NKurs", Einst.NKurs);
                if (Einst.GKurs >= 0)
                    reg.writeBool("GKurs", Einst.GKurs == 1);
            });
    setWindowTitle(QString::fromUtf8("Kurs"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    // Shown by the program when a position source starts, the window leaves
    // the keyboard with the map; a click on it (or the view menu) activates it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(platform::fensterSchrift("MS Sans Serif", 8, true));
    platform::setzeHinweis(this, QString::fromUtf8("Zieldaten übernehmen"));
    move(543, 407);
    setFixedSize(408, 183);

    baueAbweichung();
    baueSchiff();
    baueZiel();
    baueWegpunkte();
    verbinde();
}

void TKursForm::baueAbweichung()
{
    // Deviation between course and bearing.
    KursabwGroupBox = new QGroupBox("Kursabweichung", this);
    KursabwGroupBox->setObjectName("KursabwGroupBox");
    platform::setzeHinweis(KursabwGroupBox, "Abweichung vom Zielkurs");
    KursabwGroupBox->setGeometry(0, 0, 408, 72);
    const struct { const char* name; const char* text; int x; const char* hint; } skala[] = {
        {"LabelB3", "45° |", 5, "Abweichung 45° backbord"}, {"LabelB2", "30° |", 65, "Abweichung 30° backbord"},
        {"LabelB1", "15° |", 125, "Abweichung 15° backbord"}, {"Label0", "  0° |", 185, "Keine Abweichung"},
        {"LabelS1", "15° |", 245, "Abweichung 15° steuerbord"}, {"LabelS2", "30° |", 305, "Abweichung 30° steuerbord"},
        {"LabelS3", "45° |", 365, "Abweichung 45° steuerbord"},
    };
    QLabel** labels[] = {&LabelB3, &LabelB2, &LabelB1, &Label0, &LabelS1, &LabelS2, &LabelS3};
    for (int i = 0; i < 7; ++i)
        *labels[i] = etikett(KursabwGroupBox, skala[i].name, QString::fromUtf8(skala[i].text), skala[i].x, 14,
                             QString::fromUtf8(skala[i].hint));
    TrackBar = new QSlider(Qt::Horizontal, KursabwGroupBox);
    TrackBar->setObjectName("TrackBar");
    TrackBar->setRange(-45, 45);
    TrackBar->setTickInterval(5);
    TrackBar->setTickPosition(QSlider::TicksAbove);
    TrackBar->setFocusPolicy(Qt::NoFocus);
    TrackBar->setGeometry(4, 28, 400, 22);
    PfeilEdit = new QLineEdit("   |", KursabwGroupBox);
    PfeilEdit->setObjectName("PfeilEdit");
    PfeilEdit->setGeometry(192, 50, 10, 20);
    PfeilEdit->setReadOnly(true);
    PfeilEdit->setEnabled(false);
    PfeilEdit->setFrame(false);
    {
        QFont f = platform::fensterSchrift("Arial", 10, true);
        f.setPixelSize(13);
        PfeilEdit->setFont(f);
        QPalette p = PfeilEdit->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, Qt::red);
        p.setColor(QPalette::Disabled, QPalette::Base, Qt::red);
        p.setColor(QPalette::Base, Qt::red);
        PfeilEdit->setPalette(p);
        PfeilEdit->setAutoFillBackground(true);
    }
}

void TKursForm::baueSchiff()
{
    // The own ship.
    SchiffGroupBox = new QGroupBox("Schiff", this);
    SchiffGroupBox->setObjectName("SchiffGroupBox");
    platform::setzeHinweis(SchiffGroupBox, "Position des Schiffes");
    SchiffGroupBox->setGeometry(0, 74, 200, 109);
    SchiffBrtLabel = etikett(SchiffGroupBox, "SchiffBrtLabel", QString::fromUtf8(" 54°00.000 N"), 8, 18, {}, 110);
    SchiffLngLabel = etikett(SchiffGroupBox, "SchiffLngLabel", QString::fromUtf8(" 12°00.000 E"), 8, 36, {}, 110);
    SchiffKLabel = etikett(SchiffGroupBox, "SchiffKLabel", QString::fromUtf8("360°"), 110, 18, {}, 150);
    SchiffVLabel = etikett(SchiffGroupBox, "SchiffVLabel", "10kn", 150, 18, {}, 200);
    ZeitLabel = etikett(SchiffGroupBox, "ZeitLabel", "12:00:00 Z", 110, 36, "Zeit (zulu)", 200);
    SchiffnordCheckBox = new QCheckBox("&Nord", SchiffGroupBox);
    SchiffnordCheckBox->setObjectName("SchiffnordCheckBox");
    SchiffnordCheckBox->setGeometry(8, 58, 60, 18);
    VorausCheckBox = new QCheckBox("&Voraus", SchiffGroupBox);
    VorausCheckBox->setObjectName("VorausCheckBox");
    VorausCheckBox->setGeometry(68, 58, 70, 18);
    TrueMotionCheckBox = new QCheckBox("&TM", SchiffGroupBox);
    TrueMotionCheckBox->setObjectName("TrueMotionCheckBox");
    TrueMotionCheckBox->setGeometry(140, 58, 50, 18);
    WPNButton = new QPushButton("&WPN", SchiffGroupBox);
    WPNButton->setObjectName("WPNButton");
    platform::setzeHinweis(WPNButton, "Wegpunktnavigation");
    WPNButton->setGeometry(8, 80, 60, 22);
}

void TKursForm::baueZiel()
{
    // The target.
    ZielGroupBox = new QGroupBox("Ziel", this);
    ZielGroupBox->setObjectName("ZielGroupBox");
    platform::setzeHinweis(ZielGroupBox, "Position des Zielpunktes");
    ZielGroupBox->setGeometry(204, 74, 204, 109);
    // The edit masks: the other toolkit's optional digit "9" is "0" here.
    // Their empty mark is a blank, so the blank that the position texts
    // carry before a latitude below 10° or a longitude below 100° is shown
    // as a blank.
    ZBreiteMaskEdit = new platform::Maskenfeld(ZielGroupBox);
    ZBreiteMaskEdit->setObjectName("ZBreiteMaskEdit");
    ZBreiteMaskEdit->setInputMask(QString::fromUtf8(" 00°00.000 >a; "));
    ZBreiteMaskEdit->setMaxLength(12);
    platform::setzeHinweis(ZBreiteMaskEdit, QString::fromUtf8("Eingabe Breite ( dd°mm.mmmm N/S)"));
    ZBreiteMaskEdit->setGeometry(6, 16, 100, 20);
    ZLaengeMaskEdit = new platform::Maskenfeld(ZielGroupBox);
    ZLaengeMaskEdit->setObjectName("ZLaengeMaskEdit");
    ZLaengeMaskEdit->setInputMask(QString::fromUtf8("#00°00.000 >a; "));
    ZLaengeMaskEdit->setMaxLength(12);
    platform::setzeHinweis(ZLaengeMaskEdit, QString::fromUtf8("Eingabe Länge  (ddd°mm.mmmm E/W)"));
    ZLaengeMaskEdit->setGeometry(6, 38, 100, 20);
    ZielRLabel = etikett(ZielGroupBox, "ZielRLabel", QString::fromUtf8("360°"), 112, 18, {}, 150);
    ZielEntLabel = etikett(ZielGroupBox, "ZielEntLabel", "10sm", 150, 18, {}, 204);
    ZielZeitLabel = etikett(ZielGroupBox, "ZielZeitLabel", "00:00:00 s", 112, 40,
                            QString::fromUtf8("Zeit bis zum Überlaufen des Zielpunktes"), 204);
    OKButton = new QPushButton("&OK", ZielGroupBox);
    OKButton->setObjectName("OKButton");
    platform::setzeHinweis(OKButton, QString::fromUtf8("Zielkoordinaten übernehmen"));
    OKButton->setGeometry(6, 60, 48, 22);
    KarteButton = new QPushButton("&Karte", ZielGroupBox);
    KarteButton->setObjectName("KarteButton");
    platform::setzeHinweis(KarteButton, "Zielkoordinaten aus der Karte entnehmen");
    KarteButton->setGeometry(58, 60, 48, 22);
    AlarmCheckBox = new QCheckBox("&Alarm", ZielGroupBox);
    AlarmCheckBox->setObjectName("AlarmCheckBox");
    platform::setzeHinweis(AlarmCheckBox, "Alarm ein/aus");
    AlarmCheckBox->setGeometry(6, 86, 60, 18);
    AlarmMaskEdit = new QLineEdit(ZielGroupBox);
    AlarmMaskEdit->setObjectName("AlarmMaskEdit");
    AlarmMaskEdit->setInputMask("0.0 sm;_");
    AlarmMaskEdit->setText("0.5 sm");
    platform::setzeHinweis(AlarmMaskEdit, "Alarmentfernung zum Zielpunkt");
    AlarmMaskEdit->setGeometry(70, 84, 60, 20);
}

void TKursForm::baueWegpunkte()
{
    // Waypoint navigation, below the visible part of the window.
    WegpunktnavGroupBox = new QGroupBox("Wegpunktnavigation", this);
    WegpunktnavGroupBox->setObjectName("WegpunktnavGroupBox");
    WegpunktnavGroupBox->setGeometry(0, 184, 408, 150);
    // A waypoint reached by key is taken as one clicked.
    auto* liste = new platform::Auswahlliste(WegpunktnavGroupBox);
    liste->beiTastenwahl = [this] { ListBoxClick(); };
    ListBox = liste;
    ListBox->setObjectName("ListBox");
    ListBox->setFont(platform::fensterSchrift("Courier New", 8, false));
    platform::setzeHinweis(ListBox, "Wegpunkte");
    ListBox->setGeometry(6, 16, 270, 128);
    GegenkursCheckBox = new QCheckBox("&Gegenkurs", WegpunktnavGroupBox);
    GegenkursCheckBox->setObjectName("GegenkursCheckBox");
    platform::setzeHinweis(GegenkursCheckBox, "Route (Wegpunktliste) in Gegenrichtung befahren");
    GegenkursCheckBox->setGeometry(282, 16, 120, 18);
    EntfernungLabel = etikett(WegpunktnavGroupBox, "EntfernungLabel", "&Entfernung:", 282, 38);
    NeuerkursMaskEdit = new QLineEdit(WegpunktnavGroupBox);
    NeuerkursMaskEdit->setObjectName("NeuerkursMaskEdit");
    NeuerkursMaskEdit->setInputMask("0.00 sm;_");
    NeuerkursMaskEdit->setText("0.20 sm");
    platform::setzeHinweis(NeuerkursMaskEdit, QString::fromUtf8("Entfernung zum Zielpunkt für die Kursänderung"));
    NeuerkursMaskEdit->setGeometry(282, 56, 70, 20);
    EntfernungLabel->setBuddy(NeuerkursMaskEdit);
    VerkleinernButton = new QPushButton("&Verkleinern", WegpunktnavGroupBox);
    VerkleinernButton->setObjectName("VerkleinernButton");
    platform::setzeHinweis(VerkleinernButton, "Kursfenster verkleinern");
    VerkleinernButton->setGeometry(282, 82, 100, 22);
    AbbrButton = new QPushButton("A&bbr.", WegpunktnavGroupBox);
    AbbrButton->setObjectName("AbbrButton");
    platform::setzeHinweis(AbbrButton, "Wegpunktnavigation abbrechen");
    AbbrButton->setGeometry(282, 108, 100, 22);
}

void TKursForm::verbinde()
{
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    ZBreiteMaskEdit->installEventFilter(this);
    ZLaengeMaskEdit->installEventFilter(this);
    for (QCheckBox* b : {SchiffnordCheckBox, VorausCheckBox, TrueMotionCheckBox}) {
        b->installEventFilter(this);
        // Keyboard toggling keeps the boxes exclusive as well.
        connect(b, &QCheckBox::clicked, this, [this, b] { folgeboxGedrueckt(b); });
    }
    connect(VorausCheckBox, &QCheckBox::clicked, this, [this] { VorausCheckBoxMouseUp(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(WPNButton, &QPushButton::clicked, this, [this] { WPNButtonClick(); });
    connect(KarteButton, &QPushButton::clicked, this, [this] { KarteButtonClick(); });
    connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(VerkleinernButton, &QPushButton::clicked, this, [this] { VerkleinernButtonClick(); });
    connect(AbbrButton, &QPushButton::clicked, this, [this] { AbbrButtonClick(); });
    // The alarm and change distances and the counter-course box are settings.
    connect(AlarmMaskEdit, &QLineEdit::textChanged, this, [](const QString& t) { Einst.Alarm = t; });
    connect(NeuerkursMaskEdit, &QLineEdit::textChanged, this, [](const QString& t) { Einst.NKurs = t; });
    connect(GegenkursCheckBox, &QCheckBox::toggled, this, [](bool b) { Einst.GKurs = b ? 1 : 0; });

    // The next click on the map with the target cursor picks the target.
    zielAusKarte = [] {
        if (KartenForm && KartenForm->KartenImage) KartenForm->KartenImage->setKartenCursor(crZiel);
    };
}

void TKursForm::setzeZiel(const QString& breite, const QString& laenge)
{
    ZBreiteMaskEdit->setText(breite);
    ZLaengeMaskEdit->setText(laenge);
}

void TKursForm::OKButtonClick()
{
    // A mask left wholly empty reads as no position; a mask typed only in
    // part (a place left out, minutes above 60, no hemisphere) is refused, as
    // reading it would take a position other than the one meant.
    const struct {
        platform::Maskenfeld* maske;
        int gradVon;
        const char* meldung;
    } felder[] = {
        {ZBreiteMaskEdit, 1,
         "Die Breite des Ziels „%1“ ist unvollständig oder ungültig; das Ziel bleibt, wie es war. "
         "Bitte Grad, Minuten und N oder S eingeben, z. B. 38 58.5 N."},
        {ZLaengeMaskEdit, 0,
         "Die Länge des Ziels „%1“ ist unvollständig oder ungültig; das Ziel bleibt, wie es war. "
         "Bitte Grad, Minuten und E oder W eingeben, z. B. 076 25.2 W."},
    };
    for (const auto& feld : felder) {
        const QString text = feld.maske->text();
        if (!istLeer(text, feld.gradVon) && !istGanzePosition(text, feld.gradVon)) {
            // The masks show the target the ship keeps steering to, the
            // message the text that was refused.
            ZBreiteMaskEdit->setText(platform::fromCp1252(makebreite(Einst.Hochwertzi)));
            ZLaengeMaskEdit->setText(platform::fromCp1252(makelaenge(Einst.Rechtswertzi)));
            navigation::meldung(QString::fromUtf8(feld.meldung).arg(text.trimmed()));
            feld.maske->setFocus();
            feld.maske->setCursorPosition(0);
            return;
        }
    }
    Einst.Hochwertzi = maskenwert(ZBreiteMaskEdit->text());
    Einst.Rechtswertzi = maskenwert(ZLaengeMaskEdit->text());
    karteNeu();
}

QStringList TKursForm::routenpunkte()
{
    // The points of the project's route, one entry each in the list's form:
    // the latitude text in characters 1-13, the longitude text in 17-29.
    QStringList eintraege;
    const QString pfad = project::arbeitsdatei(project::RouteDat);
    if (!QFileInfo::exists(pfad))
        return eintraege;
    int nr = 0;
    project::TrackDateiLeser leser(pfad);
    for (TTrackSatz s; leser.naechster(s);) {
        if (s.Art != TTrackSatz::Punkt)
            continue;
        const QByteArray z = makebreite(s.breite()).leftJustified(13, ' ') + "   " +
                             makelaenge(s.laenge()).leftJustified(13, ' ') + " " + QByteArray::number(++nr);
        eintraege << platform::fromCp1252(z);
    }
    return eintraege;
}

void TKursForm::WPNButtonClick()
{
    // Waypoint navigation along the route: the list is filled with its points,
    // the group is brought into view and the first point (the last one with
    // "Gegenkurs") becomes the target; each point reached selects the next.
    ListBox->clear();
    const QStringList punkte = routenpunkte();
    if (punkte.isEmpty()) {
        ListBox->addItem(QString::fromUtf8("Keine Route im Projekt"));
    } else {
        ListBox->addItems(punkte);
        ListBox->setCurrentRow(GegenkursCheckBox->isChecked() ? ListBox->count() - 1 : 0);
        ListBoxClick();
    }
    setFixedSize(width(), WegpunktnavGroupBox->geometry().bottom() + 1);
}

void TKursForm::KarteButtonClick()
{
    if (zielAusKarte) zielAusKarte();
}

void TKursForm::TrackBarChange()
{
    PfeilEdit->move(TrackBar->value() * 4 + 192, PfeilEdit->y());
}

void TKursForm::ListBoxClick()
{
    QListWidgetItem* item = ListBox->currentItem();
    if (!item) return;
    const QString t = item->text();
    if (!t.startsWith(' ')) return;
    Einst.Hochwertzi = maskenwert(t.mid(0, 13));
    Einst.Rechtswertzi = maskenwert(t.mid(16, 13));
    ZBreiteMaskEdit->setText(platform::fromCp1252(makebreite(Einst.Hochwertzi)));
    ZLaengeMaskEdit->setText(platform::fromCp1252(makelaenge(Einst.Rechtswertzi)));
    karteNeu();
}

void TKursForm::VerkleinernButtonClick()
{
    WPNButton->setFocus();
    setFixedSize(width(), 210);
}

void TKursForm::AbbrButtonClick()
{
    ListBox->setCurrentRow(-1);
    ListBox->clearSelection();
    WPNButton->setFocus();
    setFixedSize(width(), 210);
}

void TKursForm::folgeboxGedrueckt(QCheckBox* box)
{
    for (QCheckBox* b : {SchiffnordCheckBox, VorausCheckBox, TrueMotionCheckBox})
        if (b != box) b->setChecked(false);
}

void TKursForm::VorausCheckBoxMouseUp()
{
    if (!VorausCheckBox->isChecked()) Karte.KursOben = 0;
    karteNeu();
}

bool TKursForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(e);
        if (taste->text().size() == 1 && (o == ZBreiteMaskEdit || o == ZLaengeMaskEdit)) {
            auto* feld = static_cast<platform::Maskenfeld*>(o);
            if (!feld->hasSelectedText() && setzeTrenner(feld, o == ZBreiteMaskEdit ? 1 : 0, taste->text().at(0)))
                return true;
        }
        const int k = taste->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == ZBreiteMaskEdit) {
                ZLaengeMaskEdit->setFocus();
                return true;
            }
            if (o == ZLaengeMaskEdit) {
                // Enter takes the typed target.
                OKButton->setFocus();
                OKButtonClick();
                return true;
            }
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (auto* b = qobject_cast<QCheckBox*>(o)) folgeboxGedrueckt(b);
    }
    return QDialog::eventFilter(o, e);
}

void TKursForm::showEvent(QShowEvent* e)
{
    // The stored distances and counter-course state (read with the settings).
    if (!Einst.Alarm.isEmpty() && AlarmMaskEdit->text() != Einst.Alarm) AlarmMaskEdit->setText(Einst.Alarm);
    if (!Einst.NKurs.isEmpty() && NeuerkursMaskEdit->text() != Einst.NKurs) NeuerkursMaskEdit->setText(Einst.NKurs);
    if (Einst.GKurs >= 0) GegenkursCheckBox->setChecked(Einst.GKurs == 1);
    QDialog::showEvent(e);
    ZBreiteMaskEdit->setFocus();
}

void TKursForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(11000);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
