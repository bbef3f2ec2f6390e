/*
 * The map window, made of a picture widget and the form that owns it. KartenBild holds the drawn
 * picture and its canvas, and passes each mouse event to the global KartenForm. The form keeps
 * pointer state in Maus and reacts to it: it shows hints and picture previews, draws rubber bands,
 * measure lines and the zoom box by inverting pixels, and turns clicks, drags, keys and the wheel
 * into scrolling, zooming, centring or object selection. FormCreate must run first: it sets
 * KartenForm, sizes the picture, loads settings and the project, and plans the first redraw. Until
 * it sets ProgrammBereit, resize and hide events are ignored. Every redraw goes through
 * neuzeichnen, which draws with zeichnekarte onto the canvas and then puts the picture on the
 * screen.
 */
#include "mapview/kartenform.h"

#include "mapview/ansicht.h"
#include "mapview/ansichtsteuerung.h"
#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "mapview/meldungen.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "mapview/zeichnekarte.h"
#include "platform/bandzeichnung.h"
#include "platform/bildlesen.h"
#include "platform/canvas.h"
#include "platform/einstellungen.h"
#include "platform/grossspeicher.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"
#include "platform/sicheroeffnen.h"
#include "platform/zahlen.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

// Set by FormCreate and cleared by the destructor only while it still points at that form; the
// picture widget's handlers and the redraw subscription check it before use.
TKartenForm* KartenForm = nullptr;

// ---------------------------------------------------------------------------
// Cursors

namespace mapview {

namespace {
// One own cursor: its number, the resource file name under "cursors/", and the hot spot inside the
// 32 × 32 drawing.
struct CursorEintrag {
    int nummer;
    const char* name;
    int hotX, hotY;
};
// Hot spots of our own cursor drawings (32 × 32).
constexpr CursorEintrag cursorTabelle[] = {
    {crZiel, "crZiel", 15, 15},        {crPunkt, "crPunkt", 15, 31},
    {crRoute, "crRoute", 15, 15},      {crMess, "crMess", 15, 15},
    {crOben, "crOben", 15, 0},         {crRechtsOben, "crRechtsOben", 31, 0},
    {crRechts, "crRechts", 31, 15},    {crRechtsUnten, "crRechtsUnten", 31, 31},
    {crUnten, "crUnten", 15, 31},      {crLinksUnten, "crLinksUnten", 0, 31},
    {crLinks, "crLinks", 0, 15},       {crLinksOben, "crLinksOben", 0, 0},
};

// Lives as a function-local static, so it exists on first use; it maps cursor numbers to built
// cursors and is filled once by registriereCursor.
std::map<int, QCursor>& cursorRegister()
{
    static std::map<int, QCursor> r;
    return r;
}

void registriereCursor()
{
    auto& r = cursorRegister();
    // A map that is not empty has already been filled, so later calls cost only this check.
    if (!r.empty())
        return;
    r[crCross] = QCursor(Qt::CrossCursor);
    for (const auto& e : cursorTabelle) {
        // A drawing that does not load becomes the system cross, so every table number still has
        // an entry.
        QPixmap bild(platform::ressourcenPfad(QStringLiteral("cursors/") + e.name));
        r[e.nummer] = bild.isNull() ? QCursor(Qt::CrossCursor) : QCursor(bild, e.hotX, e.hotY);
    }
}
} // namespace

// Fills the register on first call; a number that is in neither the table nor the register,
// crCross included only through the register, gives the system cross.
QCursor kartenCursor(int nummer)
{
    registriereCursor();
    auto& r = cursorRegister();
    auto it = r.find(nummer);
    return it == r.end() ? QCursor(Qt::CrossCursor) : it->second;
}

// Linear search of the table; crCross is not in it, so it gives an empty text, as any unknown
// number does.
QString cursorName(int nummer)
{
    for (const auto& e : cursorTabelle)
        if (e.nummer == nummer)
            return QString::fromLatin1(e.name);
    return {};
}

// ---------------------------------------------------------------------------
// The map picture

KartenBild::KartenBild(QWidget* parent) : QWidget(parent)
{
    setObjectName("KartenImage");
    // Tracking makes moves without a pressed button arrive too, which the hints and edge cursors
    // need.
    setMouseTracking(true);
    // The picture is drawn opaque over the widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A 1 × 1 picture gives the canvas a valid target before the first setBildgroesse.
    Bild = QImage(1, 1, QImage::Format_RGB32);
    Canvas = std::make_unique<platform::Canvas>(Bild);
    setKartenCursor(crCross);
}

KartenBild::~KartenBild() = default;

void KartenBild::setKartenCursor(int nummer)
{
    Cursor = nummer;
    setCursor(kartenCursor(nummer));
}

void KartenBild::setBildgroesse(int breite, int hoehe)
{
    // Same size: only the widget size is fixed again, and the pixels stay untouched.
    if (Bild.width() == breite && Bild.height() == hoehe) {
        setFixedSize(breite, hoehe);
        return;
    }
    // Keep what fits of the old picture; the rest is white until the next
    // redraw fills it.
    const int altB = Bild.width(), altH = Bild.height();
    // Builds an image over the shared store's bits with the store's row stride, so a narrower view
    // still steps from row to row correctly; the cleanup deletes a heap copy of the shared
    // pointer, so the store lives as long as any copy of the view.
    auto ansichtVon = [](const std::shared_ptr<QImage>& s, int b, int h) {
        return QImage(s->bits(), b, h, s->bytesPerLine(), QImage::Format_RGB32,
                      [](void* p) { delete static_cast<std::shared_ptr<QImage>*>(p); },
                      new std::shared_ptr<QImage>(s));
    };
    // Only a picture that nothing else holds may change in place.
    const bool frei = speicher_ && Bild.isDetached() && Bild.constBits() == speicher_->constBits();
    // Reuse path. Example: store 1921 × 1081, old 800 × 600, new 1000 × 700: rows 0..599 are
    // whitened from x 800 to 999, rows 600..699 whole, and the old 800 × 600 pixels stay as they
    // were.
    if (frei && breite <= speicher_->width() && hoehe <= speicher_->height()) {
        Bild = ansichtVon(speicher_, breite, hoehe);
        const QRgb weiss = 0xFFFFFFFFu;
        for (int y = 0; y < hoehe; ++y) {
            QRgb* const z = reinterpret_cast<QRgb*>(Bild.scanLine(y));
            std::fill(z + (y < altH ? std::min(altB, breite) : 0), z + breite, weiss);
        }
    } else {
        // Otherwise a store of exactly the new size is made white, the old picture is copied to
        // its top-left, and Bild becomes a full view of it.
        auto neu = std::make_shared<QImage>(platform::grossesBild(breite, hoehe, QImage::Format_RGB32));
        neu->fill(Qt::white);
        {
            QPainter p(neu.get());
            p.drawImage(0, 0, Bild);
        }
        speicher_ = std::move(neu);
        Bild = ansichtVon(speicher_, breite, hoehe);
    }
    // the canvas keeps drawing on Bild
    setFixedSize(breite, hoehe);
}

// The band drawing gets the first chance to show the canvas; only when it declines, or there is no
// canvas, is the picture copied plainly.
void KartenBild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!Canvas || !platform::Bandzeichnung::zeige(*Canvas, p)) p.drawImage(0, 0, Bild);
}

void KartenBild::mouseMoveEvent(QMouseEvent* e)
{
    // Coordinates are widget pixels cut to int; the form does all the work, so without a
    // registered form moves are dropped.
    if (KartenForm)
        KartenForm->KartenImageMouseMove(e->buttons(), e->modifiers(), int(e->position().x()),
                                         int(e->position().y()));
}

