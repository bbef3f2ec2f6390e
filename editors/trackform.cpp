/*
 * Lists the recorded track around a chosen record of Track.dat as timed positions, draws a height
 * profile and distance figures, and can replay the list step by step. zeichnetrack fills the list
 * and the profile array Trackprofil from a window of records, and each list line keeps its raw
 * bytes so suchetrackzeile can turn it back into a record index by its date and time. That index,
 * kept in Gewaehlt, splits the distance that berechnetrack sums between the limits StreckeAnfang
 * and StreckeEnde into the parts before and after it. A click, a key or a tick of PlayTimer goes
 * through ListBoxClick, which recomputes the distances, centres the map on the stored position and
 * redraws the profile with its cursor column Profilspalte.
 */
#include "editors/trackform.h"
#include "platform/meldungsbox.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "editors/gemeinsam.h"
#include "editors/videoform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/meldungen.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/datumzeit.h"
#include "platform/ordner.h"
#include "platform/tastatur.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

TTrackForm* TrackForm = nullptr;

namespace {

// Track.dat read record by record; a short record at the end ends the file.
class Spurdatei {
public:
    // Only names the file; seeking and reading fail until oeffne has opened it.
    Spurdatei() : datei_(project::arbeitsdatei(project::TrackDat)) {}
    bool oeffne() { return datei_.open(QIODevice::ReadOnly); }
    // Counts whole records only, so a trailing partial record is not counted.
    qint64 anzahl() const { return datei_.size() / TTrackSatz::Groesse; }
    bool gehezu(qint64 satz)
    {
        // Negative record numbers are refused before seeking; the byte offset is the record number
        // times the record size.
        return satz >= 0 && datei_.seek(satz * TTrackSatz::Groesse);
    }
    bool lies(TTrackSatz& s)
    {
        char puffer[TTrackSatz::Groesse];
        if (datei_.read(puffer, sizeof puffer) != sizeof puffer)
            return false;
        // A record that TTrackSatz::fromBytes cannot decode also ends reading.
        return TTrackSatz::fromBytes(puffer, sizeof puffer, s);
    }

private:
    QFile datei_;
};

// Zero-pads to two digits, e.g. 7 gives "07"; 100 or more keeps all its digits, as nothing is cut.
QByteArray zwei(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// Gives "dd.mm.yyyy hh:mm:ss", 19 characters; suchetrackzeile reads the fields back at these fixed
// positions, so the layout must stay as it is.
QByteArray datumzeitText(double zeit)
{
    int j = 0, mo = 0, t = 0, h = 0, mi = 0, s = 0;
    platform::decodeDate(zeit, &j, &mo, &t);
    platform::decodeTime(zeit, &h, &mi, &s);
    return zwei(t) + '.' + zwei(mo) + '.' + QByteArray::number(j) + ' ' + zwei(h) + ':' + zwei(mi) + ':' + zwei(s);
}

// Packs the calendar day into one number, e.g. 5 July 2021 gives 20210705, so two times compare as
// the same day regardless of their clock part.
int32_t tageszahl(double zeit)
{
    int j = 0, mo = 0, t = 0;
    platform::decodeDate(zeit, &j, &mo, &t);
    return j * 10000 + mo * 100 + t;
}

int32_t ganz(double v)
{
    // The negated comparison also catches NaN, so NaN and magnitudes of 2e9 or more give 0 instead
    // of an out-of-range conversion.
    if (!(std::fabs(v) < 2.0e9))
        return 0;
    return static_cast<int32_t>(platform::roundEven(v));
}

// Reads n digits at position a (0-based); -1 when not all are digits.
int ziffern(const QByteArray& text, int a, int n)
{
    int wert = 0;
    for (int i = a; i < a + n; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return -1;
        wert = wert * 10 + (text[i] - '0');
    }
    return wert;
}

// Shown through Meldung whenever Track.dat cannot be opened.
const QString Ioerror = QStringLiteral("I/O error: Track.dat");

QPushButton* knopf(QWidget* eltern, const char* name, const QString& text, const QString& hinweis)
{
    auto* b = new QPushButton(text, eltern);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hinweis);
    // With auto-default off, Enter in the dialog does not press the button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

double trackdistanz(double lat1, double lon1, double lat2, double lon2)
{
    double peilung = 0, distanz = 0;
    // Only the distance from getpeilung is used; the bearing is dropped.
    getpeilung(lat1, lon1, lat2, lon2, peilung, distanz);
    return distanz;
}

QByteArray trackpunkttext(double lat, double lon, double zeit)
{
    int j = 0, mo = 0, t = 0;
    platform::decodeDate(zeit, &j, &mo, &t);
    // Years before 1970 count as no valid time and give 20 blanks, the width of date, time and
    // blank, so the position still starts in the same column.
    QByteArray s = j < 1970 ? QByteArray(20, ' ') : datumzeitText(zeit) + ' ';
    return s + makebreite(lat) + " /" + makelaenge(lon);
}

TTrackForm::TTrackForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("TrackForm");
    setWindowTitle(QString::fromUtf8("Track"));
    editors::alsWerkzeugfenster(this);
    resize(604, 393);

    // A line reached by key is taken as one clicked (not a replay step).
    auto* liste = new platform::Auswahlliste(this);
    liste->beiTastenwahl = [this] { ListBoxClick(); };
    ListBox = liste;
    ListBox->setObjectName("ListBox");
    ListBox->setFont(editors::festeSchrift(9));
    ListBox->setFixedSize(505, 194);
    ListBox->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox->setUniformItemSizes(true);

    // The profile has one pixel column per list line, 800 wide and 100 high, and is black before
    // anything is drawn.
    Profilbild = QImage(800, 100, QImage::Format_RGB32);
    Profilbild.fill(Qt::black);
    Image = new QLabel;
    Image->setObjectName("Image");
    Image->setFixedSize(800, 100);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    // The scroll area is narrower than the 800-pixel image, so the profile scrolls horizontally;
    // zeichneprofil sets that position.
    ScrollBox->setFixedSize(587, 124);
    ScrollBox->setWidget(Image);

    PlayBitBtn = knopf(this, "PlayBitBtn", "Play", "Play");
    StopBitBtn = knopf(this, "StopBitBtn", "Stop", "Stop");
    SchnellerBitBtn = knopf(this, "SchnellerBitBtn", ">>", "Schneller");
    LangsamerBitBtn = knopf(this, "LangsamerBitBtn", "<<", "Langsamer");
    ZoominBitBtn = knopf(this, "ZoominBitBtn", "Zoomin", "Zoom In");
    ZoomoutBitBtn = knopf(this, "ZoomoutBitBtn", "Zoomout", "Zoom Out");
    StartBitBtn = knopf(this, "StartBitBtn", "Start", QString());
    EndeBitBtn = knopf(this, "EndeBitBtn", "Ziel", QString());
    ResetBitBtn = knopf(this, "ResetBitBtn", "Reset", QString());

    auto wert = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(editors::festeSchrift(9));
        return l;
    };
    StartxLabel = wert("StartxLabel", QString());
    EndexLabel = wert("EndexLabel", QString());
    Dist1xLabel = wert("Dist1xLabel", "0m");
    Dist2xLabel = wert("Dist2xLabel", "0m");
    LengthxLabel = wert("LengthxLabel", "0m");

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* b : {PlayBitBtn, StopBitBtn, SchnellerBitBtn, LangsamerBitBtn, ZoominBitBtn, ZoomoutBitBtn})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    auto* oben = new QHBoxLayout;
    oben->addWidget(ListBox);
    oben->addLayout(knoepfe);

    auto* werte = new QGridLayout;
    werte->addWidget(StartBitBtn, 0, 0);
    werte->addWidget(new QLabel("Start:", this), 0, 1);
    werte->addWidget(StartxLabel, 0, 2, 1, 3);
    werte->addWidget(EndeBitBtn, 1, 0);
    werte->addWidget(new QLabel("Ziel:", this), 1, 1);
    werte->addWidget(EndexLabel, 1, 2, 1, 3);
    werte->addWidget(ResetBitBtn, 2, 0);
    auto* dist = new QHBoxLayout;
    dist->addWidget(new QLabel("Dist.1:", this));
    dist->addWidget(Dist1xLabel);
    dist->addWidget(new QLabel("Dist.2:", this));
    dist->addWidget(Dist2xLabel);
    dist->addWidget(new QLabel("Length:", this));
    dist->addWidget(LengthxLabel);
    dist->addStretch();
    werte->addLayout(dist, 2, 1, 1, 4);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(4, 4, 4, 4);
    alles->setSpacing(3);
    alles->addLayout(oben);
    alles->addLayout(werte);
    alles->addWidget(ScrollBox);

    PlayTimer = new QTimer(this);
    PlayTimer->setObjectName("PlayTimer");
    // 1024 ms per replay step is the speed the title calls "x 10": the factor shown is 10240
    // divided by the interval.
    PlayTimer->setInterval(1024);

    Meldung = [this](const QString& text) { platform::meldungsfenster(this, QStringLiteral("Pelagor"), text); };

    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(PlayBitBtn, &QPushButton::clicked, this, [this] { PlayBitBtnClick(); });
    connect(StopBitBtn, &QPushButton::clicked, this, [this] { StopBitBtnClick(); });
    connect(SchnellerBitBtn, &QPushButton::clicked, this, [this] { SchnellerBitBtnClick(); });
    connect(LangsamerBitBtn, &QPushButton::clicked, this, [this] { LangsamerBitBtnClick(); });
    connect(ZoominBitBtn, &QPushButton::clicked, this, [this] { ZoominBitBtnClick(); });
    connect(ZoomoutBitBtn, &QPushButton::clicked, this, [this] { ZoomoutBitBtnClick(); });
    connect(StartBitBtn, &QPushButton::clicked, this, [this] { StartBitBtnClick(); });
    connect(EndeBitBtn, &QPushButton::clicked, this, [this] { EndeBitBtnClick(); });
    connect(ResetBitBtn, &QPushButton::clicked, this, [this] { ResetBitBtnClick(); });
    connect(PlayTimer, &QTimer::timeout, this, [this] { PlayTimerTimer(); });

    // FormCreate must run before zeichneprofil so Profilmass has its start value when the empty
    // profile is first drawn.
    FormCreate();
    zeichneprofil();
}

