/*
 * Loads a plain help text into hidden list widgets, builds one topic at a time from those lines,
 * and turns F1 presses in any window into a topic number. LoadHilfe decodes the file and splits it
 * into lines: every line goes into HilfeListBox, and topic numbers above 0 also go into
 * IndexListBox. ShowHilfe walks HilfeListBox with a small state counter, sets TopLabel to the
 * title and fills RichEdit with the text. It also fills LinkListBox with one raw line per RichEdit
 * block, so a mouse release can map the clicked block back to its link. The back and forth buttons
 * step through IndexListBox rows, and only the instance stored in HilfeForm answers F1.
 */
#include "app/hilfeform.h"
#include "platform/meldungsbox.h"

#include "app/einstellboxen.h"
#include "app/pelagorform.h"
#include "mapview/dienste.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#ifdef PELAGOR_DRUCKEN
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#endif

#include <unordered_map>

THilfeForm* HilfeForm = nullptr;

namespace {

// Applied in LoadHilfe before the number test, so HilfeListBox, IndexListBox and all later parsing
// only ever see the shortened lines.
constexpr int kZeilenLaenge = 127; // only the first 127 characters of a line count
// Used both for link lines in RichEdit and for the title in TopLabel; zeilenfarbe reports it back
// for link lines.
const QColor kLinkFarbe(0, 0, 255);
const QColor kTextFarbe(0, 0, 0);

// The line reads whole as a whole number (leading blanks and a sign allowed).
bool alsZahl(const QString& zeile, int* wert = nullptr)
{
    // A nonzero code from platform::valInt means the text did not read whole as a number; the line
    // is then not a number line and wert is left untouched.
    int code = 0;
    const int v = platform::valInt(zeile.toUtf8(), &code);
    if (code != 0)
        return false;
    if (wert)
        *wert = v;
    return true;
}

// Number of digits right after a leading "#" (at most 8).
int linkZiffern(const QString& zeile)
{
    if (!zeile.startsWith(QLatin1Char('#')))
        return 0;
    // Counting stops at the first non-digit, at the end of the line or after eight digits. So
    // "#123abc" gives 3, while "#" alone or "#x" gives 0, which RichEditMouseUp treats as no link.
    int n = 0;
    while (n < 8 && 1 + n < zeile.size() && zeile.at(1 + n) >= QLatin1Char('0') &&
           zeile.at(1 + n) <= QLatin1Char('9'))
        ++n;
    return n;
}

// Help texts are 8-bit Windows text; a file saved as UTF-8 (as editors here
// do) is taken as such, since such a text is practically never valid UTF-8
// when it was written in the 8-bit code page.
QString dekodiere(const QByteArray& roh)
{
    // Three readings are tried in order. A file with the three-byte prefix is read as UTF-8
    // without it. Otherwise a strict UTF-8 decode is kept only when it reports no error. Any
    // invalid sequence falls back to the 8-bit code page, and plain ASCII comes out the same on
    // every path.
    QByteArray daten = roh;
    if (daten.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(daten.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(daten);
    if (!utf8.hasError())
        return text;
    return platform::fromCp1252(daten);
}

// Absolute names are used as given. A relative name goes through platform::findeProgrammdatei, and
// when that finds nothing the bare name is passed on unchanged, so LoadHilfe's open decides.
QString findeHilfedatei(const QString& datei)
{
    if (QFileInfo(datei).isAbsolute())
        return datei;
    const QString gefunden = platform::findeProgrammdatei(datei);
    return gefunden.isEmpty() ? datei : gefunden;
}

} // namespace

THilfeForm::THilfeForm(QWidget* parent, bool startText) : QDialog(parent)
{
    setObjectName("HilfeForm");
    setWindowTitle(QString::fromUtf8("Hilfe"));
    // The dialog keeps above other windows and gets only a title, a system menu and a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    f.setBold(true);
    setFont(f);
    resize(604, 422);

    TopLabel = new QLabel(QStringLiteral("..."), this);
    TopLabel->setObjectName("TopLabel");
    TopLabel->setTextFormat(Qt::PlainText);
    QFont tf = TopLabel->font();
    tf.setPixelSize(13);
    tf.setBold(true);
    TopLabel->setFont(tf);
    QPalette pal = TopLabel->palette();
    pal.setColor(QPalette::WindowText, kLinkFarbe);
    TopLabel->setPalette(pal);

    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName("RichEdit");
    RichEdit->setReadOnly(true);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit->setAcceptRichText(false);
    // Only mouse and keyboard selection is allowed: a click moves the caret that RichEditMouseUp
    // reads, but the text cannot be edited.
    RichEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The viewport, not the QTextEdit itself, receives the mouse events, so the filter sits there
    // to catch releases.
    RichEdit->viewport()->installEventFilter(this);

    auto knopf = [this](const char* name, const QString& text, const QString& hinweis) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hinweis);
        // With autoDefault off, focus never makes a button the default; only OK answers Enter.
        b->setAutoDefault(false);
        return b;
    };
    ZurueckBitBtn = knopf("ZurueckBitBtn", QString::fromUtf8("&Zurück"), QStringLiteral("Vorherige Seite"));
    WeiterBitBtn = knopf("WeiterBitBtn", QStringLiteral("&Weiter"), QString::fromUtf8("Nächste Seite"));
    DruckBitBtn = knopf("DruckBitBtn", QStringLiteral("&Drucken"), QStringLiteral("Drucken"));
    OKBitBtn = knopf("OKBitBtn", QStringLiteral("&OK"), QStringLiteral("OK"));
    OKBitBtn->setDefault(true);
#ifndef PELAGOR_DRUCKEN
    DruckBitBtn->hide(); // built without print support
#endif