void KartenBild::mousePressEvent(QMouseEvent* e)
{
    if (KartenForm)
        KartenForm->KartenImageMouseDown(e->button(), e->modifiers(), int(e->position().x()),
                                         int(e->position().y()));
}

void KartenBild::mouseReleaseEvent(QMouseEvent* e)
{
    if (!KartenForm)
        return;
    // The button and global point are read before the form handles the release, and the menu opens
    // only after that handling and only while the form is still visible.
    const bool rechts = e->button() == Qt::RightButton;
    const QPoint global = e->globalPosition().toPoint();
    KartenForm->KartenImageMouseUp(e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    if (rechts && KartenForm->PopupMenu && KartenForm->isVisible())
        KartenForm->PopupMenu->popup(global);
}

void KartenBild::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!KartenForm)
        return;
    // Only a left double click counts; other buttons are ignored.
    if (e->button() == Qt::LeftButton)
        KartenForm->KartenImageDblClick();
}

void KartenBild::enterEvent(QEnterEvent*)
{
    if (KartenForm)
        KartenForm->KartenImageMouseEnter();
}

// ---------------------------------------------------------------------------
// Command line and files

bool leseGroessenParameter(const QString& parameter, int& breite, int& hoehe)
{
    // Upper-casing makes "/s1024x768" work. Example: "/S1024X768" gives x 6, "1024" from after
    // "/S" and "768" from up to four characters after the X; "/SX600" leaves the width alone,
    // since x is not above 2.
    const QByteArray p = parameter.toUpper().toLatin1();
    if (!p.startsWith("/S"))
        return false;
    const int x = p.indexOf('X');
    if (x < 0)
        return true; // no "X": both sizes unchanged
    int code = 0;
    // A size is written only when its digits parse, so a bad half leaves the caller's value, which
    // FormCreate sets to -1 to mean unchanged.
    const int b = platform::valInt(p.mid(2, x - 2), &code);
    if (code == 0 && x > 2)
        breite = b;
    const int h = platform::valInt(p.mid(x + 1, 4), &code);
    if (code == 0 && p.size() > x + 1)
        hoehe = h;
    return true;
}

void leseAnsichtParameter(const QStringList& parameter)
{
    // Each option reads up to 20 characters after its three-letter prefix; a later option of the
    // same kind overrides an earlier one.
    for (const QString& roh : parameter) {
        const QByteArray p = roh.toUpper().toLatin1();
        const QByteArray wert = p.mid(3, 20);
        int code = 0;
        if (p.startsWith("/HW")) {
            // Latitude is clamped: "/HW95" gives 90 and "/hw53.5" gives 53.5; a value that is not
            // finite is dropped.
            const double v = platform::val(wert, &code);
            if (code == 0 && !wert.isEmpty() && std::isfinite(v))
                Karte.Hochwert = std::clamp(v, -90.0, 90.0);
        } else if (p.startsWith("/RW")) {
            double v = platform::val(wert, &code);
            // Longitude is taken only when normiereLaenge accepts it; it may change v in place
            // before it is stored.
            if (code == 0 && !wert.isEmpty() && normiereLaenge(v))
                Karte.Rechtswert = v;
        } else if (p.startsWith("/MS")) {
            const int v = platform::valInt(wert, &code);
            // The scale always passes through klemmeMasstab, so an out-of-range number is brought
            // into its range rather than dropped.
            if (code == 0 && !wert.isEmpty())
                Karte.Masstab = klemmeMasstab(v);
        }
    }
}

QStringList abgelegtePfade(const QMimeData& daten)
{
    QStringList pfade;
    // Only local-file URLs become paths; a drop with none gives an empty list, which dropEvent
    // ignores.
    for (const QUrl& u : daten.urls())
        if (u.isLocalFile())
            pfade << u.toLocalFile();
    return pfade;
}

bool schreibePositionsdatei(const QString& ordner)
{
    // One record of 67 spaces followed by CR LF, 69 bytes in all; the result is whatever
    // schreibeSicher reports.
    QByteArray satz(67, ' ');
    satz += "\r\n";
    return platform::schreibeSicher(platform::mitSchraegstrich(ordner) + "Position.txt", satz);
}

bool schreibtest(const QString& ordner)
{
    // Writability is tested by creating the file, then closing and removing it; false only when it
    // cannot be opened for writing.
    const QString name = platform::mitSchraegstrich(ordner) + "Testdateixxyy.txt";
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.close();
    f.remove();
    return true;
}

} // namespace mapview

namespace mapview {

QString hinweisAn(int32_t x, int32_t y, const QImage& bild)
{
    QString text;
    // Hints come only more than 5 pixels inside the top and left edges and more than 15 short of
    // the right and bottom; elsewhere the text stays empty.
    if (x > 5 && x < Karte.KartenXMax - 15 && y > 5 && y < Karte.KartenYMax - 15) {
        const uint16_t n = Objektregister.zelle(x, y);
        // Index 0 and indexes past the list mean no object here, so the layers are asked next.
        if (n >= 1 && n < Objektregister.HintListBox.size())
            text = Objektregister.HintListBox.at(n);
        // Layers are asked from the top one down, and the first one with a hint wins.
        for (Ebene* ebene : kartenebenen().vonOben()) {
            if (!text.isEmpty())
                break;
            text = ebene->hinweis(x, y);
        }
        // Last comes the text of the pixel's colour, read only from inside the picture.
        if (text.isEmpty() && x < bild.width() && y < bild.height())
            text = Dienste.farbhoehentext(platform::fromQRgb(bild.pixel(x, y)));
    }
    return text;
}

} // namespace mapview

// ---------------------------------------------------------------------------
// The form

