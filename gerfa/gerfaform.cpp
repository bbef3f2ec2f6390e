#include "platform/hinweis.h"
#include "platform/meldungsbox.h"
#include "gerfa/gerfaform.h"

#include "gerfa/kantentext.h"
#include "gerfa/weltdatei.h"
#include "platform/bildlesen.h"
#include "platform/canvas.h"
#include "platform/datumzeit.h"
#include "platform/fensterlage.h"
#include "platform/einstellungen.h"
#include "platform/infobox.h"
#include "platform/infofenster.h"
#include "platform/ordner.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <optional>

TGerfaForm* GerfaForm = nullptr;
TInfoBox* gerfa::AboutBox = nullptr;

namespace {

constexpr int kStatusMs = 8000;
const QString kUngueltig = QString::fromUtf8(
    "Unvollständige Randangabe (rot): die Weltdatei wird erst geschrieben, wenn alle vier Ränder gültig sind.");
const QString kAusserhalb = QString::fromUtf8(
    "Randangabe außerhalb des Bereichs (rot): Breiten gehen bis 90:00.000, Längen bis 199:59.999; die Weltdatei "
    "wird erst geschrieben, wenn alle vier Ränder gültig sind.");
const QString kGrenze = QString::fromUtf8(
    "Der Rahmen steht an der Grenze: Breiten gehen bis 90:00.000, Längen bis 199:59.999.");

QFont festeSchrift()
{
    platform::Font f;
    f.name = QStringLiteral("Courier New");
    f.size = 9;
    f.bold = true;
    return platform::toQFont(f);
}

// Glyphs of the move buttons, by name.
QString glyphe(const QString& name)
{
    static const QMap<QString, QString> g = {
        {"ONSpeedButton", "↑"},   {"OSSpeedButton", "↓"},   {"UNSpeedButton", "↑"},   {"USSpeedButton", "↓"},
        {"LWSpeedButton", "←"},   {"LESpeedButton", "→"},   {"RWSpeedButton", "←"},   {"RESpeedButton", "→"},
        {"LONWSpeedButton", "↖"}, {"LONESpeedButton", "↗"}, {"LOSWSpeedButton", "↙"}, {"LOSESpeedButton", "↘"},
        {"RONWSpeedButton", "↖"}, {"RONESpeedButton", "↗"}, {"ROSWSpeedButton", "↙"}, {"ROSESpeedButton", "↘"},
        {"LUNWSpeedButton", "↖"}, {"LUNESpeedButton", "↗"}, {"LUSWSpeedButton", "↙"}, {"LUSESpeedButton", "↘"},
        {"RUNWSpeedButton", "↖"}, {"RUNESpeedButton", "↗"}, {"RUSWSpeedButton", "↙"}, {"RUSESpeedButton", "↘"},
        {"OSpeedButton", "⇑"},    {"USpeedButton", "⇓"},    {"LSpeedButton", "⇐"},    {"RSpeedButton", "⇒"},
        {"KOSpeedButton", "▲"},   {"KUSpeedButton", "▼"},   {"KLSpeedButton", "◀"},   {"KRSpeedButton", "▶"},
    };
    return g.value(name);
}

// Watches the whole program: every mouse press (the receiver is the widget
// pressed on) and every dialog that shows or hides, whatever opened it.
class Programmwache : public QObject {
public:
    std::function<void(QWidget*)> gedrueckt;
    std::function<void(QDialog*)> dialogZeigt;
    std::function<void(QDialog*)> dialogGeht;

    explicit Programmwache(QObject* eltern) : QObject(eltern) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (o->isWidgetType()) gedrueckt(static_cast<QWidget*>(o));
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (auto* d = qobject_cast<QDialog*>(o); d && d->isWindow())
                (e->type() == QEvent::Show ? dialogZeigt : dialogGeht)(d);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

TGerfaForm::TGerfaForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("GerfaForm");
    setWindowTitle(QString::fromUtf8("Pelagor World-File-Editor"));
    platform::Font f;
    f.bold = true;
    setFont(platform::toQFont(f));

