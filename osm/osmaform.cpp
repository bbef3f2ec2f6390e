/*
 * Shows the OpenStreetMap attributes of up to ten objects in two lists, links above and other
 * attributes below. It also marks the first object's position and an optional path on the map
 * image. osmanzeige walks a chain of attribute records and sorts each line into a list or acts on
 * it (clock, sound, position, path), drawing through setzeMarke and zeichneWeg. osmres undoes both
 * drawings before each new display and on hide. Clicking a link turns it into a target through
 * osmlinkziel and hands it to oeffner.
 */
#include "osm/osmaform.h"

#include "coords/geostring.h"
#include "mapview/dienste.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "osm/osmsatz.h"
#include "osm/osmtext.h"
#include "osm/osmtreffer.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"
#include "platform/sicheroeffnen.h"
#include "platform/zahlen.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QShortcut>
#include <QSoundEffect>
#include <QSplitter>
#include <QUrl>
#include <QKeyEvent>
#include <QListWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

TOsmaForm* OsmaForm = nullptr;

namespace {

// While the clock line is listed, UhrTimer rewrites the first list line with the current time
// every 500 ms.
const QString UhrZeile = QStringLiteral("Amenity: clock");
constexpr int OsmObjekteMax = 10;

QString uhrText()
{
    return UhrZeile + QString(16, QLatin1Char(' ')) + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// Lines with these prefixes go to the link list, and osmlinkziel turns the same prefixes into
// targets.
bool istLink(const QByteArray& z)
{
    for (const char* p : {"Website:", "Wikipedia:", "Url:", "Image:", "Contact:email:", "Email:"})
        if (z.startsWith(p))
            return true;
    return false;
}

const platform::TColor Gruen = 0x008000;

} // namespace

TOsmaForm::TOsmaForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("OsmaForm");
    mapview::meldeFensterAn("OsmaForm", [] { return static_cast<QWidget*>(OsmaForm); })
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Open Street Map"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setGeometry(20, 20, 384, 262);
    QFont schrift = platform::fensterSchrift(QStringLiteral("Arial"), 10, true);
    schrift.setPixelSize(13);
    setFont(schrift);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The link list above the attribute list; the 3-pixel handle between
    // them is dragged to share the height.
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName("Splitter");
    Splitter->setHandleWidth(3);
    Splitter->setChildrenCollapsible(false);
    wwwListBox = new QListWidget(Splitter);
    wwwListBox->setObjectName("wwwListBox");
    wwwListBox->setCursor(Qt::PointingHandCursor);
    wwwListBox->setToolTip(QStringLiteral("Internet"));
    QFont link = schrift;
    link.setUnderline(true);
    wwwListBox->setFont(link);
    wwwListBox->setStyleSheet(QStringLiteral("color: #0000FF"));
    wwwListBox->setMinimumHeight(16);
    ListBox = new QListWidget(Splitter);
    ListBox->setObjectName("ListBox");
    ListBox->setMinimumHeight(16);
    Splitter->addWidget(wwwListBox);
    Splitter->addWidget(ListBox);
    // Only the attribute list stretches when the window grows; the link list keeps its height.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->handle(1)->setCursor(Qt::SplitVCursor);
    Splitter->setSizes({22, 237});
    lay->addWidget(Splitter, 1);
    // Data texts are shown as plain text: a QListWidget item never reads markup.

    UhrTimer = new QTimer(this);
    UhrTimer->setObjectName("UhrTimer");
    UhrTimer->setInterval(500);
    connect(UhrTimer, &QTimer::timeout, this, [this] { UhrTimerTimer(); });
    connect(wwwListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { wwwListBoxClick(wwwListBox->row(it)); });

    // Ctrl+C while this window is active copies both lists (a list by
    // itself would copy only its current line).
    auto* kopie = new QShortcut(QKeySequence::Copy, this);
    kopie->setContext(Qt::WindowShortcut);
    connect(kopie, &QShortcut::activated, this, &TOsmaForm::copyosm);