TKartenForm::TKartenForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("KartenForm");
    setWindowTitle("KartenForm");
    setMouseTracking(true);
    // Strong focus lets the form itself receive keys; no propagation keeps mouse events that are
    // not handled here from going to the main window.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);

    KartenImage = new mapview::KartenBild(this);
    // The picture stays at the form's origin; setkartengroesse moves it back there each time it
    // resizes it.
    KartenImage->move(0, 0);

    HintLabel = new QLabel(this);
    HintLabel->setObjectName("HintLabel");
    HintLabel->setTextFormat(Qt::PlainText);
    HintLabel->setAutoFillBackground(true);
    HintLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    {
        QPalette pal = HintLabel->palette();
        pal.setColor(QPalette::Window, platform::toQColor(8454143));
        pal.setColor(QPalette::WindowText, Qt::black);
        HintLabel->setPalette(pal);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(11);
        HintLabel->setFont(f);
    }
    HintLabel->setMouseTracking(true);
    // The filter hides the label as soon as the mouse moves onto it; see eventFilter.
    HintLabel->installEventFilter(this);
    HintLabel->hide();

    HintPanel = new QFrame(this);
    HintPanel->setObjectName("HintPanel");
    HintPanel->setAutoFillBackground(true);
    {
        QPalette pal = HintPanel->palette();
        pal.setColor(QPalette::Window, platform::toQColor(8454143));
        HintPanel->setPalette(pal);
    }
    // The preview frame is fixed at 120 × 90, and its label scales any preview to that size.
    HintPanel->setFixedSize(120, 90);
    HintImage = new QLabel(HintPanel);
    HintImage->setObjectName("HintImage");
    HintImage->setGeometry(0, 0, 120, 90);
    HintImage->setScaledContents(true);
    HintPanel->hide();

    // A one-pixel focusable strip along the bottom edge, laid out by resizeEvent; giving it the
    // focus lets key events it does not take pass up to this form.
    FokusPanel = new QWidget(this);
    FokusPanel->setObjectName("FokusPanel");
    FokusPanel->setFocusPolicy(Qt::StrongFocus);
    FokusPanel->setFixedHeight(1);

    NavTimer = new mapview::Zeitgeber(this);
    NavTimer->setObjectName("NavTimer");
    // Navigation tick every 125 ms, video symbol animation every 500 ms, wheel unlock after 100
    // ms; none of them is started here.
    NavTimer->setInterval(125);
    connect(NavTimer, &QTimer::timeout, this, [this] { NavTimerTimer(); });
    SymbolTimer = new mapview::Zeitgeber(this);
    SymbolTimer->setObjectName("SymbolTimer");
    SymbolTimer->setInterval(500);
    connect(SymbolTimer, &QTimer::timeout, this, [this] { SymbolTimerTimer(); });
    RollTimer = new mapview::Zeitgeber(this);
    RollTimer->setObjectName("RollTimer");
    RollTimer->setInterval(100);
    connect(RollTimer, &QTimer::timeout, this, [this] { RollTimerTimer(); });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    // Adds an action with an object name and connects its trigger; the menu itself is opened by
    // the picture's right-button release.
    auto eintrag = [this](const char* name, const QString& text, auto fn) {
        QAction* a = PopupMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    eintrag("CopyItem", "Copy", [] { Dienste.kopieren(); });
    eintrag("ZoomInItem", "Zoom In", [] { mapview::ansicht::zoomplus(); });
    eintrag("ZoomOutItem", "Zoom Out", [] { mapview::ansicht::zoomminus(); });
    eintrag("MitteItem", "Center", [] { mapview::ansicht::setmitte(1); });
    QAction* suchen = eintrag("SuchenItem", "Search", [] { mapview::zeigeFenster("SuchForm"); });
    suchen->setToolTip("Search object");
    eintrag("MessenItem", "Measure", [] { Dienste.messAnzeigen(); });

    // After every redraw: the caption names the project, the hint goes; a
    // screen picture sets the countdown to the next redraw.
    mapview::abonniere<mapview::Meldung::Neugezeichnet>(this, [this] {
        // Notifications reach every subscriber, so a form that is not the registered one does
        // nothing with them.
        if (KartenForm != this)
            return;
        setWindowTitle(Einst.Projekt);
        versteckeHinweis();
        if (Karte.Exportmodus == 0)
            NavTimer->Tag = mapview::naechsterNeuzeichnenAbstand(Ebenen.AisEin, Ebenen.WetterEin, Karte.Masstab);
    });
}

TKartenForm::~TKartenForm()
{
    // Only the registered form clears the pointer, so destroying some other instance leaves it
    // alone.
    if (KartenForm == this)
        KartenForm = nullptr;
}

int TKartenForm::kartenCursor() const { return KartenImage->Cursor; }
void TKartenForm::setKartenCursor(int nummer) { KartenImage->setKartenCursor(nummer); }
// The picture widget's constructor always makes the canvas, so this dereference is valid for the
// form's whole life.
platform::Canvas& TKartenForm::canvas() { return *KartenImage->Canvas; }

void TKartenForm::versteckeHinweis()
{
    HintLabel->hide();
    HintPanel->hide();
}

void TKartenForm::neuzeichnen()
{
    zeichnekarte(canvas());
    // The new picture goes on the screen at once: before whatever else the
    // input that asked for it still does, and before the events waiting
    // behind that input.
    if (Karte.Exportmodus == 0)
        KartenImage->repaint();
    else
        KartenImage->update();
}

void TKartenForm::FormCreate()
{
    // Set first, since the picture widget and the redraw subscription act only through this
    // pointer.
    KartenForm = this;
    // 1-2: hourglass until the first redraw ends; the cursors.
    Einst.Zeitdifferenz = 0;
    mapview::zeigeSanduhr();
    // Called for its side effect: it fills the cursor register before any cursor is set.
    mapview::kartenCursor(crCross);

    // 4: provisional picture size from the main window.
    int breite = 800, hoehe = 600;
    // The margins of 2 and 52 pixels are the same ones the resize below adds back.
    if (QMainWindow* haupt = mapview::hauptfenster()) {
        breite = haupt->width() - 2;
        hoehe = haupt->height() - 52;
    }
    // 5: the picture's bitmap at the largest size, filled once.
    KartenImage->setBildgroesse(TrefferrasterBreite, TrefferrasterHoehe);
    // Allocating the largest size first makes the store big enough that the smaller sizes that
    // follow become views into it instead of new allocations.
    canvas().rectangle(0, 0, TrefferrasterBreite, TrefferrasterHoehe);

    // 7-8: "/S<w>X<h>", clamped.
    if (!ParameterGesetzt)
        Parameter = QCoreApplication::arguments().mid(1);
    for (const QString& p : Parameter) {
        // -1 marks a size the option does not give. Example: "/S3000X200" gives breite 3000 with
        // FesteBreite 1921, and hoehe 200 with FesteHoehe 480.
        int b = -1, h = -1;
        if (mapview::leseGroessenParameter(p, b, h)) {
            if (b >= 0) {
                breite = b;
                FesteBreite = std::clamp(b, 640, 1921);
            }
            if (h >= 0) {
                hoehe = h;
                FesteHoehe = std::clamp(h, 480, 1081);
            }
        }
    }
    // The clamp holds with or without "/S". Example: 1000 × 700 gives centre 500, 350, KartenXMax
    // 999 and KartenYMax 699.
    breite = std::clamp(breite, 640, 1921);
    hoehe = std::clamp(hoehe, 480, 1081);
    Karte.KartenMitteX = breite / 2;
    Karte.KartenMitteY = hoehe / 2;
    KartenImage->setBildgroesse(breite, hoehe);
    Karte.KartenXMax = breite - 1;
    Karte.KartenYMax = hoehe - 1;

    // 9-12: defaults, then the stored settings.
    std::srand(unsigned(std::time(nullptr)));
    // Defaults first, so stored settings overwrite them; the settings object lives only inside
    // this block.
    setzestandardeinstellungen();
    {
        platform::Einstellungen reg;
        ladeeinstellungen(reg);
    }
    if (QMainWindow* haupt = mapview::hauptfenster(); haupt && (FesteBreite > 0 || FesteHoehe > 0)) {
        // The size of "/S" holds for the run: the main window makes room for it.
        haupt->resize(std::max(haupt->width(), Karte.KartenXMax + 2),
                      std::max(haupt->height(), Karte.KartenYMax + 52));
    }
    auto& o = platform::ordner();
    // 13: the project folder is the folder of the project file.
    if (!Einst.Projekt.isEmpty())
        o.Projektordner = platform::mitSchraegstrich(QFileInfo(Einst.Projekt).absolutePath());

    // 14: mouse, highlight patch and overlays start empty.
    Maus = TMausZustand();
    // The mouse starts at the map centre, in both pixel and geographic terms, so bearing and
    // status have a position before the first move.
    Maus.MausHochwert = Karte.Hochwert;
    Maus.MausRechtswert = Karte.Rechtswert;
    Maus.MausX = Karte.KartenMitteX;
    Maus.MausY = Karte.KartenMitteY;
    mapview::kartenebenen().zeichneAn(canvas(), mapview::Platz::Vergessen);
    Schiff.LetzterDrehwinkel = 999;

    // 15: ENC presentation.
    Dienste.encsetfarben(true);
    Dienste.encsetlicht(Einst.S57Light);
    Dienste.encsettext(Einst.S57Text);

    // 18-20: language file, default pictures, the project.
    if (!platform::findeProgrammdatei(QStringLiteral("Sprache.txt")).isEmpty())
        Dienste.loadhilfetext(QStringLiteral("Sprache.txt"));
    Dienste.loaddefault();
    // The project file may stand anywhere among the options ("/S.. /MS20 enc.txt").
    QString projektParameter;
    // Takes the first parameter that names an existing file; options such as "/MS20" are skipped
    // because they are not files.
    for (const QString& p : Parameter)
        if (QFileInfo(p).isFile()) {
            projektParameter = p;
            break;
        }
    // A file named on the command line becomes the project and its data are loaded; otherwise the
    // stored project is loaded as a list, but only if its file still exists.
    if (!projektParameter.isEmpty()) {
        Einst.Projekt = QFileInfo(projektParameter).absoluteFilePath();
        o.Projektordner = platform::mitSchraegstrich(QFileInfo(Einst.Projekt).absolutePath());
        Dienste.loaddaten();
    } else if (!Einst.Projekt.isEmpty() && QFileInfo(Einst.Projekt).isFile()) {
        Dienste.loadliste();
    }

    // 21: "Position.txt" in the track folder; a failure does not stop the start.
    if (!o.Trackordner.isEmpty())
        mapview::schreibePositionsdatei(o.Trackordner);

    // 22-24: layers, the view of the command line, the projection.
    initprojekt();
    // The view options come after settings and project, so "/HW", "/RW" and "/MS" overwrite
    // whatever those set, and before setprojektion, which then works with them.
    mapview::leseAnsichtParameter(Parameter);
    setprojektion();

    // 25-31.
    Dienste.filterload(QString());
    setkartengroesse(true);
    Farben.SystemFarben = QApplication::palette();
    Dienste.startnavigation();
    setAcceptDrops(true);
    Dienste.setUpdateTimer(true);
    // From here on, resizes plan redraws and hiding the form closes the map window.
    ProgrammBereit = 1;

    // The first picture: the main window's show and resize would ask for it.
    // The picture takes the map area's size as it is then, since resizes
    // that come while this redraw is pending do not plan one of their own.
    neuzeichnenGeplant_ = true;
    // The zero-delay timer runs after the events already queued, the main window's show and layout
    // among them; the flag makes resizeEvent plan no redraw of its own meanwhile.
    QTimer::singleShot(0, this, [this] {
        neuzeichnenGeplant_ = false;
        if (!ProgrammBereit)
            return;
        machePlatzFuerFesteGroesse();
        setkartengroesse(true);
        neuzeichnen();
    });
}

