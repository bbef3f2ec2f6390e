/*
 * Shows a picture, a text file, or just a name and a note in a non-modal window opened from the
 * map. Pictures get zoom and a small overview panel, and the user can step through the picture and
 * text files of the same folder. zeichnetextbild is the entry point: it sets position and time,
 * fills the hidden file list from the file's folder, and chooses zeigebild, zeigetext or
 * zeigeinfo. For pictures, pruefezoom keeps Zoom between the fitting zoom Optimal and 8. zeigezoom
 * derives the displayed size, the scroll ranges and the overview frame from Zoom, and the mouse,
 * the wheel and drags on the overview move the scroll bars through the same fields.
 */
#include "editors/bildform.h"
#include "platform/meldungsbox.h"

#include "coords/geostring.h"
#include "mapview/dienste.h"
#include "mapview/ebene_gemeinsam.h"
#include "mapview/fensterregister.h"
#include "platform/cp1252.h"
#include "platform/datumzeit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TBildForm* BildForm = nullptr;

namespace editors::bild {

double pruefezoom(double zoom, double optimal)
{
    if (zoom > 8)
        return 8;
    if (zoom < 0.001)
        return 0.001;
    if (zoom < optimal)
        return optimal;
    if (zoom > 1.8 && zoom < 2.2)
        return 2;
    if (zoom > 0.9 && zoom < 1.1)
        return 1;
    if (zoom > 0.45 && zoom < 0.55)
        return 0.5;
    return zoom;
}

// The scale that fits a w by h picture into cw by ch; the side with the tighter ratio decides.
// Example: 800×600 into 400×400 gives 800/600 > 400/400, so the scale is 400/800 = 0.5. Sizes
// below 1 count as 1, so there is never a division by zero.
double passzoom(int w, int h, int cw, int ch)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    if (double(w) / h > double(cw) / ch)
        return double(cw) / w;
    return double(ch) / h;
}

// Compared exactly, so an extension is recognised only in this upper-case form with its leading
// dot.
bool istBild(const QString& ext)
{
    return ext == ".JPG" || ext == ".JPEG" || ext == ".GIF" || ext == ".PNG" || ext == ".BMP";
}

bool istText(const QString& ext)
{
    return ext == ".TXT" || ext == ".RTF";
}

// Extracts the visible text of RTF data. tiefe counts the open braces, and ueberspringeAb holds
// the depth at which a skipped group opened. \par and \line give a newline, \tab gives a tab, \'hh
// gives the byte hh, and every other control word is dropped. The collected bytes are read as
// Windows-1252 at the end.
QString rtfText(const QByteArray& rtf)
{
    // Groups whose first control word is a destination (\fonttbl, \colortbl,
    // \stylesheet, \info, \*...) hold no visible text and are skipped whole.
    static const QByteArray ohneText[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                          "footer", "listtable", "listoverridetable", "generator"};
    QByteArray aus;
    int tiefe = 0;
    int ueberspringeAb = -1; // depth of the skipped group, -1 when none
    const int n = int(rtf.size());
    for (int i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++tiefe;
            continue;
        }
        if (c == '}') {
            // A skipped group ends at the brace that closes it, at the same depth it was entered
            // with, so nested groups inside it stay skipped.
            if (ueberspringeAb == tiefe)
                ueberspringeAb = -1;
            --tiefe;
            continue;
        }
        if (c == '\\' && i + 1 < n) {
            const char d = rtf[i + 1];
            // An escaped backslash or brace is literal text and does not change the depth.
            if (d == '\\' || d == '{' || d == '}') {
                if (ueberspringeAb < 0)
                    aus += d;
                ++i;
                continue;
            }
            if (d == '\'') {
                // \'hh needs the two bytes at i+2 and i+3. When the data ends before them, parsing
                // stops and the text gathered so far is returned.
                if (i + 3 >= n)
                    break; // a hex escape torn off at the end
                bool ok = false;
                // When the two characters are not hex digits, all four bytes are still passed over
                // but nothing is appended.
                const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && ueberspringeAb < 0)
                    aus += char(code);
                i += 3;
                continue;
            }
            // \* marks the enclosing group as skipped from the current depth, unless an outer
            // group is already being skipped.
            if (d == '*') {
                if (ueberspringeAb < 0)
                    ueberspringeAb = tiefe;
                ++i;
                continue;
            }
            // A control word is its letters, then an optional number with an optional minus sign,
            // then one space that belongs to the word. Example: in "\fs24 Hello" the word is "fs",
            // 24 and the space are consumed, and reading goes on at 'H'.
            int j = i + 1;
            while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray wort = rtf.mid(i + 1, j - i - 1);
            if (j < n && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(rtf[j])))
                    ++j;
            }
            if (j < n && rtf[j] == ' ')
                ++j;
            // j - 1 because the loop's ++i then lands on j.
            i = j - 1;
            // Without letters only the backslash is consumed, together with a number that follows
            // it. Any other character after the backslash is read again as text on the next pass.
            if (wort.isEmpty()) {
                continue;
            }
            // Skipping starts at the current depth only when no outer group is skipped, so the
            // outer group's depth stays the one that ends skipping.
            if (ueberspringeAb < 0) {
                for (const QByteArray& o : ohneText)
                    if (wort == o)
                        ueberspringeAb = tiefe;
            }
            if (ueberspringeAb >= 0)
                continue;
            if (wort == "par" || wort == "line")
                aus += '\n';
            else if (wort == "tab")
                aus += '\t';
            continue;
        }
        // Line breaks in the RTF source are not text, and inside a skipped group every plain byte
        // is dropped.
        if (c == '\r' || c == '\n' || ueberspringeAb >= 0)
            continue;
        aus += c;
    }
    return platform::fromCp1252(aus);
}

} // namespace editors::bild