    oeffner = [this](const QString& ziel) { return platform::oeffneSicher(ziel, this); };
    klang = [this](const QString& name) {
        // One player per sound, made on first use; a missing sound plays nothing.
        QSoundEffect*& effekt = klaenge_[name];
        if (!effekt) {
            effekt = new QSoundEffect(this);
            const QString pfad = platform::ressourcenPfad("sounds/" + name + ".wav");
            if (!pfad.isEmpty())
                effekt->setSource(QUrl("qrc" + pfad));
        }
        if (effekt->status() != QSoundEffect::Error && !effekt->source().isEmpty())
            effekt->play();
    };
    // SaveImage holds the 25 x 25 pixels under the mark, so osmres can put them back.
    SaveImage.fill(Qt::white);
    OsmWegpunkte.resize(MaxWegpunkte);
}

QImage* TOsmaForm::kartenbild()
{
    if (Zielbild)
        return Zielbild;
    if (KartenForm && KartenForm->KartenImage)
        return &KartenForm->KartenImage->Bild;
    return nullptr;
}

void TOsmaForm::kartenbildAktualisieren()
{
    if (!Zielbild && KartenForm && KartenForm->KartenImage)
        KartenForm->KartenImage->update();
}

void TOsmaForm::osmanzeige(int32_t& idx, int32_t& x, int32_t& y)
{
    // osmres runs first, while OsmMarke and the path still describe what is on the map.
    UhrTimer->stop();
    osmres();
    Dienste.encres();
    // 100 is above any latitude and means that no position has been read yet.
    double ersteBreite = 100;
    wwwListBox->clear();
    ListBox->clear();

    QFile attrs(platform::ordner().OsmOrdner + QString::fromLatin1(osm::OsmAttrsDatei));
    if (attrs.open(QIODevice::ReadOnly)) {
        const qint64 saetze = attrs.size() / osm::OsmAttrSatzGroesse;
        // idx is the head of a record chain. osmgetsatz gives the record and the previous link,
        // and idx follows that link. The caller gets back where the walk stopped, after ten
        // objects or at 0.
        for (int n = 0; n < OsmObjekteMax && idx != 0; ++n) {
            int32_t satz = 0, vorher = 0;
            osm::osmgetsatz(idx, satz, vorher);
            idx = vorher;
            // A record outside the file or a failed seek skips that object; idx has already moved
            // on.
            if (satz < 0 || satz >= saetze || !attrs.seek(qint64(satz) * osm::OsmAttrSatzGroesse))
                continue;
            QByteArray zeile;
            char rec[osm::OsmAttrSatzGroesse];
            bool ende = false;
            while (!ende && attrs.read(rec, sizeof rec) == qint64(sizeof rec)) {
                // Each fixed-size record starts with a length byte. A length equal to the full
                // record size marks a continuation piece of OsmAttrTeil bytes; any other value
                // marks the last piece of the line.
                const int laenge = static_cast<unsigned char>(rec[0]);
                if (laenge == osm::OsmAttrSatzGroesse) {
                    zeile.append(rec + 1, osm::OsmAttrTeil);
                    continue;
                }
                zeile.append(rec + 1, std::min(laenge, osm::OsmAttrTeil));
                // The "**" line ends the object. It falls through to the last branch, so it is
                // itself added to the attribute list.
                ende = zeile == "**";
                if (istLink(zeile)) {
                    wwwListBox->addItem(osm::decodexmltext(zeile));
                } else if (zeile == "Amenity: clock") {
                    ListBox->addItem(uhrText());
                    if (klang)
                        klang(QStringLiteral("wavkuckkuck"));
                    UhrTimer->start();
                } else if (zeile == "Amenity: brothel") {
                    ListBox->addItem(QString::fromLatin1(zeile));
                    if (klang)
                        klang(QStringLiteral("wavstoehn"));
                } else if (zeile.startsWith("ll ")) {
                    // Position lines hold latitude and longitude at fixed columns. Only the first
                    // position sets x and y.
                    const double breite = parsemaske(zeile.mid(2, 12));
                    const double laenge = parsemaske(zeile.mid(17, 12));
                    if (ersteBreite > 90) {
                        ersteBreite = breite;
                        geotopixel(breite, laenge, x, y);
                    }
                    ListBox->addItem(QString::fromLatin1(makepositiontext(breite, laenge)));
                } else if (zeile.startsWith("li ")) {
                    int code = 0;
                    // The run number after "li " points into the path file at offset lauf * 4
                    // bytes, followed by pairs of 32-bit latitude and longitude.
                    const QByteArray t = zeile.mid(2, 15).trimmed();
                    const int lauf = platform::valInt(t, &code);
                    if (!t.isEmpty() && code == 0 && lauf >= 0) {
                        // Each path line starts the path anew, so the last one listed is the one
                        // drawn.
                        OsmWegpunktzahl = 0;
                        QFile heli(platform::ordner().OsmOrdner + QString::fromLatin1(osm::OsmHeliDatei));
                        if (heli.open(QIODevice::ReadOnly) && heli.seek(qint64(lauf) * 4)) {
                            char paar[8];
                            // Reads at most MaxWegpunkte - 1 points. A 0,0 pair ends the path, and
                            // a pair with one zero is skipped.
                            while (OsmWegpunktzahl < MaxWegpunkte - 1 && heli.read(paar, 8) == 8) {
                                int32_t b, l;
                                std::memcpy(&b, paar, 4); // little-endian records
                                std::memcpy(&l, paar + 4, 4);
                                if (b == 0 && l == 0)
                                    break;
                                if (b != 0 && l != 0) {
                                    int32_t px = 0, py = 0;
                                    geointtopixel(b, l, px, py);
                                    OsmWegpunkte[OsmWegpunktzahl++] = QPoint(px, py);
                                }
                            }
                        }
                    }
                } else {
                    ListBox->addItem(osm::decodexmltext(zeile));
                }
                zeile.clear();
            }
        }
        attrs.close();

        const int k = wwwListBox->count();
        // True for one link or more, since k * 16 + 6 exceeds 16 from k = 1. Example: 2 links get
        // 38 px, and a 259 px splitter leaves 259 - 3 - 38 = 218 px for the attributes.
        if (k * 16 + 6 > 16) {
            // The link list gets room for its lines; the user may drag the
            // handle to change the share afterwards.
            wwwListBox->show();
            const int gesamt = std::max(Splitter->height(), 259);
            Splitter->setSizes({k * 16 + 6, std::max(16, gesamt - 3 - (k * 16 + 6))});
        } else {
            // Hiding the link list hides the handle with it.
            wwwListBox->hide();
        }
        show();
    }
    // The sentinel 100 fails this test, so no mark is set without a position. Latitudes of 80 and
    // above are also left unmarked.
    if (ersteBreite < 80)
        setzeMarke(x, y);
    zeichneWeg();
}