    auto liste = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        // These lists are never shown; they only hold parsed lines for ShowHilfe, the link clicks
        // and the back and forth buttons.
        l->hide();
        return l;
    };
    HilfeListBox = liste("HilfeListBox");
    IndexListBox = liste("IndexListBox");
    LinkListBox = liste("LinkListBox");

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(ZurueckBitBtn);
    knoepfe->addWidget(WeiterBitBtn);
    knoepfe->addStretch(1);
    knoepfe->addWidget(DruckBitBtn);
    knoepfe->addWidget(OKBitBtn);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(TopLabel);
    lay->addWidget(RichEdit, 1);
    lay->addLayout(knoepfe);

    connect(ZurueckBitBtn, &QPushButton::clicked, this, [this] { ZurueckBitBtnClick(); });
    connect(WeiterBitBtn, &QPushButton::clicked, this, [this] { WeiterBitBtnClick(); });
    connect(DruckBitBtn, &QPushButton::clicked, this, [this] { DruckBitBtnClick(); });
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });

    // Centred once on the primary screen's available area; later shows keep the last position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    // Every window's help key comes here.
    qApp->installEventFilter(this);

    // With false, this instance neither loads a text nor registers itself as HilfeForm, so its
    // event filter ignores F1 until FormCreate runs.
    if (startText)
        FormCreate();
}

THilfeForm::~THilfeForm()
{
    // The global is cleared only when it points at this instance, so destroying a second dialog
    // leaves the registered one in place.
    if (HilfeForm == this)
        HilfeForm = nullptr;
}

void THilfeForm::FormCreate()
{
    // The help services of the other windows lead to the program's one help
    // window (app::subsystemeAnmelden).
    if (!HilfeForm)
        HilfeForm = this;
    // Help.txt is chosen only when findeProgrammdatei finds it; otherwise Hilfe.txt is loaded, and
    // when that cannot be opened the lists stay empty.
    if (!platform::findeProgrammdatei(QStringLiteral("Help.txt")).isEmpty())
        LoadHilfe(QStringLiteral("Help.txt"));
    else
        LoadHilfe(QStringLiteral("Hilfe.txt"));
}