void TKartenForm::machePlatzFuerFesteGroesse()
{
    // The main window, laid out and shown, grows by what its map area lacks
    // of the "/S" size: the layer tree, the bars and the frames around the
    // map take their room beside it, and the whole picture shows.
    QMainWindow* haupt = mapview::hauptfenster();
    if (!haupt || !isVisible() || (FesteBreite <= 0 && FesteHoehe <= 0))
        return;
    // Example: FesteBreite 1600 with the form 1400 wide grows the main window by 200; a form
    // already large enough adds nothing.
    const int mehrBreite = FesteBreite > 0 ? std::max(0, FesteBreite - width()) : 0;
    const int mehrHoehe = FesteHoehe > 0 ? std::max(0, FesteHoehe - height()) : 0;
    if (mehrBreite > 0 || mehrHoehe > 0)
        haupt->resize(haupt->width() + mehrBreite, haupt->height() + mehrHoehe);
}

void TKartenForm::setkartengroesse(bool neueMitte)
{
    int breite, hoehe;
    // Size comes first from the visible form, else from the main window less fixed margins and the
    // visible filter tree's width plus 3, else from the current picture. Example: main window 1280
    // × 800 with a 250 pixel tree gives 1026 × 749.
    if (isVisible() && width() > 1 && height() > 1) {
        // The visible map area of the main window.
        breite = width();
        hoehe = height();
    } else if (QMainWindow* haupt = mapview::hauptfenster()) {
        breite = haupt->width() - 1;
        hoehe = haupt->height() - 51;
        if (auto* baum = haupt->findChild<QWidget*>("FilterTreeView"); baum && baum->isVisible())
            breite -= baum->width() + 3;
    } else {
        breite = Karte.KartenXMax + 1;
        hoehe = Karte.KartenYMax + 1;
    }
    // A "/S" size overrides any measured size, and the clamp then keeps both sizes within
    // 640..1921 by 480..1081.
    if (FesteBreite > 0)
        breite = FesteBreite;
    if (FesteHoehe > 0)
        hoehe = FesteHoehe;
    breite = std::clamp(breite, 640, 1921);
    hoehe = std::clamp(hoehe, 480, 1081);
    // With false, the centre pixel stays where it was and only the picture's size and limits
    // change.
    if (neueMitte) {
        Karte.KartenMitteX = breite / 2;
        Karte.KartenMitteY = hoehe / 2;
    }
    KartenImage->move(0, 0);
    KartenImage->setBildgroesse(breite, hoehe);
    Karte.KartenXMax = breite - 1;
    Karte.KartenYMax = hoehe - 1;
}

void TKartenForm::initprojekt()
{
    // POI, photo, video and track layers are switched on; OSM categories 1..159 are on only when
    // OSM data is present, and index 0 is not touched.
    Ebenen.PoiEin = Ebenen.FotoEin = Ebenen.VideoEin = Ebenen.TrackEin = 1;
    Dienste.encsetzellfilter(true, true, true, true, true, true, true);
    Ebenen.OsmVorhanden = Dienste.osmok() ? 1 : 0;
    for (int i = 1; i < 160; ++i)
        Ebenen.OsmKategorieAn[i] = Ebenen.OsmVorhanden;
    // Subscribers learn whether the project folder can be written, through a test file.
    mapview::melde<mapview::Meldung::ProjektEingerichtet>(mapview::schreibtest(platform::ordner().Projektordner));
    setkartengroesse(true);
}

// ---------------------------------------------------------------------------
// Hover and status

void TKartenForm::setzeStatus(int panel, const QString& text) { mapview::setzeStatusStandard(panel, text); }

void TKartenForm::zeigeVorschau(const QString& datei, int x, int y)
{
    // Extensions are compared upper-case, so ".jpg", ".Jpeg" and ".bmp" all pass.
    const QString endung = platform::endungGross(datei);
    const bool bildart = endung == ".JPG" || endung == ".JPEG" || endung == ".BMP";
    // Only a local regular file that may be opened at all is read.
    const bool erlaubt = bildart && platform::pruefeOeffnen(datei) == platform::OeffnenUrteil::Datei;
    // Too near the right or bottom edge, within 130 and 109 pixels, the frame would not fit, so it
    // is hidden.
    if (!erlaubt || x >= Karte.KartenXMax - 130 || y >= Karte.KartenYMax - 109) {
        HintPanel->hide();
        return;
    }
    // The same file as last time is not decoded again; after a decode failure the caption keeps
    // the old name, so the next call tries again.
    if (HintPanelCaption != datei) {
        QImageReader leser(datei);
        leser.setAutoTransform(true);
        const QSize gross = leser.size();
        // Pictures wider than 240 are decoded straight to a size inside 240 × 180, keeping the
        // aspect: 4000 × 3000 gives 240 × 180, and 4000 × 2000 gives 240 × 120.
        const QImage bild = gross.isValid() && gross.width() > 240
                                ? platform::bildInGroesse(leser, gross.scaled(240, 180, Qt::KeepAspectRatio))
                                : leser.read();
        if (bild.isNull()) {
            // A picture that does not decode shows no thumbnail.
            HintPanel->hide();
            return;
        }
        HintImage->setPixmap(QPixmap::fromImage(bild));
        HintPanelCaption = datei;
    }
    // Placed 2 pixels right of and 15 below the pointer, under the text label, and raised above
    // the map.
    HintPanel->move(KartenImage->x() + x + 2, KartenImage->y() + y + 15);
    HintPanel->show();
    HintPanel->raise();
}

