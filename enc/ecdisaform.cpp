/*
 * Shows the chart objects found at one map pixel. anzeige follows the chain of hit-grid entries
 * from encgetsatz and reads the 32-byte records of each cell file from the given record on. It
 * turns them into class names, a position and attribute lines; lines buffered in TempListBox move
 * into InfoListBox when the object record arrives. anzeige also saves 25x25 pixels of the mark
 * image and draws a circle there, and res copies them back before each new display and on every
 * hide. platzieren keeps the fixed layout in step with the window size and the optional UTM row.
 */
#include "enc/ecdisaform.h"
#include "platform/meldungsbox.h"

#include "coords/geostring.h"
#include "enc/encattributkatalog.h"
#include "enc/enczeichnen.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "osm/osmaform.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"
#include "platform/sicheroeffnen.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <set>

TEcdisaForm* EcdisaForm = nullptr;

namespace enc {

namespace {

// The run-time's integer reading: blanks, sign, decimal or $/x/0x hex digits;
// stops at the first other character and keeps what was read.
int32_t leseInt(const QString& s)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n && s[i] == ' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int basis = 10;
    if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        basis = 16;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        basis = 16;
        i += 2;
    }
    int64_t v = 0;
    for (; i < n; ++i) {
        const int d = QString(s[i]).toInt(nullptr, 16);
        const QChar ch = s[i];
        const bool ziffer = basis == 10 ? ch.isDigit() && ch.unicode() < 128
                                        : (ch.isDigit() && ch.unicode() < 128) || (ch.toLower() >= 'a' && ch.toLower() <= 'f');
        if (!ziffer) break;
        v = v * basis + d;
        // Masking after each digit keeps v below 2^32, so the next v * 16 + d cannot overflow. The
        // result wraps like a 32-bit value: "4294967297" gives 1 and "4294967295" gives -1.
        if (v > 0xFFFFFFFFLL) v &= 0xFFFFFFFFLL;
    }
    return int32_t(uint32_t(neg ? -v : v));
}

// One 32-byte record. Code 0 is an object with its class and a position in 1e-7 degrees, and any
// other code carries up to 27 characters of text.
struct PunktSatz {
    int32_t code = 0;
    QString text;
    uint16_t klasse = 0;
    int32_t lat = 0, lon = 0;
};

bool leseSatz(QFile& f, PunktSatz& s)
{
    char b[32];
    // Integers are put together little-endian byte by byte, whatever the host's order. A short
    // read at the end of the file ends the walk of that cell.
    if (f.read(b, 32) != 32) return false;
    auto i32 = [&](int o) {
        return int32_t(uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 |
                       uint32_t(uint8_t(b[o + 2])) << 16 | uint32_t(uint8_t(b[o + 3])) << 24);
    };
    s.code = i32(0);
    if (s.code == 0) {
        s.klasse = uint16_t(uint8_t(b[4]) | uint8_t(b[5]) << 8);
        s.lat = i32(20);
        s.lon = i32(24);
        s.text.clear();
    } else {
        // The cap of 27 is the room left after the 4-byte code and the length byte.
        const int len = std::min<int>(uint8_t(b[4]), 27);
        s.text = platform::fromCp1252(b + 5, len);
    }
    return true;
}

QString metadatenZeile(int32_t k, const QString& wert, int32_t zahl1)
{
    // The key and the first number are both shifted by fixed offsets. For key 884, a number of 501
    // or 502 picks catalog entry 2315 or 2316 and any other gives "unknow". Keys 888 and 889 add "
    // m", and keys that are not listed are prefixed with their shifted number.
    const int m = k - 400;
    zahl1 -= 500;
    const QString name = QString::fromLatin1(katalogEintrag(m));
    const QString vor = name + " : ";
    switch (m) {
    case 484: {
        QString w = "unknow";
        if (zahl1 == 1 || zahl1 == 2) w = QString::fromLatin1(katalogEintrag(2314 + zahl1));
        return vor + w;
    }
    case 485:
    case 491: return vor + wert;
    case 488:
    case 489: return vor + wert + " m";
    default: return QString::number(m) + "  " + name + " : " + wert;
    }
}

}  // namespace