namespace {
using namespace editors::bild;

// Text files are shown up to this size.
constexpr qint64 MaxTextGroesse = 4 * 1024 * 1024;
// One zoom step by the buttons; two steps double or halve the zoom.
constexpr double Wurzel2 = 1.4142135;
// One wheel notch; 1.189207 to the fourth power is 2, so four notches double the zoom.
constexpr double Radschritt = 1.189207;
// The date and time shown when there is none.
const char* const OhneZeit = "--.--.---- --:--:--";

QString zeittext(double zeit)
{
    // Times of 1 or less count as missing.
    if (zeit <= 1)
        return QString::fromLatin1(OhneZeit);
    int j, mo, t, h, mi, s;
    platform::decodeDate(zeit, &j, &mo, &t);
    platform::decodeTime(zeit, &h, &mi, &s);
    return QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", t, mo, j, h, mi, s);
}

int rund(double x)
{
    // Rounds to the nearest integer under the current rounding mode, which by default sends halves
    // to the even neighbour.
    return int(std::nearbyint(x));
}

QLabel* textfeld(QWidget* eltern, const char* name, const QString& hinweis = {})
{
    auto* l = new QLabel(eltern);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text, so file names and notes are never read as markup.
    l->setTextFormat(Qt::PlainText);
    if (!hinweis.isEmpty())
        l->setToolTip(hinweis);
    return l;
}

// Text of a file: UTF-8 when it decodes as such, else Windows-1252.
QString dateitext(const QByteArray& bytes)
{
    // An error anywhere in the data sends the whole text to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return platform::fromCp1252(bytes);
}

// The same path with the extension ".txt" (appended when there is none).
QString mitTxt(const QString& datei)
{
    const int punkt = int(datei.lastIndexOf('.'));
    const int strich = int(datei.lastIndexOf('/'));
    // A dot before the last '/' belongs to a folder name, so ".txt" is appended. Example: "/a.b/c"
    // gives "/a.b/c.txt", and "/x/foto.JPG" gives "/x/foto.txt". Only '/' counts as a separator.
    if (punkt < 0 || punkt < strich)
        return datei + ".txt";
    return datei.left(punkt) + ".txt";
}
} // namespace