    meldung = [this](const QString& text) { platform::meldungsfenster(this, windowTitle(), text); };

    baueMenue();
    auto* mitte = new QWidget(this);
    mitte->setObjectName("Mitte");
    mitte->setMinimumSize(600, 314);
    setCentralWidget(mitte);
    baueDateiBox(mitte);
    baueBildBox(mitte);

    PasteEdit = new QLineEdit(mitte);
    PasteEdit->setObjectName("PasteEdit");
    PasteEdit->hide();

    statusBar()->setObjectName("StatusBar");

    // A field is left by a click as well. Qt sends no focus-out to a field of
    // a window that it does not count as active, so the window's clicks are
    // watched themselves.
    auto* wache = new Programmwache(this);
    wache->gedrueckt = [this](QWidget* w) {
        if (w->window() == this) pruefeVerlassen();
    };
    // Every dialog (the open dialog, a message, the information dialog, and
    // the boxes a dialog opens itself) hands the window back as it found it.
    wache->dialogZeigt = [this](QDialog*) {
        if (imDialog_) return;
        imDialog_ = true;
        vorDialog_ = focusWidget();
    };
    wache->dialogGeht = [this](QDialog* d) {
        if (!imDialog_) return;
        // The file dialog's completer list is a window of its own: left on
        // the screen it would hold the mouse and keyboard and take the next
        // click.
        for (QCompleter* c : d->findChildren<QCompleter*>())
            if (c->popup() && c->popup()->isVisible()) c->popup()->hide();
        QTimer::singleShot(0, this, [this] { nachDialog(); });
    };

    FormCreate();
}

void TGerfaForm::baueMenue()
{
    MainMenu = menuBar();
    MainMenu->setObjectName("MainMenu");
    auto neu = [this](const char* name, const QString& text, const QKeySequence& taste, const QString& h) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!taste.isEmpty()) a->setShortcut(taste);
        platform::setzeHinweis(a, h);
        return a;
    };
    FileNewItem = neu("FileNewItem", "&Neu", QKeySequence("Ctrl+N"), "Neu|Neue Datei erstellen");
    FileOpenItem = neu("FileOpenItem", QString::fromUtf8("Ö&ffnen"), QKeySequence("Ctrl+O"),
                       QString::fromUtf8("Öffnen|Datei öffnen"));
    FileSaveItem = neu("FileSaveItem", "&Speichern", QKeySequence("Ctrl+S"), "Speichern|Datei speichern");
    FileSaveAsItem = neu("FileSaveAsItem", "Speichern &unter...", {}, "Speichern unter|Datei unter neuem Namen speichern");
    FileExitItem = neu("FileExitItem", "&Beenden", QKeySequence("Alt+X"), "Beenden|Programm beenden");
    PasteLOItem = neu("PasteLOItem", "Pos.links oben", QKeySequence("Ctrl+E"), "Position links oben einfügen");
    PasteRUItem = neu("PasteRUItem", "Pos.rechts unten", QKeySequence("Ctrl+W"),
                      QString::fromUtf8("Position rechts unten einfügen"));
    CutItem = neu("CutItem", "&Ausschneiden", QKeySequence("Ctrl+X"), "Ausschneiden");
    CopyItem = neu("CopyItem", "&Kopieren", QKeySequence("Ctrl+C"), "Kopieren");
    PasteItem = neu("PasteItem", QString::fromUtf8("&Einfügen"), QKeySequence("Ctrl+V"), QString::fromUtf8("Einfügen"));
    HelpAboutItem = neu("HelpAboutItem", "&Info...", {}, "Info|Programminformationen und Version");
    // Save, save as, cut, copy and paste exist but are disabled and hidden.
    for (QAction* a : {FileSaveItem, FileSaveAsItem, CutItem, CopyItem, PasteItem}) {
        a->setEnabled(false);
        a->setVisible(false);
    }

    QMenu* datei = MainMenu->addMenu("&Datei");
    datei->setObjectName("FileMenu");
    datei->setToolTipsVisible(false);
    datei->menuAction()->setStatusTip("Dateibefehle");
    datei->addActions({FileNewItem, FileOpenItem, FileSaveItem, FileSaveAsItem});
    datei->addSeparator();
    datei->addAction(FileExitItem);
    QMenu* bearbeiten = MainMenu->addMenu("&Bearbeiten");
    bearbeiten->setObjectName("EditMenu");
    bearbeiten->menuAction()->setStatusTip("Anweisungen zur Bearbeitung");
    bearbeiten->addActions({PasteLOItem, PasteRUItem, CutItem, CopyItem, PasteItem});
    QMenu* hilfe = MainMenu->addMenu("&Hilfe");
    hilfe->setObjectName("HelpMenu");
    hilfe->menuAction()->setStatusTip("Hilfethemen");
    hilfe->addAction(HelpAboutItem);

    ToolBar = addToolBar("Werkzeuge");
    ToolBar->setObjectName("ToolBar");
    ToolBar->setMovable(false);
    ToolBar->addActions({FileNewItem, FileOpenItem, FileSaveItem});
    ToolBar->addSeparator();
    ToolBar->addActions({CutItem, CopyItem, PasteItem, PasteLOItem, PasteRUItem});

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    PopupMenu->addActions({PasteLOItem, PasteRUItem});

    connect(FileNewItem, &QAction::triggered, this, [this] { FileNewItemClick(); });
    connect(FileOpenItem, &QAction::triggered, this, [this] { FileOpenItemClick(); });
    connect(FileExitItem, &QAction::triggered, this, [this] { FileExitItemClick(); });
    connect(PasteLOItem, &QAction::triggered, this, [this] { PasteLOItemClick(); });
    connect(PasteRUItem, &QAction::triggered, this, [this] { PasteRUItemClick(); });
    connect(HelpAboutItem, &QAction::triggered, this, [this] { HelpAboutItemClick(); });
    // The save, cut, copy and paste items do nothing.
}