void leseZahlen(const QString& wert, int32_t zahl[4])
{
    // The appended comma ends the last field. An empty field stops the reading and leaves the rest
    // at 0: "7,,3" gives 7, 0, 0, 0, and "1,2,3,4,5" keeps only the first four.
    QString rest = wert + ",";
    for (int i = 0; i < 4; ++i) zahl[i] = 0;
    for (int i = 0; i < 4; ++i) {
        const int p = int(rest.indexOf(','));
        if (p < 1) break;  // no comma left, or an empty field
        zahl[i] = leseInt(rest.left(p));
        rest.remove(0, p + 1);
    }
}

}  // namespace enc

// Widgets get fixed geometry for the 384x262 default size, and platzieren, run here and on each
// resize, stretches the boxes. TempListBox is never shown because it only buffers lines. The event
// filter on the children lets Escape close the window from any of them.
TEcdisaForm::TEcdisaForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EcdisaForm");
    mapview::meldeFensterAn("EcdisaForm", [] { return static_cast<QWidget*>(EcdisaForm); })
        .position("Enc", {30, 30}, true)
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("ENC - Objekt"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    QFont f("Liberation Sans");
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    resize(384, 262);

    auto label = [&](const char* name, const QString& text, QWidget* p) {
        auto* l = new QLabel(text, p);
        l->setObjectName(name);
        return l;
    };
    // Object: the class names of the listed objects (grows with the window).
    TypGroupBox = new QGroupBox("Object", this);
    TypGroupBox->setObjectName("TypGroupBox");
    TypGroupBox->setGeometry(8, 8, 368, 37);
    TypxLabel = label("TypxLabel", "Hallo", TypGroupBox);
    TypxLabel->setGeometry(8, 16, 352, 16);
    TypxLabel->setToolTip("Typ oder Klassifikation");
    PositionGroupBox = new QGroupBox("Position", this);
    PositionGroupBox->setObjectName("PositionGroupBox");
    PositionGroupBox->setGeometry(8, 48, 201, 73);
    QFont mono("Liberation Mono");
    mono.setPixelSize(13);
    mono.setBold(true);
    auto* breite = label("BreiteLabel", "Breite:", PositionGroupBox);
    breite->setGeometry(8, 16, 70, 16);
    BreitexLabel = label("BreitexLabel", QString::fromUtf8(" 54°00.0000'N"), PositionGroupBox);
    BreitexLabel->setGeometry(80, 16, 118, 16);
    BreitexLabel->setFont(mono);
    auto* laenge = label("LaengeLabel", QString::fromUtf8("Länge:"), PositionGroupBox);
    laenge->setGeometry(8, 32, 70, 16);
    LaengexLabel = label("LaengexLabel", QString::fromUtf8("012°00.0000'E"), PositionGroupBox);
    LaengexLabel->setGeometry(80, 32, 118, 16);
    LaengexLabel->setFont(mono);
    UTMLabel = label("UTMLabel", "UTM:", PositionGroupBox);
    UTMLabel->setGeometry(8, 48, 32, 16);
    UTMLabel->setToolTip("UTM");
    UTMxLabel = label("UTMxLabel", " 33U 100000 0000000", PositionGroupBox);
    UTMxLabel->setGeometry(40, 48, 158, 16);
    UTMxLabel->setToolTip("UTM");
    UTMxLabel->setFont(mono);
    TextButton = new QPushButton("&Text", this);
    TextButton->setObjectName("TextButton");
    TextButton->setGeometry(216, 60, 75, 25);
    TextButton->hide();
    BildButton = new QPushButton("&Bild", this);
    BildButton->setObjectName("BildButton");
    BildButton->setGeometry(296, 60, 75, 25);
    BildButton->hide();
    AttributeGroupBox = new QGroupBox("Attribute", this);
    AttributeGroupBox->setObjectName("AttributeGroupBox");
    // The list and the memo fill the group box, which grows with the window.
    auto* lay = new QVBoxLayout(AttributeGroupBox);
    InfoListBox = new QListWidget(AttributeGroupBox);
    InfoListBox->setObjectName("InfoListBox");
    InfoListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TextMemo = new QPlainTextEdit(AttributeGroupBox);
    TextMemo->setObjectName("TextMemo");
    TextMemo->hide();
    lay->addWidget(InfoListBox);
    lay->addWidget(TextMemo);
    TempListBox = new QListWidget(this);
    TempListBox->setObjectName("TempListBox");
    TempListBox->hide();
    SaveImage = QImage(25, 25, QImage::Format_RGB32);
    SaveImage.fill(Qt::black);
    meldung = [this](const QString& text) {
        platform::meldungsfenster(this, windowTitle(), text, QMessageBox::Critical);
    };
    platzieren(false);

    connect(TextButton, &QPushButton::clicked, this, &TEcdisaForm::TextButtonClick);
    connect(BildButton, &QPushButton::clicked, this, &TEcdisaForm::BildButtonClick);
    for (QWidget* w : {static_cast<QWidget*>(InfoListBox), static_cast<QWidget*>(TextMemo),
                       static_cast<QWidget*>(TextButton), static_cast<QWidget*>(BildButton)})
        w->installEventFilter(this);
}