// The top panel's widgets are placed by fixed geometry, not by a layout, and ordneKnoepfe moves
// them when the width changes.
TBildForm::TBildForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("BildForm");
    mapview::meldeFensterAn("BildForm", [] { return static_cast<QWidget*>(BildForm); })
        .position("Bild", {50, 50, 400, 512}, true);
    setWindowTitle(QStringLiteral("Information"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setModal(false);

    auto* lage = new QVBoxLayout(this);
    lage->setContentsMargins(0, 0, 0, 0);
    lage->setSpacing(0);

    TopPanel = new QWidget(this);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setFixedHeight(57);
    TopPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    lage->addWidget(TopPanel);

    LaLoLabel = textfeld(TopPanel, "LaLoLabel");
    LaLoLabel->setGeometry(8, 4, 300, 16);
    DatumLabel = textfeld(TopPanel, "DatumLabel", QStringLiteral("Datum/Zeit der Aufnahme"));
    DatumLabel->setText(QStringLiteral("Datum/Zeit:"));
    DatumLabel->setGeometry(8, 21, 80, 16);
    DatumxLabel = textfeld(TopPanel, "DatumxLabel", QStringLiteral("Datum der Aufnahme"));
    DatumxLabel->setGeometry(90, 21, 220, 16);
    TextLabel = textfeld(TopPanel, "TextLabel", QStringLiteral("Description"));
    TextLabel->setGeometry(8, 38, 400, 16);
    FilenameLabel = textfeld(TopPanel, "FilenameLabel");
    FilenameLabel->hide();

    // The hint has the form "tool tip|status tip". Without '|' both tips get the whole text;
    // "Vor|Nächstes Bild" gives "Vor" and "Nächstes Bild".
    auto knopf = [this](const char* name, const QString& text, const QString& hinweis, void (TBildForm::*slot)()) {
        auto* b = new QToolButton(TopPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        const int strich = int(hinweis.indexOf('|'));
        b->setToolTip(strich < 0 ? hinweis : hinweis.left(strich));
        b->setStatusTip(strich < 0 ? hinweis : hinweis.mid(strich + 1));
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    ZurueckBitBtn = knopf("ZurueckBitBtn", QString::fromUtf8("\u25C0"), QString::fromUtf8("Zurück|Vorheriges Bild"),
                          &TBildForm::ZurueckItemClick);
    VorBitBtn = knopf("VorBitBtn", QString::fromUtf8("\u25B6"), QString::fromUtf8("Vor|Nächstes Bild"),
                      &TBildForm::VorItemClick);
    ZoominBitBtn = knopf("ZoominBitBtn", "+", "Zoom in", &TBildForm::ZoominItemClick);
    ZoomoutBitBtn = knopf("ZoomoutBitBtn", QString::fromUtf8("\u2212"), "Zoom out", &TBildForm::ZoomoutItemClick);
    RealBitBtn = knopf("RealBitBtn", "1:1", QString::fromUtf8("Tatsächliche Größe"), &TBildForm::RealItemClick);
    OptimalBitBtn = knopf("OptimalBitBtn", QString::fromUtf8("\u25A3"), QString::fromUtf8("Optimal|Optimale Höhe"),
                          &TBildForm::OptimalItemClick);

    // The overview: a small copy of the picture with the frame ZoomShape over the visible part.
    // zeigezoom shows it only while the zoom is above the fit.
    ZoomPanel = new QFrame(TopPanel);
    ZoomPanel->setObjectName("ZoomPanel");
    ZoomPanel->setAutoFillBackground(true);
    QPalette pal = ZoomPanel->palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 255));
    ZoomPanel->setPalette(pal);
    ZoomPanel->resize(80, 44);
    ZoomImage = new QLabel(ZoomPanel);
    ZoomImage->setObjectName("ZoomImage");
    ZoomImage->setScaledContents(true);
    ZoomImage->setCursor(Qt::SizeAllCursor);
    ZoomImage->setGeometry(0, 0, 80, 44);
    // Presses and drags on the overview move the view, through eventFilter and zoomverschieben.
    ZoomImage->installEventFilter(this);
    ZoomShape = new QFrame(ZoomPanel);
    ZoomShape->setObjectName("ZoomShape");
    ZoomShape->setStyleSheet("QFrame#ZoomShape { border: 1px solid black; background: transparent; }");
    // The frame lets mouse events through, so that drags reach the picture beneath it.
    ZoomShape->setAttribute(Qt::WA_TransparentForMouseEvents);
    ZoomShape->setGeometry(0, 0, 40, 22);
    ZoomPanel->hide();

    auto* flaeche = new QWidget(this);
    auto* gitter = new QGridLayout(flaeche);
    gitter->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(flaeche);
    ScrollBox->setObjectName("ScrollBox");
    // Image keeps the size zeigezoom gives it, and its scaled contents stretch the pixmap to that
    // size.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image = new QLabel;
    Image->setObjectName("Image");
    Image->setScaledContents(true);
    Image->setCursor(Qt::CrossCursor);
    Image->setMouseTracking(true);
    Image->installEventFilter(this);
    Image->resize(800, 600);
    ScrollBox->setWidget(Image);
    ScrollBox->viewport()->installEventFilter(this); // the wheel zooms instead of scrolling
    RichEdit = new QTextEdit(flaeche);
    RichEdit->setObjectName("RichEdit");
    RichEdit->setReadOnly(true);
    RichEdit->setAcceptRichText(false);
    // The picture view and the text view share one grid cell. zeigebild, zeigetext and zeigeinfo
    // each show at most one of them.
    gitter->addWidget(ScrollBox, 0, 0);
    gitter->addWidget(RichEdit, 0, 0);
    lage->addWidget(flaeche, 1);
    ScrollBox->hide();
    RichEdit->hide();

    // Never shown: the list holds the folder's files, and its current row is the position for
    // stepping back and forward.
    DateiListBox = new QListWidget(this);
    DateiListBox->setObjectName("DateiListBox");
    DateiListBox->hide();

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    auto eintrag = [this](const char* name, const QString& text, void (TBildForm::*slot)()) {
        QAction* a = PopupMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    eintrag("ZurueckItem", QString::fromUtf8("Zurück"), &TBildForm::ZurueckItemClick);
    eintrag("VorItem", "Vor", &TBildForm::VorItemClick);
    eintrag("ZoominItem", "Zoom in", &TBildForm::ZoominItemClick);
    eintrag("ZoomoutItem", "Zoom out", &TBildForm::ZoomoutItemClick);
    eintrag("RealItem", "Real", &TBildForm::RealItemClick);
    eintrag("OptimalItem", "Optimal", &TBildForm::OptimalItemClick);
    // The menu opens only on the top panel, at the clicked point.
    connect(TopPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu->popup(TopPanel->mapToGlobal(p)); });

    // Ctrl+C copies this window's content while it is the active window.
    auto* kopie = new QShortcut(QKeySequence::Copy, this);
    kopie->setContext(Qt::WindowShortcut);
    connect(kopie, &QShortcut::activated, this, &TBildForm::copytextbild);

    resize(784, 431);
    // Places the buttons once for the initial size; resizeEvent does it again for every later
    // size.
    ordneKnoepfe();
}

void TBildForm::ordneKnoepfe()
{
    // The buttons sit at the top right of the panel, three in a row.
    const int w = TopPanel->width();
    // The buttons take the rightmost 100 pixels in two rows at y 2 and 29. Example: with w 784
    // their x values are 684, 716 and 748.
    const int b = 32, h = 26;
    QToolButton* reihe1[] = {ZurueckBitBtn, VorBitBtn, ZoominBitBtn};
    QToolButton* reihe2[] = {RealBitBtn, OptimalBitBtn, ZoomoutBitBtn};
    for (int i = 0; i < 3; ++i) {
        reihe1[i]->setGeometry(w - 100 + i * b, 2, b - 2, h - 2);
        reihe2[i]->setGeometry(w - 100 + i * b, 2 + h + 1, b - 2, h - 2);
    }
    // Only x follows the width; y stays where zeigezoom put it.
    ZoomPanel->move(w - UebersichtBreite - 104, ZoomPanel->y());
    // The labels end before the overview when it is visible, and before the buttons otherwise,
    // with at least 100 pixels.
    const int rechts = std::max(100, w - 104 - (ZoomPanel->isVisible() ? UebersichtBreite + 4 : 0));
    TextLabel->resize(rechts - 8, 16);
    LaLoLabel->resize(std::min(300, rechts - 8), 16);
}

void TBildForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (TopPanel)
        TopPanel->resize(width(), 57);
    ordneKnoepfe();
    // A resize fits the picture again, so a zoom the user chose returns to the fitting zoom and
    // the view is centred.
    if (isVisible() && ScrollBox->isVisible() && !Bild.isNull()) {
        optimalzoom();
        zeigezoom(0.5, 0.5);
    }
}