void TGerfaForm::baueDateiBox(QWidget* mitte)
{
    DateiGroupBox = new QGroupBox("Datei", mitte);
    DateiGroupBox->setObjectName("DateiGroupBox");
    DateiGroupBox->setGeometry(8, 4, 232, 176);
    DateiGroupBox->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* g = new QGridLayout(DateiGroupBox);
    g->setContentsMargins(10, 8, 10, 8);
    g->setVerticalSpacing(6);

    auto popup = [this](QWidget* w) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { PopupMenu->popup(w->mapToGlobal(p)); });
    };
    popup(DateiGroupBox);

    struct Feld {
        QLineEdit** ziel;
        const char* name;
        const char* labelName;
        const char* label;
        const char* hint;
        bool breite;
        const char* start;
    };
    const Feld felder[] = {
        {&Lat1MaskEdit, "Lat1MaskEdit", "Lat1Label", "Lat N:", "Breite oben", true, " 54:00.000 N"},
        {&Lon1MaskEdit, "Lon1MaskEdit", "Lon1Label", "Lon W:", "Länge links", false, " 12:00.000 E"},
        {&Lat2MaskEdit, "Lat2MaskEdit", "Lat2Label", "Lat S:", "Breite unten", true, " 54:00.000 N"},
        {&Lon2MaskEdit, "Lon2MaskEdit", "Lon2Label", "Lon E:", "Länge rechts", false, " 12:00.000 E"},
    };
    int zeile = 0;
    for (const Feld& f : felder) {
        auto* l = new QLabel(QString::fromLatin1(f.label), DateiGroupBox);
        l->setObjectName(f.labelName);
        platform::setzeHinweis(l, QString::fromUtf8(f.hint));
        auto* e = new QLineEdit(DateiGroupBox);
        e->setObjectName(f.name);
        platform::setzeHinweis(e, QString::fromUtf8(f.hint));
        e->setFont(festeSchrift());
        // Degrees (a hundreds digit or sign for longitudes), minutes with three
        // decimals, hemisphere letter in upper case. An empty place shows as a
        // blank, so the text as shown is the edge text.
        e->setInputMask(f.breite ? " 00:00.000 >A; " : "#00:00.000 >A; ");
        e->setText(QString::fromLatin1(f.start));
        e->setMinimumWidth(120);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { kantenBefund(); });
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            offen_ = true;
            offenIn_ = e;
        });
        popup(l);
        popup(e);
        *f.ziel = e;
        g->addWidget(l, zeile, 0);
        g->addWidget(e, zeile, 1);
        ++zeile;
    }
    auto* dl = new QLabel("Diff:", DateiGroupBox);
    dl->setObjectName("DiffLabel");
    popup(dl);
    DiffxLabel = new QLabel("00.100", DateiGroupBox);
    DiffxLabel->setObjectName("DiffxLabel");
    DiffxLabel->setFont(festeSchrift());
    platform::setzeHinweis(DiffxLabel, "Minuten zum Verschieben");
    popup(DiffxLabel);
    g->addWidget(dl, zeile, 0);
    g->addWidget(DiffxLabel, zeile, 1);
    g->setColumnStretch(1, 1);
}