namespace {
// The Ctrl and Alt flags as the keyboard holds them at a key or mouse event:
// its release may have gone to another window (a dialog, a menu), so a flag
// set at a press is never kept past the next event that tells the state.
void merkeUmschalter(Qt::KeyboardModifiers mod, int taste = 0, bool gedrueckt = false)
{
    // For the Ctrl or Alt key itself, the press or release decides, not the modifiers sent with
    // that event; every other event takes both flags from its modifiers.
    Maus.StrgGedrueckt = taste == Qt::Key_Control ? gedrueckt : bool(mod & Qt::ControlModifier);
    Maus.AltGedrueckt = taste == Qt::Key_Alt ? gedrueckt : bool(mod & Qt::AltModifier);
}
} // namespace

void TKartenForm::KartenImageMouseMove(Qt::MouseButtons knoepfe, Qt::KeyboardModifiers mod, int x, int y)
{
    merkeUmschalter(mod);
    Maus.MausX = x;
    Maus.MausY = y;
    pixeltogeo(x, y, Maus.MausHochwert, Maus.MausRechtswert);
    // The label is hidden first and shown again by zeigeHinweis only when there is text, so an old
    // hint never stays at the old place.
    HintLabel->hide();
    const bool links = knoepfe & Qt::LeftButton;

    const QString text = mapview::hinweisAn(x, y, KartenImage->Bild);
    zeigeHinweis(text, x, y, links);
    setzeStatus(1, mapview::positionText(Maus.MausHochwert, Maus.MausRechtswert));
    zeigePeilung();

    platform::Canvas& c = canvas();
    c.pen().width = 1;
    const int cur = kartenCursor();
    bool geaendert = false;
    // What a move does depends on the cursor: with crPunkt and Ctrl it reports the position,
    // crRoute drags the rubber band, crMess the active measure line, a cross or edge cursor
    // without the left button picks the edge cursor, and a cross with the left button drags the
    // zoom box.
    if (cur == crPunkt && (mod & Qt::ControlModifier)) {
        Dienste.punkteGeopos(mapview::positionText(Maus.MausHochwert, Maus.MausRechtswert));
    } else if (cur == crRoute) {
        zieheGummiband(x, y);
        geaendert = true;
    } else if (cur == crMess && Maus.MessLinieAktiv) {
        zieheMesslinie(x, y);
        geaendert = true;
    } else if ((cur == crCross || (cur >= crOben && cur <= crLinksOben)) && !links) {
        waehleRandcursor(!text.isEmpty(), x, y);
    } else if (cur == crCross && links && Maus.ZoomboxAktiv) {
        // Inverting the old box erases it, then the new corner is set and the box drawn again.
        invertiereZoombox();
        Maus.Zoombox[2] = x;
        Maus.Zoombox[3] = y;
        invertiereZoombox();
        geaendert = true;
    }
    if (geaendert)
        KartenImage->update();
    // Any move releases the wheel locks, so the next notch zooms at once.
    Maus.RadAbGesperrt = 0;
    Maus.RadAufGesperrt = 0;
}

void TKartenForm::zeigeHinweis(const QString& text, int x, int y, bool links)
{
    if (text.isEmpty()) {
        setzeStatus(0, QString());
        HintLabel->hide();
        HintPanel->hide();
        return;
    }
    // "text > picture file": the text is shown, the picture as a preview.
    const int trenn = text.indexOf(QLatin1String(" > "));
    const QString gezeigt = trenn >= 0 ? text.left(trenn) : text;
    setzeStatus(0, gezeigt);
    // With hints off, or while the left button is held, only the status line shows the text.
    if (!Ebenen.HinweiseEin || links) {
        HintLabel->hide();
        HintPanel->hide();
        return;
    }
    if (trenn >= 0)
        zeigeVorschau(text.mid(trenn + 3, 255), x, y);
    else
        HintPanel->hide();
    HintLabel->setText(gezeigt);
    HintLabel->adjustSize();
    const int links0 = KartenImage->x() + x + 2;
    // The label is cut to the room left up to the right edge, at least 1 pixel, so it never
    // spreads past the map.
    const int rest = std::max(1, Karte.KartenXMax - (x + 2));
    HintLabel->resize(std::min(HintLabel->width(), rest), HintLabel->height());
    HintLabel->move(links0, KartenImage->y() + y + 2);
    HintLabel->show();
    HintLabel->raise();
}

void TKartenForm::zeigePeilung()
{
    // Bearing and distance from the first reference that applies.
    double lat0 = 0, lon0 = 0;
    const auto& g = Maus.GummibandPunkte;
    // The reference is taken in this order: the first rubber-band point, the zoom box's start, the
    // measure line's start, the own ship when its panel shows. With none, panels 2 and 3 are
    // cleared.
    if (g.Gezeichnet1) {
        lat0 = g.Hochwert1;
        lon0 = g.Rechtswert1;
    } else if (Maus.ZoomboxAktiv) {
        lat0 = Maus.ZoomboxHochwert1;
        lon0 = Maus.ZoomboxRechtswert1;
    } else if (Maus.MessLinieAktiv) {
        pixeltogeo(Maus.MessLinie[0], Maus.MessLinie[1], lat0, lon0);
    } else if (Dienste.lalopanelSichtbar()) {
        lat0 = Schiff.Hochwertsh;
        lon0 = Schiff.Rechtswertsh;
    } else {
        setzeStatus(2, QString());
        setzeStatus(3, QString());
        return;
    }
    double peilung = 0, distanz = 0;
    getpeilung(lat0, lon0, Maus.MausHochwert, Maus.MausRechtswert, peilung, distanz);
    setzeStatus(2, mapview::kursText(peilung));
    setzeStatus(3, mapview::distanzText(distanz));
}

void TKartenForm::zieheGummiband(int x, int y)
{
    // The legs to the neighbouring route points, inverted: the old ones
    // are erased, the new ones drawn.
    platform::Canvas& c = canvas();
    auto& gb = Maus.GummibandPunkte;
    // In Not mode, drawing the same line twice gives back the old pixels, so the old legs are
    // erased by drawing them again and then the new ones are drawn.
    c.pen().mode = platform::PenMode::Not;
    // Only legs marked as drawn are erased; only points marked valid get new legs.
    if (gb.Gezeichnet1) {
        c.moveTo(gb.X1, gb.Y1);
        c.lineTo(gb.MausX, gb.MausY);
    }
    if (gb.Gezeichnet2) {
        c.moveTo(gb.X2, gb.Y2);
        c.lineTo(gb.MausX, gb.MausY);
    }
    gb.MausX = x;
    gb.MausY = y;
    if (gb.Gueltig1) {
        c.moveTo(gb.X1, gb.Y1);
        c.lineTo(x, y);
        gb.Gezeichnet1 = 1;
    }
    if (gb.Gueltig2) {
        c.moveTo(gb.X2, gb.Y2);
        c.lineTo(x, y);
        gb.Gezeichnet2 = 1;
    }
    // The pen goes back to Copy; left in Not mode, all later drawing would invert pixels.
    c.pen().mode = platform::PenMode::Copy;
}