// The wheel zooms only while a picture is shown. pruefezoom in zeigezoom clamps the result, and
// the view is placed at the share the mouse last had, MausX and MausY.
void TBildForm::wheelEvent(QWheelEvent* e)
{
    e->accept();
    if (!ScrollBox->isVisibleTo(this))
        return;
    if (e->angleDelta().y() > 0)
        Zoom *= Radschritt;
    else if (e->angleDelta().y() < 0)
        Zoom /= Radschritt;
    zeigezoom(MausX, MausY);
    e->accept();
}

bool TBildForm::eventFilter(QObject* o, QEvent* e)
{
    // Wheel events on the viewport are taken here, so the scroll area never scrolls by the wheel.
    if (o == ScrollBox->viewport() && e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    if (o == Image) {
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint p = m->position().toPoint();
            // The mouse position as a share of the displayed picture, from 0 to 1. zeigezoom later
            // uses it as the share of the scroll range.
            MausX = double(p.x()) / std::max(AnzeigeBreite, 1);
            MausY = double(p.y()) / std::max(AnzeigeHoehe, 1);
            // A left-button drag while zoomed in scrolls 4 pixels per move event, against the side
            // on which the mouse is from the press point. Within one pixel of the press point
            // nothing moves.
            if ((m->buttons() & Qt::LeftButton) && ZoomPanel->isVisible()) {
                QScrollBar* hb = ScrollBox->horizontalScrollBar();
                QScrollBar* vb = ScrollBox->verticalScrollBar();
                if (p.x() < Druckpunkt.x() - 1)
                    hb->setValue(hb->value() + 4);
                else if (p.x() > Druckpunkt.x() + 1)
                    hb->setValue(hb->value() - 4);
                if (p.y() < Druckpunkt.y() - 1)
                    vb->setValue(vb->value() + 4);
                else if (p.y() > Druckpunkt.y() + 1)
                    vb->setValue(vb->value() - 4);
                setzezoomrahmen();
            }
            // false leaves the event to the label as well.
            return false;
        }
        case QEvent::Leave:
            // Outside the picture the wheel zooms around the centre.
            MausX = MausY = 0.5;
            return false;
        case QEvent::MouseButtonPress:
            Druckpunkt = static_cast<QMouseEvent*>(e)->position().toPoint();
            return false;
        default:
            return false;
        }
    }
    if (o == ZoomImage) {
        // A press, a release, or a left-button drag on the overview centres the view there.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            (e->type() == QEvent::MouseMove &&
             (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton))) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            zoomverschieben(p.x(), p.y());
        }
        return false;
    }
    return QDialog::eventFilter(o, e);
}