void TGerfaForm::baueBildBox(QWidget* mitte)
{
    BildGroupBox = new QGroupBox("Bild", mitte);
    BildGroupBox->setObjectName("BildGroupBox");
    BildGroupBox->setGeometry(248, 4, 344, 304);

    Image = new QLabel(BildGroupBox);
    Image->setObjectName("Image");
    Image->setGeometry(72, 76, 200, 150);
    Image->setScaledContents(true);
    Image->setFrameStyle(QFrame::Box | QFrame::Plain);

    DiffScrollBar = new QScrollBar(Qt::Horizontal, BildGroupBox);
    DiffScrollBar->setObjectName("DiffScrollBar");
    DiffScrollBar->setRange(0, gerfa::kStufen - 1);
    DiffScrollBar->setPageStep(1);
    DiffScrollBar->setSingleStep(1);
    DiffScrollBar->setValue(gerfa::kStartStufe);
    DiffScrollBar->setGeometry(152, 240, 120, 17);
    platform::setzeHinweis(DiffScrollBar, "Minuten zum Verschieben");
    connect(DiffScrollBar, &QScrollBar::valueChanged, this, [this] { DiffScrollBarChange(); });

    DiffyLabel = new QLabel("00.100", BildGroupBox);
    DiffyLabel->setObjectName("DiffyLabel");
    DiffyLabel->setFont(festeSchrift());
    DiffyLabel->setGeometry(192, 274, 72, 18);
    platform::setzeHinweis(DiffyLabel, "Minuten zum Verschieben");

    QWidget* mitteFenster = mitte;
    QFont glyphen = font();
    glyphen.setPixelSize(15);
    glyphen.setBold(false);
    for (const gerfa::Knopf& k : gerfa::kKnoepfe) {
        const bool kachel = k.kachel != gerfa::Kachel::Keine;
        auto* b = new QToolButton(kachel ? mitteFenster : static_cast<QWidget*>(BildGroupBox));
        b->setObjectName(k.name);
        b->setText(glyphe(k.name));
        b->setFont(glyphen);
        platform::setzeHinweis(b, QString::fromUtf8(k.hinweis));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The tile buttons lie under the "Datei" box; the window's own places
        // count from its client area, which here begins under the tool bar.
        b->setGeometry(k.x, kachel ? k.y - 30 : k.y, 23, 22);
        knoepfe_.insert(k.name, b);
        connect(b, &QToolButton::clicked, this, [this, &k] { knopfClick(k); });
    }
}

void TGerfaForm::setzeBoxText(QGroupBox* box, const QString& text, const QString& h)
{
    box->setTitle(text);
    box->setToolTip(h);
    box->setStatusTip(h);
}