void TKartenForm::zieheMesslinie(int x, int y)
{
    platform::Canvas& c = canvas();
    // The start point stays fixed; the old line to the previous end is inverted away before the
    // line to the new end is inverted in.
    c.pen().mode = platform::PenMode::Not;
    c.moveTo(Maus.MessLinie[0], Maus.MessLinie[1]);
    c.lineTo(Maus.MessLinie[2], Maus.MessLinie[3]);
    Maus.MessLinie[2] = x;
    Maus.MessLinie[3] = y;
    c.moveTo(Maus.MessLinie[0], Maus.MessLinie[1]);
    c.lineTo(x, y);
    c.pen().mode = platform::PenMode::Copy;
}

void TKartenForm::waehleRandcursor(bool ueberObjekt, int x, int y)
{
    // Near an edge (and over no object) the cursor shows the scroll direction.
    int neu = crCross;
    const int xm = Karte.KartenXMax, ym = Karte.KartenYMax;
    // Edge bands are 8 pixels deep, and corner cursors apply within 50 pixels of a corner along
    // the edge; the top and bottom bands are checked first. Example: KartenXMax 999 at (980, 3)
    // gives crRechtsOben.
    if (ueberObjekt)
        neu = crCross;
    else if (y < 8)
        neu = x < 50 ? crLinksOben : (x > xm - 50 ? crRechtsOben : crOben);
    else if (y > ym - 8)
        neu = x < 50 ? crLinksUnten : (x > xm - 50 ? crRechtsUnten : crUnten);
    else if (x < 8)
        neu = y < 50 ? crLinksOben : (y > ym - 50 ? crLinksUnten : crLinks);
    else if (x > xm - 8)
        neu = y < 50 ? crRechtsOben : (y > ym - 50 ? crRechtsUnten : crRechts);
    // The cursor is set only on a change, not on every move.
    if (neu != kartenCursor())
        setKartenCursor(neu);
}

void TKartenForm::invertiereZoombox()
{
    platform::Canvas& c = canvas();
    // The corners are ordered, so the box may be dragged in any direction.
    const int x1 = std::min(Maus.Zoombox[0], Maus.Zoombox[2]), x2 = std::max(Maus.Zoombox[0], Maus.Zoombox[2]);
    const int y1 = std::min(Maus.Zoombox[1], Maus.Zoombox[3]), y2 = std::max(Maus.Zoombox[1], Maus.Zoombox[3]);
    // The brush style is saved and put back; the box is an outline only, so inverting it again
    // erases it exactly.
    const auto stil = c.brush().style;
    c.pen().mode = platform::PenMode::Not;
    c.pen().style = platform::PenStyle::Solid;
    c.pen().width = 1;
    c.brush().style = platform::BrushStyle::Clear;
    c.rectangle(x1, y1, x2, y2);
    c.pen().mode = platform::PenMode::Copy;
    c.brush().style = stil;
}

void TKartenForm::KartenImageMouseDown(Qt::MouseButton knopf, Qt::KeyboardModifiers mod, int x, int y)
{
    merkeUmschalter(mod);
    Maus.LinksGedrueckt = knopf == Qt::LeftButton;
    Maus.RechtsGedrueckt = knopf == Qt::RightButton;
    // Only the left button goes on; the right one is just recorded for the release.
    if (knopf != Qt::LeftButton)
        return;
    // Both geographic corners start at the press point; the release compares against the first to
    // tell a drag from a click.
    pixeltogeo(x, y, Maus.ZoomboxHochwert1, Maus.ZoomboxRechtswert1);
    Maus.ZoomboxHochwert2 = Maus.ZoomboxHochwert1;
    Maus.ZoomboxRechtswert2 = Maus.ZoomboxRechtswert1;
    if (kartenCursor() != crCross)
        return;
    // A box still shown from before is erased before the new one starts at the press point.
    if (Maus.ZoomboxAktiv)
        invertiereZoombox();
    Maus.Zoombox[0] = Maus.Zoombox[2] = x;
    Maus.Zoombox[1] = Maus.Zoombox[3] = y;
    Maus.ZoomboxAktiv = 1;
    // A value above -25 means a highlight ring is drawn; the 25 × 25 pixels saved under it are put
    // back, and -99 marks that no ring is drawn.
    if (Maus.TrefferRingX > -25) {
        canvas().copyRect(platform::Rect(Maus.TrefferRingX, Maus.TrefferRingY, Maus.TrefferRingX + 25,
                                         Maus.TrefferRingY + 25),
                          SaveImage, platform::Rect(0, 0, 25, 25));
        Maus.TrefferRingX = -99;
    }
    Dienste.encres();
    KartenImage->update();
}

void TKartenForm::KartenImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers mod, int x, int y)
{
    merkeUmschalter(mod);
    double lat, lon;
    pixeltogeo(x, y, lat, lon);
    // Right button: the release point becomes the mouse position and the view is centred by
    // setmitte(0).
    if (Maus.RechtsGedrueckt) {
        Maus.MausHochwert = lat;
        Maus.MausRechtswert = lon;
        mapview::ansicht::setmitte(0);
    } else if (Maus.LinksGedrueckt) {
        int32_t px, py;
        geotopixel(Maus.ZoomboxHochwert1, Maus.ZoomboxRechtswert1, px, py);
        // A drag needs more than 19 pixels across and more than 14 up or down. Example: press at
        // (100, 100) and release at (130, 120) is a drag; (130, 110) is a click.
        const bool gezogen = std::abs(px - x) > 19 && std::abs(py - y) > 14;
        if (gezogen) {
            Maus.ZoomboxHochwert2 = lat;
            Maus.ZoomboxRechtswert2 = lon;
        }
        const bool strg = Maus.StrgGedrueckt;
        if (gezogen && !strg) {
            // The start lies right of the release, so the box was dragged leftwards.
            if (px > x) {
                // Dragged to the left: back to the view before the last box.
                if (Maus.ZoomZurueckMasstab > 0) {
                    Karte.Hochwert = Maus.ZoomZurueckHochwert;
                    Karte.Rechtswert = Maus.ZoomZurueckRechtswert;
                    mapview::ansicht::setmasstab(Maus.ZoomZurueckMasstab);
                } else {
                    mapview::ansicht::zoomminus();
                }
                // Reset after use, so a second leftward drag zooms out instead of returning again.
                Maus.ZoomZurueckMasstab = -1;
            } else {
                // A rightward drag saves the current view for a later leftward drag, then zooms
                // in.
                Maus.ZoomZurueckHochwert = Karte.Hochwert;
                Maus.ZoomZurueckRechtswert = Karte.Rechtswert;
                Maus.ZoomZurueckMasstab = Karte.Masstab;
                mapview::ansicht::zoomplus();
            }
        } else {
            // Clicks and Ctrl drags act by cursor; the edge cursors scroll with the same codes as
            // Ctrl+Alt and the arrow keys, and the cross selects objects.
            switch (kartenCursor()) {
            case crZiel:
                Einst.Hochwertzi = lat;
                Einst.Rechtswertzi = lon;
                mapview::melde<mapview::Meldung::Kartenwahl>({crZiel, lat, lon});
                setKartenCursor(crCross);
                neuzeichnen();
                break;
            case crPunkt:
            case crRoute:
            case crMess: mapview::melde<mapview::Meldung::Kartenwahl>({kartenCursor(), lat, lon}); break;
            case crOben: mapview::ansicht::scrollkarte(16); break;
            case crRechtsOben: mapview::ansicht::scrollkarte(9); break;
            case crRechts: mapview::ansicht::scrollkarte(10); break;
            case crRechtsUnten: mapview::ansicht::scrollkarte(11); break;
            case crUnten: mapview::ansicht::scrollkarte(12); break;
            case crLinksUnten: mapview::ansicht::scrollkarte(13); break;
            case crLinks: mapview::ansicht::scrollkarte(14); break;
            case crLinksOben: mapview::ansicht::scrollkarte(15); break;
            default: waehleObjekt(x, y); break;
            }
        }
    }
    // Both flags are cleared on every release, whatever was done.
    Maus.LinksGedrueckt = 0;
    Maus.RechtsGedrueckt = 0;
}