void TOsmaForm::setzeMarke(int32_t x, int32_t y)
{
    QImage* bild = kartenbild();
    if (!bild)
        return;
    // OsmMarke is the top-left of the 25 x 25 block around x, y. That block is saved before the
    // circle and centre pixel are drawn.
    OsmMarke = QPoint(x - 12, y - 12);
    platform::Canvas s(SaveImage);
    s.copyRect(platform::Rect(0, 0, 25, 25), *bild, platform::Rect(x - 12, y - 12, x + 13, y + 13));
    platform::Canvas c(*bild);
    c.pen().color = Gruen;
    c.pen().width = 1;
    c.pen().mode = platform::PenMode::Copy;
    c.brush().style = platform::BrushStyle::Clear;
    c.ellipse(x - 9, y - 9, x + 10, y + 10);
    c.setPixel(x, y, Gruen);
    kartenbildAktualisieren();
}

void TOsmaForm::zeichneWeg()
{
    QImage* bild = kartenbild();
    if (!bild || OsmWegpunktzahl <= 1)
        return;
    platform::Canvas c(*bild);
    c.pen().color = Gruen;
    c.pen().width = 3;
    c.pen().mode = platform::PenMode::NotXor;
    c.polyline(OsmWegpunkte.mid(0, OsmWegpunktzahl));
    kartenbildAktualisieren();
}