// --- Zoom ----------------------------------------------------------------------

void TBildForm::pruefezoom()
{
    // Clamps against the current Optimal, so optimalzoom sets Optimal before and after calling it.
    Zoom = editors::bild::pruefezoom(Zoom, Optimal);
}

// A scroll bar is needed when the picture exceeds the full viewport, or when the room of the other
// bar makes it exceed. Example: viewport 400×300, bar 16, picture 410×290. The horizontal bar is
// needed because 410 > 400, then the vertical one because 290 > 284, so the client area is
// 384×284.
void TBildForm::clientGroesse(int breite, int hoehe)
{
    // The client area of the scroll box for a picture of this displayed size:
    // the scroll bars take their room only when they are needed.
    const QSize m = ScrollBox->maximumViewportSize();
    const int sb = ScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox);
    bool waag = breite > m.width();
    bool senk = hoehe > m.height();
    if (waag && !senk)
        senk = hoehe > m.height() - sb;
    if (senk && !waag)
        waag = breite > m.width() - sb;
    ClientBreite = std::max(1, m.width() - (senk ? sb : 0));
    ClientHoehe = std::max(1, m.height() - (waag ? sb : 0));
}

// The fit uses the viewport without bars, since a fitted picture needs none. Optimal is set to
// 0.001 first so that the old lower bound cannot lift the fit. The clamped fit then becomes the
// new lower bound.
void TBildForm::optimalzoom()
{
    const QSize m = ScrollBox->maximumViewportSize();
    ClientBreite = std::max(1, m.width());
    ClientHoehe = std::max(1, m.height());
    Zoom = passzoom(BildBreite, BildHoehe, ClientBreite, ClientHoehe);
    Optimal = 0.001;
    pruefezoom();
    Optimal = Zoom;
}