void TTrackForm::FormCreate()
{
    // -1 means no limit; berechnetrack then measures from the first record to the end of the file.
    StreckeAnfang = -1;
    StreckeEnde = -1;
    // At 0.1 each pixel row of the profile stands for 10 height units.
    Profilmass = 0.1;
}

void TTrackForm::hideEvent(QHideEvent* e)
{
    // Replay stops when the window is hidden, so the timer no longer steps the list and moves the
    // map.
    FormHide();
    QDialog::hideEvent(e);
}

void TTrackForm::FormHide()
{
    StopBitBtnClick();
}

void TTrackForm::zeileOben(int zeile)
{
    ListBox->setCurrentRow(zeile);
    // The list lays its lines out later on its own; until then its scroll
    // bar has no range and the value would be cut to 0.
    ListBox->doItemsLayout();
    // The line is put two rows below the top, e.g. row 10 gives scroll value 8, so the lines
    // before it stay visible; rows 0 and 1 give 0.
    if (QScrollBar* sb = ListBox->verticalScrollBar())
        sb->setValue(std::max(0, zeile - 2));
}

// x and y come in as a map pixel and go out as the pixel of the chosen track point; without an
// exact time match they go out for the position converted from the input pixel.
void TTrackForm::zeichnetrack(int32_t index, int32_t& x, int32_t& y)
{
    double wahlBreite = 0, wahlLaenge = 0;
    pixeltogeo(x, y, wahlBreite, wahlLaenge);
    double wahlZeit = 0;
    int32_t wahlTag = 0;
    // Profile and list are emptied before the file is opened, so a failed open leaves both empty.
    Trackprofil.fill(TProfilEintrag{});
    ListBox->clear();
    Punktzeilen = 0;

    Spurdatei datei;
    if (!datei.oeffne()) {
        Meldung(Ioerror);
        return;
    }
    TTrackSatz s;
    // Up to 10 records from index are read for the first time record with a time of 1.0 or more;
    // its time decides which line is selected and its day which lines are listed.
    if (datei.gehezu(index)) {
        for (int n = 0; n < 10 && wahlZeit < 1.0; ++n) {
            if (!datei.lies(s))
                break;
            if (s.Art == TTrackSatz::Zeitpunkt) {
                wahlZeit = s.zeit();
                wahlTag = tageszahl(wahlZeit);
            }
        }
    }

    // Reading starts 500 records before index, or at 0 when index is 500 or less, so the track
    // leading up to the chosen point is listed too.
    datei.gehezu(index <= 500 ? 0 : index - 500);
    QByteArray zeile, name, kommentar, beschreibung;
    // -100 marks no height; a height is kept from the last point that had one above 1.0, so a
    // later point without height reuses it in the profile.
    int32_t hoehe = -100;
    double breite = 0, laenge = 0;
    int wahlZeile = -1;
    QList<QByteArray> zeilen;
    // Only time records make lines: a point record sets the position text and height, and each
    // later time record of wahlTag makes a line with the latest position; time records before any
    // point or of another day are skipped.
    while (zeilen.size() < MaxZeilen && datei.lies(s)) {
        switch (s.Art) {
        case TTrackSatz::Punkt:
            zeile = makeposition(s.breite(), s.laenge());
            breite = s.breite();
            laenge = s.laenge();
            if (s.hoehe() > 1.0) {
                zeile += "  " + formattiefe(s.hoehe());
                hoehe = ganz(s.hoehe());
            }
            break;
        case TTrackSatz::Zeitpunkt: {
            if (zeile.isEmpty() || tageszahl(s.zeit()) != wahlTag)
                break;
            QByteArray z = datumzeitText(s.zeit()) + ' ' + zeile;
            if (s.geschw() > 0.5)
                z += "  " + formatkurs(s.kurs()) + ' ' + formatgeschw1(s.geschw());
            const int i = zeilen.size();
            zeilen.append(z);
            // The exact time match picks the line to select and the position handed back through x
            // and y.
            if (s.zeit() == wahlZeit) {
                wahlZeile = i;
                wahlBreite = breite;
                wahlLaenge = laenge;
            }
            // Profilbasis is only ever lowered here, to the lowest height above 1 seen; it is the
            // zero line of the profile bars.
            if (hoehe > 1 && hoehe < Profilbasis)
                Profilbasis = hoehe;
            // Positions are kept as integers scaled by 1e7; ListBoxClick divides them back.
            Trackprofil[i] = {ganz(breite * 1e7), ganz(laenge * 1e7), hoehe};
            break;
        }
        case TTrackSatz::Name:
            name = s.Text;
            break;
        case TTrackSatz::Kommentar:
            // Texts from several records are joined and capped at 255 bytes.
            kommentar = (kommentar + s.Text).left(255);
            break;
        case TTrackSatz::Beschreibung:
            beschreibung = (beschreibung + s.Text).left(255);
            break;
        default:
            break;
        }
    }
    // Punktzeilen counts only the timed lines, so the name, comment and description lines after
    // them never count as profile columns.
    Punktzeilen = zeilen.size();
    if (!name.isEmpty())
        zeilen.append("Name     : " + name);
    if (!kommentar.isEmpty())
        zeilen.append("Comment  : " + kommentar);
    if (!beschreibung.isEmpty())
        zeilen.append("Descript : " + beschreibung);
    for (const QByteArray& z : zeilen) {
        auto* item = new QListWidgetItem(platform::fromCp1252(z));
        // The shown text is decoded from Windows-1252, while the raw bytes stay in UserRole for
        // suchetrackzeile to parse.
        item->setData(Qt::UserRole, z);
        ListBox->addItem(item);
    }

    // Without an exact match the first line is selected.
    const int gewaehlt = wahlZeile < 0 ? 0 : wahlZeile;
    if (ListBox->count() > 0) {
        ListBox->setCurrentRow(gewaehlt);
        // Gewaehlt is the record index found for that line; berechnetrack splits the distance into
        // Dist.1 and Dist.2 there.
        Gewaehlt = suchetrackzeile(zeilen[gewaehlt]);
        if (Gewaehlt >= 0)
            berechnetrack();
    }
    Profilspalte = gewaehlt;
    zeichneprofil();
    show();
    raise();
    // Scrolled once the window stands at its size.
    if (ListBox->count() > 0)
        zeileOben(gewaehlt);
    geotopixel(wahlBreite, wahlLaenge, x, y);
    if (VideoForm && VideoForm->isVisible() && wahlZeit > 1)
        mapview::melde<mapview::Meldung::Videozeit>(wahlZeit);
}