// The UTM row adds 16 pixels: the position box is 73 or 57 high and the attribute box starts at
// 128 or 112. At 384x262 without UTM that box is 8, 112, 368 x 145, and its width and height never
// drop below 40.
void TEcdisaForm::platzieren(bool utm)
{
    utm_ = utm;
    const int w = width(), h = height();
    UTMLabel->setVisible(utm);
    UTMxLabel->setVisible(utm);
    TypGroupBox->resize(std::max(40, w - 16), TypGroupBox->height());
    TypxLabel->resize(std::max(20, w - 32), TypxLabel->height());
    PositionGroupBox->resize(PositionGroupBox->width(), utm ? 73 : 57);
    const int top = utm ? 128 : 112;
    AttributeGroupBox->setGeometry(8, top, std::max(40, w - 16), std::max(40, h - top - 5));
}

void TEcdisaForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    platzieren(utm_);
}

void TEcdisaForm::anzeige(int32_t index, int32_t& x, int32_t& y)
{
    // one highlight at a time: the OSM window's goes
    if (OsmaForm)
        OsmaForm->osmres();
    // The old mark goes first, so the pixels saved below are map pixels and not part of an older
    // circle.
    res();
    TempListBox->clear();
    InfoListBox->clear();
    TypxLabel->setText(QString());
    TextButton->hide();
    BildButton->hide();
    TextMemo->hide();
    InfoListBox->show();
    QString textdatei, bilddatei;
    int32_t zahl[4] = {0, 0, 0, 0};
    QString wert;

    // Walk the chain; earlier entries are smaller while the object list has
    // room, and a full list may repeat an index: stop at any repeated one.
    std::set<int32_t> gesehen;
    while (index > 0 && gesehen.insert(index).second) {
        int32_t zelle = 0, satz = 0;
        const int32_t naechster = encgetsatz(index, zelle, satz);
        index = naechster;
        QFile f(encgetdatei(zelle));
        if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) continue;
        // Records are 1-based and 32 bytes long, so record satz starts at byte (satz - 1) * 32. A
        // missing file or a record number of 0 or less goes on to the next chain entry.
        if (satz <= 0 || !f.seek(int64_t(satz - 1) * 32)) continue;
        enc::PunktSatz s;
        while (enc::leseSatz(f, s)) {
            const int32_t k = s.code;
            // Each text record except code 75 becomes the current value and fills zahl. The value
            // stays in force for later records until another replaces it, and object records leave
            // it unchanged.
            if (k > 0 && k != 75) {
                wert = s.text;
                enc::leseZahlen(wert, zahl);
            }
            // The object record closes this file's run. Its class joins TypxLabel, or a separator
            // line goes into the list when the class is already named there, and the buffered
            // lines follow. x, y and the labels are overwritten by each object, so the last one in
            // the chain wins.
            if (k == 0) {
                const QString klasse = encgetklasse(s.klasse);
                if (TypxLabel->text().contains(klasse))
                    InfoListBox->addItem("  --  " + klasse + "  --");
                else
                    TypxLabel->setText(TypxLabel->text() + "  " + klasse);
                const double lat = s.lat / 10000000.0, lon = s.lon / 10000000.0;
                geotopixel(lat, lon, x, y);
                BreitexLabel->setText(platform::fromCp1252(makebreite(lat)));
                LaengexLabel->setText(platform::fromCp1252(makelaenge(lon)));
                const bool utm = getgeoformat() >= 4;
                if (utm) UTMxLabel->setText(platform::fromCp1252(makeposition(lat, lon)));
                platzieren(utm);
                for (int i = 0; i < TempListBox->count(); ++i) InfoListBox->addItem(TempListBox->item(i)->text());
                TempListBox->clear();
                break;
            }
            const QString luecke(19, ' ');
            // Picture and text file names are built by appending each 120 or 158 record, since one
            // record holds at most 27 characters.
            if (k == 99) {
                TempListBox->addItem(luecke + wert);
            } else if (k == 120) {
                TempListBox->addItem(luecke + wert);
                bilddatei += wert;
            } else if (k == 158) {
                TempListBox->addItem(luecke + wert);
                textdatei += wert;
            } else if (k >= 201 && k <= 429) {
                TempListBox->addItem(encattributzeile(k - 200, wert, zahl[0], zahl[1], zahl[2], zahl[3],
                                                      bilddatei, textdatei));
            } else if (k >= 481 && k <= 729) {
                TempListBox->addItem(encamlzeile(k, wert, zahl[0], zahl[1], zahl[2], zahl[3]));
            } else if (k >= 881 && k <= 899) {
                TempListBox->addItem(enc::metadatenZeile(k, wert, zahl[0]));
            }
        }
    }

    const QString encOrdner = platform::ordner().EncOrdner;
    // A name longer than four characters is taken as a file in the ENC folder, and its button
    // appears only when that file exists. A shorter name keeps the previous path, with the button
    // hidden.
    if (textdatei.size() > 4) {
        EncTextDatei = encOrdner + textdatei;
        TextButton->setVisible(QFileInfo(EncTextDatei).isFile());
    }
    if (bilddatei.size() > 4) {
        EncBildDatei = encOrdner + bilddatei;
        BildButton->setVisible(QFileInfo(EncBildDatei).isFile());
    }
    show();

    QImage* bild = Dienste.markenBild();
    if (!bild || bild->isNull()) return;
    // The saved square runs from x - 12 to x + 13 around the pixel, and EncMarke keeps its
    // top-left corner for res. The circle is drawn after the save, so the backup holds no part of
    // it.
    EncMarke = QPoint(x - 12, y - 12);
    {
        platform::Canvas sc(SaveImage);
        sc.copyRect(platform::Rect(0, 0, 25, 25), *bild, platform::Rect(x - 12, y - 12, x + 13, y + 13));
    }
    {
        platform::Canvas c(*bild);
        c.pen().color = Farben.ClMStation;
        c.brush().style = platform::BrushStyle::Clear;
        c.ellipse(x - 9, y - 9, x + 10, y + 10);
        c.setPixel(x, y, Farben.ClMStation);
    }
    Dienste.markenBildZeigen();
}