void TBildForm::zeigezoom(double rx, double ry)
{
    // Shares below -0.1 mean "centre".
    if (rx < -0.1 || ry < -0.1)
        rx = ry = 0.5;
    pruefezoom();
    // At least 3 pixels on each side, also for a tiny picture at a small zoom.
    AnzeigeBreite = std::max(3, rund(BildBreite * Zoom));
    AnzeigeHoehe = std::max(3, rund(BildHoehe * Zoom));
    Image->resize(AnzeigeBreite, AnzeigeHoehe);
    // The pixmap stays at the picture's own size, and the label's scaling shows it at the
    // displayed size.
    if (!Bild.isNull() && (Image->pixmap().size() != Bild.size()))
        Image->setPixmap(QPixmap::fromImage(Bild));
    // Let the scroll box settle its bars for the new size before placing the view.
    QCoreApplication::sendPostedEvents(ScrollBox, QEvent::MetaCall);
    clientGroesse(AnzeigeBreite, AnzeigeHoehe);
    QScrollBar* hb = ScrollBox->horizontalScrollBar();
    QScrollBar* vb = ScrollBox->verticalScrollBar();
    // The ranges are set to the excess, and the view goes to share rx and ry of it. Example:
    // displayed width 1600, client 400, rx 0.5 gives 600.
    if (AnzeigeBreite > ClientBreite || AnzeigeHoehe > ClientHoehe) {
        Image->setCursor(Qt::SizeAllCursor);
        hb->setRange(0, std::max(0, AnzeigeBreite - ClientBreite));
        vb->setRange(0, std::max(0, AnzeigeHoehe - ClientHoehe));
        hb->setValue(rund((AnzeigeBreite - ClientBreite) * rx));
        vb->setValue(rund((AnzeigeHoehe - ClientHoehe) * ry));
    } else {
        Image->setCursor(Qt::CrossCursor);
        hb->setValue(0);
        vb->setValue(0);
    }
    // The overview appears only when the zoom is above the fit.
    ZoomPanel->setVisible(Zoom > Optimal + 0.001);
    ZoomPanel->move(TopPanel->width() - UebersichtBreite - 104, 6);
    ZoominBitBtn->setEnabled(Zoom < 7.9);
    // Zoom out is enabled exactly while the overview is visible, that is, while the zoom is above
    // the fit.
    ZoomoutBitBtn->setEnabled(ZoomPanel->isVisibleTo(this));
    OptimalBitBtn->setEnabled(std::abs(Zoom - Optimal) > 0.001);
    RealBitBtn->setEnabled(std::abs(Zoom - 1) > 0.001);
    // The frame of the visible part; a side that shows whole takes the overview's full size.
    ZoomShape->resize(std::min(UebersichtBreite, rund(double(UebersichtBreite) * ClientBreite / AnzeigeBreite)),
                      std::min(UebersichtHoehe, rund(double(UebersichtHoehe) * ClientHoehe / AnzeigeHoehe)));
    setzezoomrahmen();
    ordneKnoepfe();
}

void TBildForm::setzezoomrahmen()
{
    // The frame stands where the visible part begins, as a share of the whole
    // displayed picture.
    QScrollBar* hb = ScrollBox->horizontalScrollBar();
    QScrollBar* vb = ScrollBox->verticalScrollBar();
    // Example: overview width 80, scroll value 600, displayed width 1600 gives x 30.
    const int x = AnzeigeBreite > ClientBreite ? rund(double(UebersichtBreite) * hb->value() / AnzeigeBreite) : 0;
    const int y = AnzeigeHoehe > ClientHoehe ? rund(double(UebersichtHoehe) * vb->value() / AnzeigeHoehe) : 0;
    ZoomShape->move(x, y);
}

void TBildForm::zoomverschieben(int x, int y)
{
    // The frame is centred on the point and kept inside the overview, and its offset maps linearly
    // onto the scroll range. Example: overview 80, frame 20, x 50 gives mx 40 of bx 60. With
    // displayed width 1600 and client 400, that makes 1200·40/60 = 800. When the frame covers the
    // whole overview nothing moves.
    const int fw = ZoomShape->width(), fh = ZoomShape->height();
    const int pw = UebersichtBreite, ph = UebersichtHoehe;
    if (fw >= pw && fh >= ph)
        return;
    const int bx = std::max(1, pw - fw), by = std::max(1, ph - fh);
    const int mx = std::clamp(x - fw / 2, 0, bx);
    const int my = std::clamp(y - fh / 2, 0, by);
    ScrollBox->horizontalScrollBar()->setValue(rund(double(AnzeigeBreite - ClientBreite) * mx / bx));
    ScrollBox->verticalScrollBar()->setValue(rund(double(AnzeigeHoehe - ClientHoehe) * my / by));
    setzezoomrahmen();
}

void TBildForm::ZoominItemClick()
{
    // Works only while the shown file still exists (FilenameLabel holds its path). Below 7.9 the
    // zoom grows by √2, and pruefezoom then caps it at 8.
    if (!ScrollBox->isVisibleTo(this) || !mapview::ebenen::dateiDa(FilenameLabel->text()))
        return;
    if (Zoom < 7.9)
        Zoom *= Wurzel2;
    zeigezoom(0.5, 0.5);
}

void TBildForm::ZoomoutItemClick()
{
    if (!ScrollBox->isVisibleTo(this) || !mapview::ebenen::dateiDa(FilenameLabel->text()))
        return;
    // Shrinks only above the fit; pruefezoom lifts a result below the fit back to it.
    if (Zoom > Optimal + 0.01)
        Zoom /= Wurzel2;
    zeigezoom(0.5, 0.5);
}

// The zoom commands act on a shown picture only (not on the text view).
void TBildForm::RealItemClick()
{
    if (!ScrollBox->isVisibleTo(this))
        return;
    Zoom = 1;
    zeigezoom(0.5, 0.5);
}

void TBildForm::OptimalItemClick()
{
    if (!ScrollBox->isVisibleTo(this))
        return;
    Zoom = Optimal;
    zeigezoom(0.5, 0.5);
}