bool THilfeForm::LoadHilfe(const QString& datei)
{
    QFile f(findeHilfedatei(datei));
    if (!f.open(QIODevice::ReadOnly))
        return false; // the help keeps the text it had
    const QByteArray roh = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        // Opened but not readable: tell the user, keep the text.
        const QString meldung = QString::fromUtf8("Die Hilfedatei %1 kann nicht gelesen werden: %2")
                                    .arg(QDir::toNativeSeparators(f.fileName()), f.errorString());
        // On the offscreen platform the message is only logged, so no modal box blocks a run
        // without a display.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            qWarning("%s", qPrintable(meldung));
        else
            platform::meldungsfenster(this, QApplication::applicationName(), meldung, QMessageBox::Critical);
        return false;
    }
    f.close();

    const QString text = dekodiere(roh);
    // Lines are split on the newline only; a carriage return before it is chopped in the loop, so
    // CRLF and LF files give the same lines.
    QStringList zeilen = text.split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast(); // the end of the last line, not another line
    QStringList index;
    for (QString& z : zeilen) {
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
        z = z.left(kZeilenLaenge);
        int v = 0;
        // Only numbers above 0 enter the index. A line "0" or "-5" ends a topic without opening
        // one and is skipped by the back and forth buttons, while repeated numbers each keep their
        // own entry.
        if (alsZahl(z, &v) && v > 0)
            index << z;
    }
    // Both lists are replaced only after the file was read and decoded. RichEdit keeps showing the
    // old topic until the next ShowHilfe.
    HilfeListBox->clear();
    IndexListBox->clear();
    HilfeListBox->addItems(zeilen);
    IndexListBox->addItems(index);
    return true;
}

void THilfeForm::ShowHilfe(int thema)
{
    // Painting is paused while the topic is rebuilt block by block, and turned back on at the end.
    RichEdit->setUpdatesEnabled(false);
    RichEdit->clear();
    LinkListBox->clear();

    QTextCursor c(RichEdit->document());
    QTextCharFormat fmt;
    bool erste = true;
    QStringList links;
    // s is -1 outside the wanted topic and 0 right after its number line, and from 1 on it counts
    // text lines. Example with thema 5 and lines "5", "Title", "", "#7See", "6": the first line
    // gives s=0, and "Title" goes to TopLabel with s=1. The empty line is skipped with s=2, and
    // "#7See" becomes the blue block "See" with s=3. Finally "6" gives s=-1. When the topic is
    // missing, RichEdit stays empty and TopLabel keeps its old text.
    int s = -1;
    for (int i = 0; i < HilfeListBox->count(); ++i) {
        const QString zeile = HilfeListBox->item(i)->text();
        int v = 0;
        if (alsZahl(zeile, &v)) {
            // Every number line resets the state, so a topic number that occurs twice shows both
            // parts, with the later title.
            s = (v == thema) ? 0 : -1;
        } else if (s == 0) {
            // The title is taken verbatim, even when it starts with "#", and it goes into neither
            // RichEdit nor LinkListBox.
            TopLabel->setText(zeile);
            s = 1;
        } else if (s > 0) {
            QString rest = zeile;
            QColor farbe = kTextFarbe;
            if (zeile.startsWith(QLatin1Char('#'))) {
                // The marker and its digits are stripped. A "#" without digits is still coloured
                // as a link but leads nowhere.
                rest = zeile.mid(1 + linkZiffern(zeile));
                farbe = kLinkFarbe;
            }
            // The first text line after the title is left out when empty.
            // The link list keeps one entry for every line of the text box,
            // so that a click finds the line it was made on.
            if (s > 1 || !rest.isEmpty()) {
                links << zeile;
                // A block is inserted before every line but the first, so RichEdit block n matches
                // entry n of the link list.
                if (!erste)
                    c.insertBlock();
                erste = false;
                fmt.setForeground(farbe);
                // Setting the block's char format as well lets an empty line keep its colour,
                // which zeilenfarbe reads from the block.
                c.setBlockCharFormat(fmt);
                c.insertText(rest, fmt);
            }
            ++s;
        }
    }
    for (int i = 0; i < 5; ++i)
        links << QString();
    LinkListBox->addItems(links);

    // The shown topic in the index: the last entry of that number.
    for (int i = IndexListBox->count() - 1; i >= 0; --i) {
        int v = 0;
        if (alsZahl(IndexListBox->item(i)->text(), &v) && v == thema) {
            IndexListBox->setCurrentRow(i);
            break;
        }
    }
    // When thema is not in the index, the previous selection stays and the buttons follow it. With
    // no selection sel is -1, so back is off, and forth is on whenever the index has an entry.
    const int sel = IndexListBox->currentRow();
    ZurueckBitBtn->setEnabled(sel > 0);
    WeiterBitBtn->setEnabled(sel < IndexListBox->count() - 1);

    // The caret moves to the top, so the topic opens scrolled to its start.
    RichEdit->moveCursor(QTextCursor::Start);
    RichEdit->setUpdatesEnabled(true);
    // An already visible window is not raised or activated by show().
    show();
}