gerfa::KantenTexte TGerfaForm::kantenTexte() const
{
    // The texts as shown, with a blank where a place is empty.
    return {Lat1MaskEdit->displayText().toLatin1(), Lon1MaskEdit->displayText().toLatin1(),
            Lat2MaskEdit->displayText().toLatin1(), Lon2MaskEdit->displayText().toLatin1()};
}

void TGerfaForm::setzeKantenTexte(const gerfa::KantenTexte& t)
{
    auto setze = [](QLineEdit* e, const QByteArray& s) {
        const QString neu = QString::fromLatin1(s);
        if (e->displayText() != neu) e->setText(neu);
    };
    setze(Lat1MaskEdit, t.oben);
    setze(Lon1MaskEdit, t.links);
    setze(Lat2MaskEdit, t.unten);
    setze(Lon2MaskEdit, t.rechts);
}

void TGerfaForm::FormCreate()
{
    DiffScrollBarChange();
    FileNewItemClick();
    // The stored place is the frame's corner, read back as the same corner.
    platform::Einstellungen reg;
    const QPoint p(reg.readInteger("GerfaLeft", 10), reg.readInteger("GerfaTop", 10));
    platform::setzeRahmenposition(this, p);
    const QString datei = reg.readString("GerfaFile");
    gerfa::KantenTexte t = kantenTexte();
    auto text = [&reg](const char* name, QByteArray& ziel) {
        if (reg.contains(name)) ziel = reg.readString(name).toLatin1();
    };
    text("GerfaLat1", t.oben);
    text("GerfaLat2", t.unten);
    text("GerfaLon1", t.links);
    text("GerfaLon2", t.rechts);
    setzeKantenTexte(t);
    if (!datei.isEmpty())
        dialogDatei_ = datei;
}