int32_t TTrackForm::suchetrackzeile(const QByteArray& zeile)
{
    // The fields are read at the fixed positions of datumzeitText; lines without a valid date and
    // time, such as the name line, give -1.
    const int t = ziffern(zeile, 0, 2), mo = ziffern(zeile, 3, 2), j = ziffern(zeile, 6, 4);
    const int h = ziffern(zeile, 11, 2), mi = ziffern(zeile, 14, 2), se = ziffern(zeile, 17, 2);
    double datum = 0;
    if (t < 0 || mo < 0 || j < 0 || h < 0 || mi < 0 || se < 0 || h > 23 || mi > 59 || se > 59
        || !platform::encodeDate(j, mo, t, &datum))
        return -1;
    const double zeit = datum + platform::encodeTime(h, mi, se);

    Spurdatei datei;
    if (!datei.oeffne()) {
        Meldung(Ioerror);
        return -1;
    }
    TTrackSatz s;
    // Starting at 1.0 means a difference of 1.0 or more never matches; on equal differences the
    // earlier record wins.
    double besteDiff = 1.0;
    qint64 bester = -1;
    for (qint64 i = 0; datei.lies(s); ++i) {
        if (s.Art != TTrackSatz::Zeitpunkt)
            continue;
        const double d = std::fabs(s.zeit() - zeit);
        if (d < besteDiff) {
            besteDiff = d;
            bester = i;
        }
    }
    // The record just before the matching time record is returned, where zeichnetrack takes its
    // position from; a match at record 0 has none before it and gives -1.
    return bester > 0 ? static_cast<int32_t>(bester - 1) : -1;
}