void THilfeForm::RichEditMouseUp()
{
    // The caret block is the clicked line, because the release is handled only after QTextEdit has
    // placed the caret (see eventFilter).
    const int zeile = RichEdit->textCursor().blockNumber();
    if (zeile < 0 || zeile >= LinkListBox->count())
        return;
    const QString link = LinkListBox->item(zeile)->text();
    const int n = linkZiffern(link);
    if (n == 0)
        return;
    // At most eight digits are read, which stays within int range; "#120Ports" opens topic 120.
    // ShowHilfe rebuilds RichEdit completely.
    ShowHilfe(link.mid(1, n).toInt());
}

void THilfeForm::ZurueckBitBtnClick()
{
    const int sel = IndexListBox->currentRow();
    if (sel <= 0)
        return;
    // ShowHilfe afterwards selects the last index entry with the same number, which may be a later
    // row than sel - 1.
    IndexListBox->setCurrentRow(sel - 1);
    int v = 0;
    if (alsZahl(IndexListBox->item(sel - 1)->text(), &v))
        ShowHilfe(v);
}

void THilfeForm::WeiterBitBtnClick()
{
    const int naechste = IndexListBox->currentRow() + 1; // the first one when none is selected
    // currentRow is at least -1, so naechste is at least 0; the upper bound stops forth at the
    // last entry.
    if (naechste < 0 || naechste >= IndexListBox->count())
        return;
    IndexListBox->setCurrentRow(naechste);
    int v = 0;
    if (alsZahl(IndexListBox->item(naechste)->text(), &v))
        ShowHilfe(v);
}

void THilfeForm::OKBitBtnClick()
{
    // Only hides the window; the loaded text and the shown topic stay for the next ShowHilfe.
    hide();
}