void TKartenForm::waehleObjekt(int x, int y)
{
    platform::Canvas& c = canvas();
    c.pen().width = 1;
    const int x1 = std::min(Maus.Zoombox[0], Maus.Zoombox[2]), x2 = std::max(Maus.Zoombox[0], Maus.Zoombox[2]);
    const int y1 = std::min(Maus.Zoombox[1], Maus.Zoombox[3]), y2 = std::max(Maus.Zoombox[1], Maus.Zoombox[3]);
    // Points outside the picture select nothing.
    if (x < 0 || y < 0 || x > Karte.KartenXMax || y > Karte.KartenYMax)
        return;
    // The box is left as it is, so the drag selects nothing.
    if (x2 - x1 >= 20 && y2 - y1 >= 15)
        return; // a Ctrl drag
    if (Maus.ZoomboxAktiv) {
        invertiereZoombox();
        Maus.ZoomboxAktiv = 0;
    }
    KartenImage->update();
    QChar buchstabe = ' ';
    int32_t n = Objektregister.zelle(x, y);
    // What the layers have there, asked before any of them shows it.
    std::vector<std::pair<mapview::Ebene*, int32_t>> getroffen;
    for (mapview::Ebene* ebene : mapview::kartenebenen().vonOben())
        if (const int32_t i = ebene->treffer(x, y); i > 0)
            getroffen.emplace_back(ebene, i);
    // With no register entry and no layer hit the click is left at erasing the box.
    if (n <= 0 && getroffen.empty())
        return;
    for (const auto& [ebene, i] : getroffen)
        ebene->zeige(i, x, y);

    // Reads a number from a fixed-column record: von is 1-based, and ok holds only when the text
    // is not empty and parses.
    auto zahl = [](const QString& zeile, int von, int laenge, bool& ok) {
        const QByteArray t = zeile.mid(von - 1, laenge).toLatin1();
        int code = 0;
        const int v = platform::valInt(t, &code);
        ok = !t.isEmpty() && code == 0;
        return v;
    };
    // Limits the chain to 10 records: the link is followed only while the counter, decremented
    // first, is above zero.
    int zaehler = 10;
    while (n > 0) {
        --zaehler;
        // An index past the list or a record shorter than 4 characters ends the walk, since n is
        // already 0 for it.
        if (n >= Objektregister.PositListBox.size())
            break;
        const QString zeile = Objektregister.PositListBox.at(n);
        n = 0;
        if (zeile.size() < 4)
            continue;
        buchstabe = zeile.at(0);
        bool ok = false;
        // Example: a record starting "P00000042000007" has 42 in columns 2..9 and 7 in columns
        // 10..15, so object 42 is shown and record 7 is read next.
        const int32_t k = zahl(zeile, 2, 8, ok);
        if (ok && k >= 0) {
            if (buchstabe == 'P' || buchstabe == 'I')
                zeigeObjekt(buchstabe.toLatin1(), k, 0, 0, x, y);
            if (zaehler > 0) {
                bool kok = false;
                const int32_t kette = zahl(zeile, 10, 6, kok);
                if (kok)
                    n = kette;
            }
        }
        bool jok = false;
        // Columns 16..21 hold a second number; types G, A, F, R, T, V, W and X show with it, G
        // also with the numbers in columns 22..27 and 28..33.
        const int32_t j = zahl(zeile, 16, 6, jok);
        if (!jok)
            continue;
        switch (const char art = buchstabe.toLatin1()) {
        case 'G': {
            bool a = false, b = false;
            const int32_t spalte = zahl(zeile, 22, 6, a), reihe = zahl(zeile, 28, 6, b);
            zeigeObjekt(art, j, spalte, reihe, x, y);
            break;
        }
        case 'A':
        case 'F':
        case 'R':
        case 'T':
        case 'V':
        case 'W':
        case 'X': zeigeObjekt(art, j, 0, 0, x, y); break;
        default: break;
        }
    }
    // A ring is drawn only when at least one record was read; hits only from layers get none.
    if (buchstabe != ' ') {
        // The highlight circle, with the pixels under it kept for the next press.
        Maus.TrefferRingX = x - 12;
        Maus.TrefferRingY = y - 12;
        // The 25 × 25 pixels under the ring are saved before drawing, so the next left press can
        // put them back.
        SaveImage.fill(Qt::white);
        {
            platform::Canvas s(SaveImage);
            s.copyRect(platform::Rect(0, 0, 25, 25), KartenImage->Bild,
                       platform::Rect(x - 12, y - 12, x + 13, y + 13));
        }
        c.pen().color = Farben.ClMStation;
        c.pen().mode = platform::PenMode::Copy;
        c.pen().style = platform::PenStyle::Solid;
        c.brush().style = platform::BrushStyle::Clear;
        if (Einst.GrSymbole)
            c.ellipse(x - 12, y - 12, x + 13, y + 13);
        else
            c.ellipse(x - 9, y - 9, x + 10, y + 10);
        // The ring's size follows the large-symbols setting, and the centre pixel is marked too.
        c.setPixel(x, y, Farben.ClMStation);
        KartenImage->update();
    }
}

void TKartenForm::KartenImageDblClick()
{
    // Ending measuring switches back to the cross and redraws, which removes the inverted line;
    // otherwise the view is centred with setmitte(0).
    if (kartenCursor() == crMess) {
        setKartenCursor(crCross);
        neuzeichnen();
    } else {
        mapview::ansicht::setmitte(0);
    }
}

namespace {

// Whether the keyboard focus is held where the mouse passing over the map
// must not take it away: a modal dialog or an open menu, another window, or
// a control laid over the map in the map's own window (a box of settings on
// the main window's client area). Controls beside the map (the layer tree,
// the tool bar) give it up, so that keys move the map once the mouse is on
// it.
bool fokusGehalten(const QWidget* karte)
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    const QWidget* fokus = QApplication::focusWidget();
    if (!fokus || fokus == karte || karte->isAncestorOf(fokus))
        return false;
    const QWidget* fenster = karte->window();
    if (fokus->window() != fenster)
        return true;
    // The children of the window that hold the focus and the map (the map
    // is not the window itself here, as the focus is outside it).
    auto zweig = [fenster](const QWidget* w) {
        while (w->parentWidget() != fenster)
            w = w->parentWidget();
        return w;
    };
    const QWidget* fokuszweig = zweig(fokus);
    const QWidget* kartenzweig = zweig(karte);
    // Only a different branch overlapping the map's branch keeps the focus; a branch beside the
    // map gives it up.
    return fokuszweig != kartenzweig && fokuszweig->geometry().intersects(kartenzweig->geometry());
}

} // namespace