void TTrackForm::berechnetrack()
{
    Spurdatei datei;
    if (!datei.oeffne()) {
        Meldung(Ioerror);
        return;
    }
    const qint64 anzahl = datei.anzahl();
    double laenge = 0, dist1 = 0, dist2 = 0;
    QByteArray starttext, endetext;
    if (anzahl >= 2) {
        // Limits are clamped to the file: with 100 records and no limits erster is 0 and ende 99,
        // so records 0 to 98 are read; with fewer than 2 records the labels get empty texts and
        // zero distances.
        qint64 erster = StreckeAnfang >= 0 ? StreckeAnfang : 0;
        erster = std::min(erster, anzahl - 2);
        qint64 ende = StreckeEnde > 0 ? StreckeEnde : anzahl;
        ende = std::min(ende, anzahl - 1);
        bool referenz = false, erstesText = true;
        double refB = 0, refL = 0, punktB = 0, punktL = 0;
        TTrackSatz s;
        if (datei.gehezu(erster)) {
            for (qint64 i = erster; i < ende && datei.lies(s); ++i) {
                if (s.Art == TTrackSatz::Punkt) {
                    punktB = s.breite();
                    punktL = s.laenge();
                    // The first point only sets the reference.
                    if (!referenz) {
                        referenz = true;
                        refB = punktB;
                        refL = punktL;
                        continue;
                    }
                    const double d = trackdistanz(refB, refL, punktB, punktL);
                    // Moves of 0.01 or less are not counted and keep the old reference, so small
                    // steps add up until together they pass it.
                    if (d > 0.01) {
                        laenge += d;
                        (i <= Gewaehlt ? dist1 : dist2) += d;
                        refB = punktB;
                        refL = punktL;
                    }
                } else if (s.Art == TTrackSatz::Zeitpunkt) {
                    // A time record is described with the last point read before it; the first
                    // gives the start text, the last the end text.
                    const QByteArray text = trackpunkttext(punktB, punktL, s.zeit());
                    if (erstesText) {
                        starttext = text;
                        erstesText = false;
                    }
                    endetext = text;
                }
            }
        }
    }
    StartxLabel->setText(platform::fromCp1252(starttext));
    EndexLabel->setText(platform::fromCp1252(endetext));
    Dist1xLabel->setText(platform::fromCp1252(formatdistanz(dist1)).trimmed());
    Dist2xLabel->setText(platform::fromCp1252(formatdistanz(dist2)).trimmed());
    LengthxLabel->setText(platform::fromCp1252(formatdistanz(laenge)).trimmed());
}