// --- Files ---------------------------------------------------------------------

void TBildForm::ladebild(const QString& datei)
{
    const QString ext = mapview::ebenen::endung(datei);
    // The decoder comes from the extension, and every other extension is read as JPEG.
    const char* format = ext == ".PNG" ? "PNG" : ext == ".GIF" ? "GIF" : ext == ".BMP" ? "BMP" : "JPEG";
    QImageReader leser(datei, format);
    // Applies the orientation stored in the file, so rotated photos show upright.
    leser.setAutoTransform(true);
    Bild = leser.read();
    if (Bild.isNull()) {
        // A picture whose content is of another kind than its name says.
        QImageReader anders(datei);
        anders.setAutoTransform(true);
        Bild = anders.read();
    }
    Image->setPixmap(Bild.isNull() ? QPixmap() : QPixmap::fromImage(Bild));
    ZoomImage->setPixmap(Image->pixmap());
    // At least 5 pixels, also when the file cannot be read, so the ratios below never divide by
    // zero.
    BildBreite = std::max(5, Bild.isNull() ? 0 : Bild.width());
    BildHoehe = std::max(5, Bild.isNull() ? 0 : Bild.height());
    // The overview's width follows the picture's aspect ratio at a height of 44. Example:
    // 4000×3000 gives 59.
    UebersichtBreite = std::max(5, rund(44.0 * BildBreite / BildHoehe));
    ZoomPanel->resize(UebersichtBreite, UebersichtHoehe);
    ZoomImage->setGeometry(0, 0, UebersichtBreite, UebersichtHoehe);
    optimalzoom();
    zeigezoom(0.5, 0.5);
}

void TBildForm::fuelledateiliste(const QString& datei)
{
    const QFileInfo fi(datei);
    // All picture and text files of the folder, sorted without regard to case.
    const QDir ordner = fi.absoluteDir();
    QStringList liste;
    for (const QFileInfo& f : ordner.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString ext = mapview::ebenen::endung(f.fileName());
        if (istBild(ext) || istText(ext))
            liste << ordner.path() + "/" + f.fileName();
    }
    std::stable_sort(liste.begin(), liste.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    DateiListBox->addItems(liste);
    DateiListBox->setCurrentRow(0);
    // The current row is the given file only when its path matches the folder path plus "/" plus
    // the name exactly; otherwise it is the first row.
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i] == datei) {
            DateiListBox->setCurrentRow(i);
            break;
        }
}

// Back is enabled when there is a previous file, forward when there is a next one; with an empty
// list both are disabled.
void TBildForm::knoepfeSchritt()
{
    const int sel = DateiListBox->currentRow();
    ZurueckBitBtn->setEnabled(sel > 0);
    VorBitBtn->setEnabled(sel >= 0 && sel < DateiListBox->count() - 1);
}

void TBildForm::zeigebild(const QString& datei)
{
    TextLabel->setText(QFileInfo(datei).fileName());
    RichEdit->hide();
    // For a missing file the picture is hidden and FilenameLabel is cleared, which also disables
    // zoom in and zoom out.
    if (mapview::ebenen::dateiDa(datei)) {
        ScrollBox->show();
        ladebild(datei);
        FilenameLabel->setText(datei);
    } else {
        ScrollBox->hide();
        FilenameLabel->clear();
        ZoomPanel->hide();
    }
    OptimalBitBtn->show();
    RealBitBtn->show();
    knoepfeSchritt();
}

void TBildForm::zeigetext(const QString& datei)
{
    TextLabel->setText(QFileInfo(datei).fileName());
    ScrollBox->hide();
    ZoomPanel->hide();
    OptimalBitBtn->hide();
    RealBitBtn->hide();
    RichEdit->clear();
    QFont schrift(QStringLiteral("Liberation Mono"));
    schrift.setStyleHint(QFont::Monospace);
    schrift.setPointSize(10);
    RichEdit->setFont(schrift);
    RichEdit->setTextColor(Qt::black);
    // RTF text wraps at the window width, and plain text does not wrap.
    const bool rtf = mapview::ebenen::endung(datei) == ".RTF";
    RichEdit->setLineWrapMode(rtf ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly)) {
        // At most MaxTextGroesse bytes; a file that cannot be opened gives an empty view.
        const QByteArray inhalt = f.read(MaxTextGroesse);
        RichEdit->setPlainText(rtf ? rtfText(inhalt) : dateitext(inhalt));
    }
    RichEdit->show();
    knoepfeSchritt();
}