void TKartenForm::KartenImageMouseEnter()
{
    // Only while the main window is active, so passing the mouse over an inactive window takes no
    // focus.
    if (HauptfensterAktiv && !fokusGehalten(this))
        FokusPanel->setFocus();
}

// ---------------------------------------------------------------------------
// Keys, wheel, timers

void TKartenForm::FormKeyDown(int taste, Qt::KeyboardModifiers mod)
{
    merkeUmschalter(mod, taste, true);
    // Pressing Ctrl or Alt alone only records the flag.
    if (taste == Qt::Key_Control || taste == Qt::Key_Alt)
        return;
    const bool strg = Maus.StrgGedrueckt;
    const bool alt = Maus.AltGedrueckt;
    if (!strg)
        return;
    int code = 0;
    // Ctrl with arrows scrolls by codes 8, 2, 4, 6, and with PageUp, PageDown, End, Home by 16,
    // 12, 10, 14; Ctrl+Alt maps the arrows to that second set too. Without Ctrl nothing scrolls.
    if (alt) {
        switch (taste) {
        case Qt::Key_Up: case Qt::Key_PageUp: code = 16; break;
        case Qt::Key_Down: case Qt::Key_PageDown: code = 12; break;
        case Qt::Key_Right: case Qt::Key_End: code = 10; break;
        case Qt::Key_Left: case Qt::Key_Home: code = 14; break;
        default: break;
        }
    } else {
        switch (taste) {
        case Qt::Key_Up: code = 8; break;
        case Qt::Key_Right: code = 2; break;
        case Qt::Key_Down: code = 4; break;
        case Qt::Key_Left: code = 6; break;
        case Qt::Key_PageUp: code = 16; break;
        case Qt::Key_PageDown: code = 12; break;
        case Qt::Key_End: code = 10; break;
        case Qt::Key_Home: code = 14; break;
        default: break;
        }
    }
    if (code)
        mapview::ansicht::scrollkarte(code);
}

void TKartenForm::FormKeyUp(int taste, Qt::KeyboardModifiers mod)
{
    merkeUmschalter(mod, taste, false);
}

void TKartenForm::FormKeyPress(int taste)
{
    // Reports the key together with the current cursor; keyPressEvent calls it only for Escape,
    // Return and Enter.
    mapview::melde<mapview::Meldung::Kartentaste>({kartenCursor(), taste});
}

void TKartenForm::FormMouseWheelDown()
{
    // Turning the other way frees that lock, so a change of direction zooms at once.
    Maus.RadAufGesperrt = 0;
    // While locked, further notches are dropped. The timer is restarted only on a zoom, so a fast
    // spin of five notches within 100 ms zooms once.
    if (Maus.RadAbGesperrt)
        return;
    RollTimer->stop();
    mapview::ansicht::zoomminus();
    Maus.RadAbGesperrt = 1;
    RollTimer->start();
}

void TKartenForm::FormMouseWheelUp()
{
    Maus.RadAbGesperrt = 0;
    if (Maus.RadAufGesperrt)
        return;
    RollTimer->stop();
    mapview::ansicht::zoomplus();
    Maus.RadAufGesperrt = 1;
    RollTimer->start();
}

void TKartenForm::NavTimerTimer()
{
    mapview::melde<mapview::Meldung::Navigationstakt>();
}

void TKartenForm::RollTimerTimer()
{
    // One-shot use: the timer stops itself and frees both directions.
    RollTimer->stop();
    Maus.RadAbGesperrt = 0;
    Maus.RadAufGesperrt = 0;
}

void TKartenForm::SymbolTimerTimer()
{
    // Phases 1..4 pick the picture, any other value gives phase 0; a phase of 4 or more is
    // followed by 1, so 0 gives 1 and 4 gives 1.
    const int phase = (Maus.Videosymbolphase >= 1 && Maus.Videosymbolphase <= 4) ? Maus.Videosymbolphase : 0;
    const bool gross = Einst.GrSymbole;
    const QImage bild =
        platform::ladeBild(QStringLiteral("%1%2").arg(gross ? "Videocamgm" : "Videocamkm").arg(phase));
    if (!bild.isNull()) {
        // At most 254 symbols are drawn, each offset from its stored point by 11, 9 for large or
        // 7, 6 for small symbols.
        const int n = std::clamp(Maus.Videosymbolzahl, 0, 254);
        for (int i = 0; i < n; ++i) {
            const int x = Maus.Videosymbolliste[i][0], y = Maus.Videosymbolliste[i][1];
            if (gross)
                canvas().drawTransparent(x - 11, y - 9, bild);
            else
                canvas().drawTransparent(x - 7, y - 6, bild);
        }
        KartenImage->update();
    }
    Maus.Videosymbolphase = Maus.Videosymbolphase >= 4 ? 1 : Maus.Videosymbolphase + 1;
}

void TKartenForm::dateienAbgelegt(const QStringList& pfade)
{
    // Paths are kept whole, however long.
    Dienste.adddateien(pfade);
    neuzeichnen();
}

void TKartenForm::keyPressEvent(QKeyEvent* e)
{
    // F1 opens help and goes no further; every other key goes through FormKeyDown.
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(1);
        return;
    }
    FormKeyDown(e->key(), e->modifiers());
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        FormKeyPress(e->key());
}

void TKartenForm::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat releases are skipped, so a held key does not clear its flag between repeats.
    if (!e->isAutoRepeat())
        FormKeyUp(e->key(), e->modifiers());
}

void TKartenForm::wheelEvent(QWheelEvent* e)
{
    const int d = e->angleDelta().y();
    if (d < 0)
        FormMouseWheelDown();
    else if (d > 0)
        FormMouseWheelUp();
    // The event is ignored after use, so it goes on to the parent as well.
    e->ignore();
}

void TKartenForm::mouseMoveEvent(QMouseEvent*)
{
    // Over the window outside the picture.
    versteckeHinweis();
}

void TKartenForm::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag with URLs is accepted; only local files are kept on drop.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TKartenForm::dropEvent(QDropEvent* e)
{
    const QStringList pfade = mapview::abgelegtePfade(*e->mimeData());
    e->acceptProposedAction();
    if (!pfade.isEmpty())
        dateienAbgelegt(pfade);
}

void TKartenForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Before startup has finished, hiding does not close the map window.
    if (!ProgrammBereit)
        return;
    mapview::schliesseKartenfenster();
}

void TKartenForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Losing activation frees both wheel locks, so the first notch after coming back zooms.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        Maus.RadAbGesperrt = 0;
        Maus.RadAufGesperrt = 0;
    }
}

void TKartenForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Keeps the focus strip on the bottom line at every size.
    FokusPanel->setGeometry(0, height() - 1, width(), 1);
    // Before startup ends, or while a redraw is already planned, nothing more is planned.
    if (!ProgrammBereit || neuzeichnenGeplant_)
        return;
    // Many resize events in a row give one redraw.
    neuzeichnenGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        neuzeichnenGeplant_ = false;
        if (!ProgrammBereit)
            return;
        setkartengroesse(true);
        neuzeichnen();
    });
}

bool TKartenForm::eventFilter(QObject* o, QEvent* e)
{
    // Hides the label once the mouse reaches it, so it never sits under the pointer; the event
    // still goes on.
    if (o == HintLabel && e->type() == QEvent::MouseMove)
        HintLabel->hide();
    return QWidget::eventFilter(o, e);
}