void TTrackForm::zeichneprofil()
{
    platform::Canvas c(Profilbild);
    c.pen().color = 0x000000;
    c.brush().color = 0x000000;
    c.brush().style = platform::BrushStyle::Solid;
    c.rectangle(0, 0, 800, 100);
    c.pen().color = 0x00FF00;
    // Columns 1 to 798 each draw one list line's height as a green bar from the bottom; entries
    // with no height above 0 are left out.
    for (int i = 1; i <= 798; ++i) {
        if (Trackprofil[i].Hoehe <= 0)
            continue;
        // Height above Profilbasis times Profilmass is the bar length, e.g. height 250 over base
        // 50 at 0.1 gives 20, a line up to row 80.
        const double h = (Trackprofil[i].Hoehe - static_cast<double>(Profilbasis)) * Profilmass;
        // Clamped so a huge value from a large Profilmass cannot overflow the int conversion.
        const double hg = std::clamp(h, -1.0e6, 1.0e6);
        c.moveTo(i, 99);
        c.lineTo(i, 100 - static_cast<int>(platform::roundEven(hg)));
    }
    c.pen().color = 0x0000FF;
    // The blue line marks the selected list line.
    c.moveTo(Profilspalte, 1);
    c.lineTo(Profilspalte, 99);
    Image->setPixmap(QPixmap::fromImage(Profilbild));
    if (QScrollBar* sb = ScrollBox->horizontalScrollBar()) {
        // Columns below 100 scroll fully left and above 500 to 500; between them the scroll
        // position is kept.
        if (Profilspalte < 100)
            sb->setValue(0);
        else if (Profilspalte > 500)
            sb->setValue(500);
    }
}