void TGerfaForm::FormCloseQuery()
{
    platform::Einstellungen reg;
    reg.writeDateTime("GerfaDatum", platform::nowLocal());
    const QPoint rahmen = platform::rahmenposition(this);
    reg.writeInteger("GerfaTop", rahmen.y());
    reg.writeInteger("GerfaLeft", rahmen.x());
    reg.writeString("GerfaFile", dialogDatei_);
    const gerfa::KantenTexte t = kantenTexte();
    reg.writeString("GerfaLat1", QString::fromLatin1(t.oben));
    reg.writeString("GerfaLat2", QString::fromLatin1(t.unten));
    reg.writeString("GerfaLon1", QString::fromLatin1(t.links));
    reg.writeString("GerfaLon2", QString::fromLatin1(t.rechts));
    if (!reg.sync() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        platform::meldungsfenster(this, windowTitle(), reg.schreibfehlerText());
}

void TGerfaForm::closeEvent(QCloseEvent* e)
{
    // An edge typed or pasted that has not been written yet goes into the
    // world file.
    schreibeOffenes();
    FormCloseQuery();
    e->accept();
}

void TGerfaForm::FileNewItemClick()
{
    // What was typed or pasted for the picture before is written to its own
    // world file before the frame becomes a new one.
    schreibeOffenes();
    offen_ = false;
    // Back to the step of 0.1 minute; the change handler runs when it moves.
    DiffScrollBar->setValue(gerfa::kStartStufe);
    Weltdatei = QStringLiteral("Worldfile.bwp");
    setzeBoxText(DateiGroupBox, Weltdatei, Weltdatei);
    setzeBoxText(BildGroupBox, QStringLiteral("Worldfile.bmp"), QStringLiteral("Worldfile.bmp"));
    const gerfa::KantenTexte alt = kantenTexte();
    // One degree north of the top edge, but no further than the pole.
    const double lat = std::min(std::trunc(parsekante(alt.oben) + 1), gerfa::kBreiteGrenze);
    const double lon = std::trunc(parsekante(alt.links));
    Bildhoehe = 1;
    Bildbreite = 1;
    setzeKantenTexte({makekantebreite(lat), makekantelaenge(lon), makekantebreite(lat - Diffgrad),
                      makekantelaenge(lon + Diffgrad)});
}

QFileDialog* TGerfaForm::openDialog()
{
    // Made when first needed: a file dialog watches its folder from its
    // creation on, which costs reading the folder at start and waiting for
    // the watcher at the end.
    if (!OpenDialog) {
        OpenDialog = new QFileDialog(this);
        OpenDialog->setObjectName("OpenDialog");
        OpenDialog->setFileMode(QFileDialog::ExistingFile);
        OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog->setNameFilter(QString::fromUtf8(
            "Alle Bilddateien (*.jpg *.jpeg *.png *.bmp *.JPG *.JPEG *.PNG *.BMP)"));
        OpenDialog->setSizeGripEnabled(true);
    }
    return OpenDialog;
}

void TGerfaForm::FileOpenItemClick()
{
    QFileDialog* dialog = openDialog();
    if (!dialogDatei_.isEmpty()) {
        const QFileInfo fi(dialogDatei_);
        dialog->setDirectory(fi.absolutePath());
        dialog->selectFile(fi.fileName());
        // The name offered is selected: a name or path typed replaces it.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->selectAll();
    }
    if (dialog->exec() != QDialog::Accepted) return;
    const QStringList gewaehlt = dialog->selectedFiles();
    if (gewaehlt.isEmpty()) return;
    dialogDatei_ = gewaehlt.first();
    oeffneBild(gewaehlt.first());
}

bool TGerfaForm::oeffneBild(const QString& pfad)
{
    // Only the picture's size and a copy at the size of the picture control
    // are kept; the reader decodes large pictures at that size directly.
    QImageReader leser(pfad);
    leser.setAutoTransform(false);
    QSize echt = leser.size();
    QImage bild = echt.isValid() ? platform::bildInGroesse(leser, Image->size()) : leser.read();
    if (bild.isNull()) {
        meldung(QStringLiteral("Das Bild \"%1\" kann nicht geladen werden: %2").arg(pfad, leser.errorString()));
        return false;
    }
    if (!echt.isValid()) {
        echt = bild.size();
        bild = platform::bildInGroesse(bild, Image->size());
    }
    // An edge typed or pasted for the picture before goes into that
    // picture's world file; from here the frame is the new picture's.
    schreibeOffenes();
    offen_ = false;
    Image->setPixmap(QPixmap::fromImage(bild));
    Bildbreite = echt.width();
    Bildhoehe = echt.height();
    dialogDatei_ = pfad;
    const QFileInfo fi(pfad);
    setzeBoxText(BildGroupBox, fi.fileName(), pfad);

    weltdateiGesperrt_ = false;
    const QString vorhanden = gerfa::findeWeltdatei(pfad);
    if (!vorhanden.isEmpty()) {
        Weltdatei = vorhanden;
        gerfa::WeltWerte w;
        QString fehler;
        std::optional<gerfa::Rahmen> r;
        if (gerfa::leseWeltdatei(vorhanden, w, &fehler)) {
            const gerfa::Rahmen gelesen = gerfa::rahmenAus(w, Bildbreite, Bildhoehe);
            r = gerfa::rahmenInFeldern(gelesen);
            if (!r)
                fehler = QStringLiteral("Die Ränder liegen nicht in Grad vor oder jenseits dessen, was die Felder "
                                        "zeigen (Breiten bis 90:00.000, Längen bis 199:59.999): Breite %1 bis %2, "
                                        "Länge %3 bis %4.")
                             .arg(gelesen.oben, 0, 'g', 10)
                             .arg(gelesen.unten, 0, 'g', 10)
                             .arg(gelesen.links, 0, 'g', 10)
                             .arg(gelesen.rechts, 0, 'g', 10);
        }
        if (!fehler.isEmpty()) {
            // A world file the editor cannot read (or one in metres, which
            // Pelagor reads as well) is left as it is: no change overwrites it.
            weltdateiGesperrt_ = true;
            meldung(QStringLiteral("Weltdatei \"%1\":\n%2\nSie wird nicht überschrieben.").arg(vorhanden, fehler));
            return true;
        }
        setzeKantenTexte({makekantebreite(r->oben), makekantelaenge(r->links), makekantebreite(r->unten),
                          makekantelaenge(r->rechts)});
    } else {
        Weltdatei = gerfa::weltdateiNamen(pfad).value(0);
        saveworldfile();
    }
    setzeBoxText(DateiGroupBox, QFileInfo(Weltdatei).fileName(), Weltdatei);
    return true;
}

gerfa::Kantenbefund TGerfaForm::kantenBefund()
{
    auto befund = gerfa::Kantenbefund::Gut;
    for (QLineEdit* e : {Lat1MaskEdit, Lon1MaskEdit, Lat2MaskEdit, Lon2MaskEdit}) {
        if (!e) return gerfa::Kantenbefund::Unvollstaendig; // while the box is being built
        const auto b = gerfa::pruefeKantentext(e->displayText().toLatin1(), e == Lat1MaskEdit || e == Lat2MaskEdit);
        const bool gut = b == gerfa::Kantenbefund::Gut;
        e->setProperty("ungueltig", !gut);
        e->setStyleSheet(gut ? QString() : QStringLiteral("QLineEdit { background: #FFB0B0; color: #800000; }"));
        // an incomplete field is named first: it is the one being typed
        if (b == gerfa::Kantenbefund::Unvollstaendig || befund == gerfa::Kantenbefund::Gut) befund = b;
    }
    return befund;
}

bool TGerfaForm::kantenGueltig()
{
    const gerfa::Kantenbefund b = kantenBefund();
    if (b != gerfa::Kantenbefund::Gut)
        statusBar()->showMessage(b == gerfa::Kantenbefund::Ausserhalb ? kAusserhalb : kUngueltig, kStatusMs);
    return b == gerfa::Kantenbefund::Gut;
}

void TGerfaForm::saveworldfile()
{
    if (!(Bildhoehe > 10 && Bildbreite > 10) || weltdateiGesperrt_) return;
    // An incomplete edge text would write a wrong frame over the good one, a
    // latitude beyond the pole a corner nobody reads.
    if (!kantenGueltig()) return;
    const gerfa::KantenTexte t = kantenTexte();
    gerfa::Rahmen r;
    r.oben = parsekante(t.oben);
    r.links = parsekante(t.links);
    r.unten = parsekante(t.unten);
    r.rechts = parsekante(t.rechts);
    // Written to a temporary file and renamed: a reader never sees half a file.
    if (!platform::schreibeSicher(Weltdatei, gerfa::weltdateiText(r, Bildbreite, Bildhoehe))) {
        statusBar()->showMessage(QStringLiteral("Weltdatei kann nicht geschrieben werden: %1").arg(Weltdatei), kStatusMs);
        return;
    }
    offen_ = false;
    sendaktualisieren(platform::INFO_AKTUALISIEREN);
}

void TGerfaForm::sendaktualisieren(int code)
{
    // Posted, not waited for; nothing happens when Pelagor does not run.
    platform::postInfo(InfoZiel, {platform::WM_INFOBEFEHL, code, 0});
}

void TGerfaForm::fuegeEin(bool linksOben)
{
    PasteEdit->selectAll();
    PasteEdit->paste();
    QString s = PasteEdit->text().left(255);
    if (!s.startsWith(QLatin1String("Lat/Lon:"))) return;
    if (s.size() < 35) s = s.leftJustified(35, ' ');
    // The degree and minute signs of the position text become the edge text's
    // colon and blank.
    s[11] = ':';
    s[18] = ' ';
    s[26] = ':';
    s[33] = ' ';
    const QString breite = s.mid(8, 12), laenge = s.mid(23, 12);
    (linksOben ? Lat1MaskEdit : Lat2MaskEdit)->setText(breite);
    (linksOben ? Lon1MaskEdit : Lon2MaskEdit)->setText(laenge);
    // Written as a typed edge is: when the field with the focus is left, on
    // Enter, at the next move, before another picture and at closing.
    offen_ = true;
    offenIn_ = istKantenfeld(focusWidget()) ? static_cast<QLineEdit*>(focusWidget()) : nullptr;
}

void TGerfaForm::PasteLOItemClick() { fuegeEin(true); }
void TGerfaForm::PasteRUItemClick() { fuegeEin(false); }

void TGerfaForm::Lat1MaskEditExit() { saveworldfile(); }

bool TGerfaForm::istKantenfeld(const QObject* o) const
{
    return o && (o == Lat1MaskEdit || o == Lon1MaskEdit || o == Lat2MaskEdit || o == Lon2MaskEdit);
}

void TGerfaForm::pruefeVerlassen()
{
    if (!offen_) return;
    // Looked at once the key or click has been handled: by then the focus
    // has moved, and a focus-out that reached the field has written already.
    QTimer::singleShot(0, this, [this] {
        if (offen_ && offenIn_ && focusWidget() != offenIn_) Lat1MaskEditExit();
    });
}

void TGerfaForm::schreibeOffenes()
{
    if (offen_) saveworldfile();
}

void TGerfaForm::nachDialog()
{
    // A box the dialog opened itself, or one that follows it, still stands.
    if (QApplication::activeModalWidget()) return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible()) return;
    imDialog_ = false;
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    if (!isVisible() || isMinimized()) return;
    // The window manager gives the focus back to the window the dialog
    // belonged to only when nothing held the keyboard as the dialog went.
    raise();
    activateWindow();
    if (vorDialog_ && vorDialog_->window() == this) vorDialog_->setFocus(Qt::OtherFocusReason);
}