void THilfeForm::DruckBitBtnClick()
{
#ifdef PELAGOR_DRUCKEN
    QPrinter drucker;
    bool gewaehlt = false;
    // When druckdialog is set, it replaces the QPrintDialog, so a printer can be chosen without
    // opening a window.
    if (druckdialog) {
        gewaehlt = druckdialog(drucker);
    } else {
        QPrintDialog dlg(&drucker, this);
        gewaehlt = dlg.exec() == QDialog::Accepted;
    }
    if (!gewaehlt)
        return;
    // Before PelagorForm exists, the application name stands in for the main window's title.
    const QString caption = PelagorForm ? PelagorForm->windowTitle() : QApplication::applicationName();
    drucker.setDocName(QStringLiteral("Help ") + caption);
    QPainter p;
    if (!p.begin(&drucker))
        return; // a printer that cannot be opened ends the command quietly
    QFont schrift(QStringLiteral("Liberation Mono"));
    schrift.setPointSize(12);
    // The font is rebuilt for the printer device, so its metrics are in printer pixels like the
    // page rectangle below.
    p.setFont(QFont(schrift, &drucker));
    const QFontMetrics fm = p.fontMetrics();
    const QRect seite = drucker.pageLayout().paintRectPixels(drucker.resolution());
    const int hoehe = seite.height();
    QStringList zeilen;
    // The printout is the title, a blank line, every RichEdit line indented by one space, and a
    // closing blank line; colours are not printed.
    zeilen << TopLabel->text() << QStringLiteral(" ");
    for (const QString& z : textzeilen())
        zeilen << QStringLiteral(" ") + z;
    zeilen << QStringLiteral(" ");
    // y is the baseline, and a line moves to a new page when its descent would pass the page
    // height. With ascent 40, descent 10, spacing 55 and height 200, baselines go 40, 95, 150; the
    // fourth line at 205 would reach 215, so it starts page two at 40.
    int y = fm.ascent();
    for (const QString& z : zeilen) {
        if (y + fm.descent() > hoehe) {
            drucker.newPage();
            y = fm.ascent();
        }
        p.drawText(0, y, z);
        y += fm.lineSpacing();
    }
    p.end();
#endif
}

QStringList THilfeForm::textzeilen() const
{
    QStringList z;
    const QTextDocument* d = RichEdit->document();
    // An empty document gives no lines rather than its one empty block.
    if (d->isEmpty())
        return z;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        z << b.text();
    return z;
}

QColor THilfeForm::zeilenfarbe(int zeile) const
{
    // An out-of-range line number gives an invalid QColor.
    const QTextBlock b = RichEdit->document()->findBlockByNumber(zeile);
    if (!b.isValid())
        return {};
    return b.charFormat().foreground().color();
}

void THilfeForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        OKBitBtnClick(); // the OK button is also the cancel button
        return;
    }
    QDialog::keyPressEvent(e);
}