void TTrackForm::ListBoxClick()
{
    const int i = ListBox->currentRow();
    if (i < 0)
        return;
    const QByteArray zeile = ListBox->item(i)->data(Qt::UserRole).toByteArray();
    // The distances are recomputed with the clicked line as split point; lines without a parsable
    // time leave Gewaehlt as it was.
    const int32_t r = suchetrackzeile(zeile);
    if (r >= 0) {
        Gewaehlt = r;
        berechnetrack();
    }
    // Only timed lines within the profile's columns 1 to 798 move the map; row 0 is excluded as
    // well.
    if (i >= 1 && i <= 798 && i < Punktzeilen) {
        Profilspalte = i;
        Karte.Hochwert = Trackprofil[i].Breite / 1e7;
        Karte.Rechtswert = Trackprofil[i].Laenge / 1e7;
        if (KartenForm && KartenForm->KartenImage) {
            KartenForm->neuzeichnen();
            platform::Canvas& c = KartenForm->canvas();
            c.pen().color = 0x0000FF;
            c.pen().width = 2;
            c.brush().style = platform::BrushStyle::Clear;
            // A 15-pixel blue circle marks the point at the map centre on the freshly redrawn map;
            // pen width and brush are restored afterwards.
            c.ellipse(Karte.KartenMitteX - 7, Karte.KartenMitteY - 7, Karte.KartenMitteX + 8, Karte.KartenMitteY + 8);
            c.pen().width = 1;
            c.brush().style = platform::BrushStyle::Solid;
            KartenForm->KartenImage->update();
        }
        zeichneprofil();
    }
}