void TOsmaForm::osmres()
{
    QImage* bild = kartenbild();
    if (bild) {
        zeichneWeg(); // the not-xor line drawn again restores its pixels
        // The path is erased before the saved block goes back, because the block was saved before
        // the path was drawn. -99 means no mark; a block that still reaches the image has x of -24
        // or more.
        if (OsmMarke.x() >= -24) {
            platform::Canvas c(*bild);
            c.copyRect(platform::Rect(OsmMarke.x(), OsmMarke.y(), OsmMarke.x() + 25, OsmMarke.y() + 25), SaveImage,
                       platform::Rect(0, 0, 25, 25));
            kartenbildAktualisieren();
        }
    }
    // Resetting here means a second osmres, for example from hideEvent after osmanzeige, touches
    // nothing.
    OsmMarke = QPoint(-99, -99);
    OsmWegpunktzahl = 0;
}

void TOsmaForm::copyosm()
{
    QString text;
    // Link lines are copied only while the link list is visible. Each copied line ends in CR LF.
    if (wwwListBox->isVisible())
        for (int i = 0; i < wwwListBox->count(); ++i)
            text += wwwListBox->item(i)->text() + QStringLiteral("\r\n");
    for (int i = 0; i < ListBox->count(); ++i)
        text += ListBox->item(i)->text() + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
}

QString TOsmaForm::osmlinkziel(const QString& zeile)
{
    QString s = zeile;
    // Each offset skips the prefix and one blank, so "Website: x" gives "x". Mail addresses get
    // "mailto:" in front.
    if (s.startsWith(QLatin1String("Website:")))
        return s.mid(9);
    if (s.startsWith(QLatin1String("Url:")))
        return s.mid(5);
    if (s.startsWith(QLatin1String("Image:")))
        return s.mid(7);
    if (s.startsWith(QLatin1String("Contact:email:")))
        return QStringLiteral("mailto:") + s.mid(15);
    if (s.startsWith(QLatin1String("Email:")))
        return QStringLiteral("mailto:") + s.mid(7);
    if (!s.startsWith(QLatin1String("Wikipedia:")))
        return QString();
    s = s.mid(10);
    QString sprache = QStringLiteral("www");
    const bool einfach = s.startsWith(QLatin1Char(' '));
    if (einfach) {
        s = s.mid(1);
        if (s.startsWith(QLatin1String("http://")) || s.startsWith(QLatin1String("www.")))
            return s;
    }
    const int p = s.indexOf(QLatin1Char(':'));
    if (p >= 0) {
        sprache = s.left(std::min(p, 15));
        s = s.mid(p + (einfach ? 1 : 2));
    }
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("http://") + sprache + QStringLiteral(".wikipedia.org/wiki/") + s;
}

void TOsmaForm::wwwListBoxClick(int zeile)
{
    if (zeile < 0 || zeile >= wwwListBox->count())
        return;
    const QString ziel = osmlinkziel(wwwListBox->item(zeile)->text());
    // Unknown prefixes give an empty target and open nothing.
    if (!ziel.isEmpty() && oeffner)
        oeffner(ziel);
}

void TOsmaForm::UhrTimerTimer()
{
    if (ListBox->count() > 0)
        ListBox->item(0)->setText(uhrText());
}

void TOsmaForm::hideEvent(QHideEvent* e)
{
    UhrTimer->stop();
    osmres();
    QDialog::hideEvent(e);
}

void TOsmaForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape hides the window, and hideEvent then also clears the map drawings.
        hide();
        return;
    }
    QDialog::keyPressEvent(e);
}