void TEcdisaForm::res()
{
    // -99, -99 means no mark is drawn, so res can run any number of times. The sentinel is set
    // again even when the image is missing, so a later call does nothing.
    if (EncMarke.x() < -24) return;
    if (QImage* bild = Dienste.markenBild(); bild && !bild->isNull()) {
        platform::Canvas c(*bild);
        c.copyRect(platform::Rect(EncMarke.x(), EncMarke.y(), EncMarke.x() + 25, EncMarke.y() + 25), SaveImage,
                   platform::Rect(0, 0, 25, 25));
        Dienste.markenBildZeigen();
    }
    EncMarke = QPoint(-99, -99);
}

void TEcdisaForm::TextButtonClick()
{
    // The file is read again, up to 4 MiB of Windows-1252 text, each time the memo is about to be
    // shown. The button then switches between memo and list. When the file cannot be opened,
    // meldung reports it and the view stays as it was.
    if (TextMemo->isHidden()) {
        QFile f(EncTextDatei);
        if (!f.open(QIODevice::ReadOnly)) {
            if (meldung) meldung(QString::fromUtf8("Die Datei \"%1\" kann nicht geöffnet werden.").arg(EncTextDatei));
            return;
        }
        TextMemo->setPlainText(platform::fromCp1252(f.read(4 * 1024 * 1024)));
    }
    const bool zeigen = TextMemo->isHidden();
    TextMemo->setVisible(zeigen);
    InfoListBox->setVisible(!zeigen);
}

void TEcdisaForm::BildButtonClick() { platform::oeffneSicher(EncBildDatei, this); }

void TEcdisaForm::hideEvent(QHideEvent* e)
{
    // Every hide restores the map under the mark, a spontaneous one included.
    res();
    QDialog::hideEvent(e);
}

void TEcdisaForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) hide();
    else QDialog::keyPressEvent(e);
}

bool TEcdisaForm::eventFilter(QObject* o, QEvent* e)
{
    // Escape in any filtered child closes the window and is consumed there.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void encanzeige(int32_t index, int32_t& x, int32_t& y)
{
    // The window is created with the others at start and owned with them;
    // without it (before the start, after the end) there is nothing to show.
    if (!EcdisaForm) return;
    EcdisaForm->anzeige(index, x, y);
}

void encres()
{
    if (EcdisaForm) EcdisaForm->res();
}