bool THilfeForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == RichEdit->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // The text box has set its caret by now; jump once it is done with
        // the event, since the jump replaces the whole text.
        QTimer::singleShot(0, this, [this] { RichEditMouseUp(); });
        // Returning false lets the text box still handle the release itself.
        return false;
    }
    // Only the registered HilfeForm handles F1, so any other instance's filter lets keys pass.
    if (e->type() == QEvent::KeyPress && HilfeForm == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only an F1 without modifiers counts. With a menu open, its highlighted action decides
        // the topic, and topic 0 lets the key go on to the widget.
        if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            QAction* aktion = nullptr;
            if (auto* m = qobject_cast<QMenu*>(w))
                aktion = m->activeAction();
            const int thema = app::hilfethema(w, aktion);
            if (thema > 0) {
                // The request goes through Dienste.showhilfe, and returning true keeps F1 from
                // reaching the focused widget.
                Dienste.showhilfe(thema);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void loadhilfetext(const QString& datei)
{
    // Does nothing while no help window is registered.
    if (HilfeForm)
        HilfeForm->LoadHilfe(datei);
}

namespace app {
namespace {

// The fixed topic of each window.
const std::unordered_map<std::string, int>& fensterthemen()
{
    // Keys are window object names, matched by hilfethema against the focus widget and then each
    // of its parents, nearest first.
    static const std::unordered_map<std::string, int> t = {
        {"KartenForm", 1},     {"AboutBox", 1},       {"ProjektForm", 2300}, {"MessForm", 4000},
        {"SuchForm", 4000},    {"LegendeForm", 6000}, {"SimulForm", 3200},   {"KursForm", 11000},
        {"EcdisaForm", 14500}, {"BildForm", 15000},   {"AisForm", 17000},    {"GridForm", 17000},
        {"PunkteForm", 23000}, {"RouteeForm", 24000}, {"TidekalForm", 26000}, {"ZentrForm", 28000},
    };
    return t;
}

// Help context numbers of the main window's menus and menu items; an item
// without its own number takes that of the menu it is in.
const std::unordered_map<std::string, int>& menuthemen()
{
    static const std::unordered_map<std::string, int> t = {
        {"FileMenu", 2000},       {"FileOpenItem", 2100}, {"FileAddItem", 2200}, {"FileDelItem", 2300},
        {"EditMenu", 3000},       {"EditCopyItem", 3100}, {"EditNavItem", 3300}, {"ViewMenu", 4000},
        {"ViewFilterItem", 7000}, {"FarbMenu", 5000},     {"HelpMenu", 6000},
    };
    return t;
}

// The action's own name is tried first. Next comes its menu, either the one given or the first
// QMenu the action is associated with, then that menu's parent menus. Each menu is tried first by
// the name of the action that opens it, then by its own name. The walk stops at the first parent
// that is not a menu, and the result is 1000 when nothing matches.
int menuthema(QAction* aktion, QMenu* menu)
{
    const auto& t = menuthemen();
    if (aktion) {
        auto it = t.find(aktion->objectName().toStdString());
        if (it != t.end())
            return it->second;
        if (!menu) {
            for (QObject* o : aktion->associatedObjects())
                if ((menu = qobject_cast<QMenu*>(o)))
                    break;
        }
    }
    for (QWidget* w = menu; w; w = w->parentWidget()) {
        auto* m = qobject_cast<QMenu*>(w);
        if (!m)
            break;
        auto it = t.find(m->menuAction()->objectName().toStdString());
        if (it == t.end())
            it = t.find(m->objectName().toStdString());
        if (it != t.end())
            return it->second;
    }
    return 1000;
}

// The main window's rule: the help context of the focused control.
int hauptfensterthema(const TPelagorForm* f, QWidget* fokus)
{
    // True when the focus is the control itself or lies inside it; a null control never matches.
    auto in = [fokus](const QWidget* c) { return c && (c == fokus || c->isAncestorOf(fokus)); };
    // The rules are tried in this order, so a control listed earlier wins over a group box that
    // contains it. Kontext 0 marks controls whose topic depends on the navigation group: 3300
    // while it is visible, else 3000.
    int kontext = 1000;
    if (in(f->SchiffLaengeMaskEdit) || in(f->SchiffBreiteMaskEdit) || in(f->SchiffScminMaskEdit) ||
        in(f->TiefeCheckBox) || in(f->FilterTreeView.data()) || in(f->OSMCheckBox))
        kontext = 0;
    else if (in(f->PfeilgesMaskEdit) || in(f->VorausMaskEdit) || in(f->NavGroupBox))
        kontext = 3300;
    else if (in(f->MasstabComboBox))
        kontext = 7000;
    else if (in(f->SchiffGroupBox) || in(f->LinienGroupBox) || in(f->WetterGroupBox) ||
             in(f->EinheitenGroupBox) || in(f->FixBreiteGroupBox))
        kontext = 3000;
    if (kontext == 0)
        kontext = (f->NavGroupBox && f->NavGroupBox->isVisible()) ? 3300 : 3000;
    return kontext;
}

} // namespace

// A focused menu or a highlighted action goes to the menu lookup. Otherwise the first table name
// found on the way from the focus upward wins, and reaching the main window applies its control
// rules. The map window is a child of the main window and is named in the table, so it gives 1
// before the main window is reached. Focus in the window named SimulForm gives 3200, and a widget
// with no matching ancestor gives 0.
int hilfethema(QWidget* fokus, QAction* menuAktion)
{
    if (auto* m = qobject_cast<QMenu*>(fokus))
        return menuthema(menuAktion, m);
    if (menuAktion)
        return menuthema(menuAktion, nullptr);
    const auto& t = fensterthemen();
    for (QWidget* w = fokus; w; w = w->parentWidget()) {
        auto it = t.find(w->objectName().toStdString());
        if (it != t.end())
            return it->second;
        if (auto* f = qobject_cast<TPelagorForm*>(w))
            return hauptfensterthema(f, fokus);
    }
    return 0;
}

} // namespace app