void TTrackForm::PlayBitBtnClick()
{
    Ebenen.OhneSanduhr = 1;
    // Each start resets the speed to the "x 10" interval.
    PlayTimer->setInterval(1024);
    setWindowTitle(QStringLiteral("Track Play x 10"));
    PlayTimer->start();
}

void TTrackForm::StopBitBtnClick()
{
    Ebenen.OhneSanduhr = 0;
    PlayTimer->stop();
    setWindowTitle(QStringLiteral("Track"));
}

void TTrackForm::PlayTimerTimer()
{
    // Stopped during the step and restarted after it, so the next step comes a full interval after
    // this one ends; past the last line it wraps to the first.
    PlayTimer->stop();
    if (ListBox->count() > 0) {
        int i = ListBox->currentRow() + 1;
        if (i >= ListBox->count())
            i = 0;
        zeileOben(i);
        ListBoxClick();
    }
    PlayTimer->start();
}

void TTrackForm::SchnellerBitBtnClick()
{
    // Halving stops at 16 ms: 1024 goes 512, 256 and so on down to 16, shown as x 640.
    if (PlayTimer->interval() > 16)
        PlayTimer->setInterval(PlayTimer->interval() / 2);
    setWindowTitle(QStringLiteral("Track Play x %1").arg(10240 / PlayTimer->interval()));
}

void TTrackForm::LangsamerBitBtnClick()
{
    // Doubling stops once the interval reaches 5000: 1024 goes 2048, 4096, 8192, the last shown as
    // x 1 by integer division.
    if (PlayTimer->interval() < 5000)
        PlayTimer->setInterval(PlayTimer->interval() * 2);
    setWindowTitle(QStringLiteral("Track Play x %1").arg(10240 / PlayTimer->interval()));
}

void TTrackForm::StartBitBtnClick()
{
    const int i = ListBox->currentRow();
    if (i < 0)
        return;
    const int32_t r = suchetrackzeile(ListBox->item(i)->data(Qt::UserRole).toByteArray());
    if (r < 0)
        return;
    // An end before the new start is moved up to it, so the range never runs backwards.
    if (StreckeEnde > 0 && StreckeEnde < r)
        StreckeEnde = r;
    Gewaehlt = r;
    StreckeAnfang = r;
    berechnetrack();
}

void TTrackForm::EndeBitBtnClick()
{
    const int i = ListBox->currentRow();
    // Row 0 and record 0 are refused, since a StreckeEnde of 0 or less means no end limit in
    // berechnetrack.
    if (i <= 0)
        return;
    const int32_t r = suchetrackzeile(ListBox->item(i)->data(Qt::UserRole).toByteArray());
    if (r <= 0)
        return;
    // A start after the new end is moved back to it.
    if (StreckeAnfang > r)
        StreckeAnfang = r;
    Gewaehlt = r;
    StreckeEnde = r;
    berechnetrack();
}

void TTrackForm::ResetBitBtnClick()
{
    StreckeAnfang = -1;
    StreckeEnde = -1;
    berechnetrack();
}

void TTrackForm::ZoominBitBtnClick()
{
    // Bar lengths double; they are clamped only against overflow, so tall bars run past the top of
    // the 100-pixel image.
    Profilmass *= 2;
    zeichneprofil();
}

void TTrackForm::ZoomoutBitBtnClick()
{
    Profilmass /= 2;
    zeichneprofil();
}