void TGerfaForm::HelpAboutItemClick()
{
    if (gerfa::AboutBox) gerfa::AboutBox->exec();
}

void TGerfaForm::FileExitItemClick() { close(); }

void TGerfaForm::DiffScrollBarChange()
{
    const double v = gerfa::stufenwert(DiffScrollBar->value());
    DiffyLabel->setText(QString::fromLatin1(makedifftext(v)));
    DiffxLabel->setText(QString::fromLatin1(makedifftext(v)));
    Diffgrad = v / 0.6;
}

void TGerfaForm::knopfClick(const gerfa::Knopf& k)
{
    // A move from an incomplete field would start at zero: nothing moves.
    if (!kantenGueltig()) return;
    gerfa::KantenTexte t = kantenTexte();
    const bool gekuerzt = gerfa::bewege(k, t, Diffgrad);
    setzeKantenTexte(t);
    saveworldfile();
    if (gekuerzt) statusBar()->showMessage(kGrenze, kStatusMs);
}

bool TGerfaForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && istKantenfeld(o)) {
        // The menu's short-cut keys win over the edit field's own keys
        // (Ctrl+E, Ctrl+W are cursor keys of a line edit).
        const QKeySequence taste(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : {FileNewItem, FileOpenItem, FileExitItem, PasteLOItem, PasteRUItem})
            if (a->isEnabled() && a->shortcut() == taste) return true; // left unaccepted: the short-cut runs
    }
    if (e->type() == QEvent::KeyPress && istKantenfeld(o)) {
        // Tab leaves the field; Enter takes what was typed and stays.
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Tab || taste == Qt::Key_Backtab)
            pruefeVerlassen();
        else if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && offen_)
            Lat1MaskEditExit();
    }
    if (e->type() == QEvent::FocusOut && istKantenfeld(o)) {
        // Leaving a field for another control of the window; switching to
        // another window or opening a menu is not leaving it.
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) Lat1MaskEditExit();
    }
    return QMainWindow::eventFilter(o, e);
}