void TBildForm::zeigeinfo(const QString& name, const QString& notiz)
{
    TextLabel->clear();
    ScrollBox->hide();
    ZoomPanel->hide();
    OptimalBitBtn->hide();
    RealBitBtn->hide();
    RichEdit->clear();
    QFont schrift(QStringLiteral("Liberation Mono"));
    schrift.setStyleHint(QFont::Monospace);
    schrift.setPointSize(10);
    RichEdit->setFont(schrift);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    // At most 255 characters of the name and 4096 of the note.
    RichEdit->setPlainText(name.left(255) + "\n" + notiz.left(4096));
    RichEdit->show();
    // There is no file, so stepping is disabled.
    ZurueckBitBtn->setEnabled(false);
    VorBitBtn->setEnabled(false);
}

void TBildForm::zeigeDatei(const QString& datei)
{
    // A file of another kind leaves the view as it was.
    const QString ext = mapview::ebenen::endung(datei);
    if (istBild(ext))
        zeigebild(datei);
    else if (istText(ext))
        zeigetext(datei);
    // Position and time belong to the map object the window was opened for, so they are cleared
    // when stepping to another file.
    LaLoLabel->clear();
    DatumxLabel->setText(QString::fromLatin1(OhneZeit));
}

void TBildForm::ZurueckItemClick()
{
    const int sel = DateiListBox->currentRow();
    // Nothing to do at the first file or with an empty list.
    if (sel <= 0)
        return;
    DateiListBox->setCurrentRow(sel - 1);
    zeigeDatei(DateiListBox->currentItem()->text());
}

void TBildForm::VorItemClick()
{
    const int sel = DateiListBox->currentRow();
    // Nothing to do at the last file or with an empty list.
    if (sel < 0 || sel >= DateiListBox->count() - 1)
        return;
    DateiListBox->setCurrentRow(sel + 1);
    zeigeDatei(DateiListBox->currentItem()->text());
}

void TBildForm::zeichnetextbild(const QString& datei, const QString& name, const QString& notiz,
                                const QString& titel, double lat, double lon, double zeit)
{
    using namespace mapview::ebenen;
    // Every new object starts at zoom 1 with the fit bound reset; ladebild then fits the picture
    // again.
    Zoom = 1;
    Optimal = 1;
    setWindowTitle(titel);
    LaLoLabel->setText(platform::fromCp1252(makeposition(lat, lon)));
    DatumxLabel->setText(zeittext(zeit));

    DateiListBox->clear();
    // The prefix test ignores case, so "https" addresses count too.
    const bool webadresse = datei.left(4).compare("HTTP", Qt::CaseInsensitive) == 0;
    // The file list is filled only for absolute local paths; otherwise it stays empty and stepping
    // is disabled.
    if (!datei.isEmpty() && !webadresse && QFileInfo(datei).isAbsolute())
        fuelledateiliste(datei);

    if (datei.isEmpty()) {
        show();
        zeigeinfo(name, notiz);
        raise();
        return;
    }
    // The window stays when the file or its ".txt" twin exists. Otherwise it is hidden, and a web
    // address is handed on to be opened.
    if (!dateiDa(datei) && !dateiDa(mitTxt(datei))) {
        hide();
        if (webadresse) {
            Dienste.oeffne(datei);
            return;
        }
        // Not blocking: the box is modal to its window and is deleted when closed.
        auto* m = new platform::Meldungsbox(QStringLiteral("Error"), QStringLiteral("Pelagor"), parentWidget());
        m->setObjectName("BildFehler");
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->open();
        return;
    }
    const QString ext = endung(datei);
    if (istBild(ext)) {
        // The window is shown before the picture is loaded.
        show(); // shown first, so that the scroll box has its size for the fit
        zeigebild(datei);
        raise();
    } else if (istText(ext)) {
        show();
        zeigetext(datei);
        raise();
    } else {
        // Other files go to the desktop only through the safe-opening rule
        // (no programs, scripts or launchers).
        Dienste.oeffne(datei);
    }
}

void TBildForm::copytextbild()
{
    if (RichEdit->isVisible()) {
        // Only the selected text is copied. QTextEdit puts U+2029 between paragraphs in a
        // selection, which becomes a newline here.
        const QString s = RichEdit->textCursor().selectedText().replace(QChar(0x2029), "\n");
        if (!s.isEmpty())
            QGuiApplication::clipboard()->setText(s);
    } else if (ScrollBox->isVisible() && !Bild.isNull()) {
        // The picture is copied at its own size, not the displayed one.
        QGuiApplication::clipboard()->setImage(Bild);
    }
}
