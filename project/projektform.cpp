/*
 * Manages the project window, which lists a project's data files, reads and writes the project
 * text file, imports every line into working files and the chart and OSM caches, and refreshes
 * when the files change. Each operation (load, list, save, refresh, add) has a public entry that
 * calls spaeter and, while another operation runs, queues itself instead. Sperre counts how deeply
 * operations nest, and when the outermost one ends it reports write failures and runs the queue. A
 * two-minute timer compares the summed modification times of the listed files with
 * Einst.Updatecount and refreshes when they differ or when an import marker survived. The map
 * window reaches the form only through the Dienste callbacks that projektdiensteAnmelden installs.
 */
#include "project/projektform.h"

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/standardsymbol.h"
#include "platform/cp1252.h"
#include "platform/dateimeldung.h"
#include "platform/datumzeit.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"
#include "project/filter.h"
#include "project/importgpx.h"
#include "project/cachestempel.h"
#include "project/hinweisform.h"
#include "project/importtabelle.h"
#include "project/meldung.h"
#include "mapview/kartenform.h"
#include "mapview/meldungen.h"
#include "platform/dateisperre.h"

#include "platform/canvas.h"
#include "platform/hinweis.h"
#include "project/importbild.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <tuple>

// The single form instance. The destructor resets it to null, and every Dienste callback checks it
// first, so calls made while no window exists do nothing.
TProjektForm* ProjektForm = nullptr;

namespace {

// The timer interval in milliseconds: 120000 ms is two minutes between checks of the file times.
constexpr int Aktualisierungsintervall = 120000;

// Stands in the data folder while the working files are deleted and imported
// again: a program that ends before the import is done (a crash, a kill)
// finds it at its next start and imports again, so working files cut short
// are never kept. Its extension is none that the working-file deletion takes.
const char* const ImportMarke = "Import.laeuft";

// Datenordner is joined without a separator. schreibfehlerMelden compares it with a
// mitSchraegstrich path, so it carries its trailing slash.
QString importMarke() { return platform::ordner().Datenordner + QLatin1String(ImportMarke); }

// Only the file's existence matters, and importUnterbrochen is the only reader. The content "1" is
// never read.
void setzeImportMarke() { platform::schreibeSicher(importMarke(), QByteArray("1")); }

void loescheImportMarke() { QFile::remove(importMarke()); }

// Maps a data-line key to a kind number, which picks the import branch in adddatenJetzt. Odd kinds
// import one file and even kinds a folder or "all" variant; VIDEO and VIDEO1 both give 7.
struct Schluessel {
    const char* name;
    int art;
};
// Keys of data lines, in the order they are looked up.
constexpr Schluessel Schluesseltabelle[] = {
    {"OSM1", 1}, {"OSM", 2},     {"GPX1", 3},   {"GPX", 4},  {"IMAGE1", 5}, {"IMAGE", 6},  {"VIDEO1", 7},
    {"VIDEO", 7}, {"ENC1", 9},   {"ENC", 10},   {"KML1", 11}, {"HGT1", 13},  {"HGT", 14},
};

// Maps an upper-case extension, dot included, to a kind. Every kind here is a single-file kind,
// because a bare path names one file.
struct Endung {
    const char* endung;
    int art;
};
// Extensions of bare paths.
constexpr Endung Endungstabelle[] = {
    {".OSM", 1},  {".GPX", 3},  {".KML", 11}, {".HGT", 13}, {".BMP", 5},  {".PNG", 5},  {".JPG", 5},
    {".JPEG", 5}, {".AVI", 7},  {".MPG", 7},  {".MPEG", 7}, {".WMV", 7},  {".MP4", 7},  {".MOV", 7},
    {".MTS", 7},  {".000", 9},
};

// Compares the upper-cased key with each table entry, so "Gpx1" becomes "GPX1" and gives 3. An
// unknown key gives 0, and getzeilenart then adds nothing to the list.
int artDesSchluessels(const QString& key)
{
    const QString k = key.toUpper();
    for (const Schluessel& s : Schluesseltabelle)
        if (k == QLatin1String(s.name))
            return s.art;
    return 0;
}

// Example: "N47E011.hgt.zip" has the extension ".ZIP" and the upper-case name "N47E011.HGT.ZIP".
// ".HGT.ZIP" starts at index 7, so the result is 13. Any other ZIP gives 0.
int artDerEndung(const QString& path)
{
    const QString ext = platform::endungGross(path);
    if (ext.isEmpty())
        return 0;
    for (const Endung& e : Endungstabelle)
        if (ext == QLatin1String(e.endung))
            return e.art;
    if (ext == ".ZIP") {
        // a seven-character tile name followed by .HGT.ZIP
        const QString name = QFileInfo(path).fileName().toUpper();
        if (name.indexOf(".HGT.ZIP") == 7)
            return 13;
    }
    return 0;
}

// Strips trailing spaces only. Tabs and leading spaces stay part of the path.
QString ohneEndblanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    s.truncate(n);
    return s;
}

// An empty path is rejected before QFileInfo is asked, so an empty value never counts as a file.
bool istDatei(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The path a list item names: the text after its first "=", or the whole
// item when it has no key.
QString pfadDesEintrags(const QString& item)
{
    // p < 1 covers both "no '='" (-1) and "'=' first" (0); in either case the whole item is the
    // path. "Gpx1=/p/a.gpx" gives "/p/a.gpx".
    const qsizetype p = item.indexOf('=');
    return p < 1 ? item : item.mid(p + 1);
}

// Duplicate detection ignores case, so "A.GPX" and "a.gpx" count as the same entry.
bool gleichOhneGross(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The sources a project's lines import into the chart and OSM caches, the
// way the import resolves them (getzeilenart, and the cell list of an "ENC="
// line).
void cachequellen(const QStringList& zeilen, QList<project::Cachequelle>& enc, QList<project::Cachequelle>& osm)
{
    // Classifies the lines with the same rules as getzeilenart but never touches ListBox and never
    // drops duplicates. The boolean is true for the folder kinds (2, 10) and for ENC cell lists.
    for (const QString& z : zeilen) {
        const qsizetype gleich = z.indexOf('=');
        QString pfad;
        int art = 0;
        if (gleich >= 1) {
            // Truncated to 15 characters, exactly as in getzeilenart, so both functions give a
            // line the same kind.
            const QString key = z.left(gleich).left(15);
            pfad = platform::loesePfad(platform::ordner().Projektordner, ohneEndblanks(z.mid(gleich + 1)));
            if (istDatei(pfad))
                art = artDesSchluessels(key);
            // Mirrors the cell-list branch of setzeKartenwert, so that the cache stamp also covers
            // the lists that setzeKartenwert imports.
            if (key.toUpper() == QLatin1String("ENC") && (pfad.contains(".039") || pfad.contains(".040")))
                enc.append({pfad, true});
        } else {
            pfad = platform::normalisierePfad(z);
            if (istDatei(pfad))
                art = artDerEndung(pfad);
        }
        if (art == 1 || art == 2)
            osm.append({pfad, art == 2});
        else if (art == 9 || art == 10)
            enc.append({pfad, art == 10});
    }
}

// Names of the stamp files inside the chart and OSM cache folders. The same names go to
// cachestempel, stempelPasst and stempelSchreiben.
constexpr const char* EncStempel = "Ladestempel.txt";
constexpr const char* OsmStempel = "Osmstempel.osx";

} // namespace

namespace project {

// Returns false, with an empty list, for an empty, missing or unreadable path. The bytes are
// decoded as strict UTF-8, and any error makes the whole file CP1252. A BOM is dropped and CRLF
// and lone CR become LF. "a\r\nb\r\n" gives ["a","b"], and an empty file gives an empty list with
// true.
bool leseProjektzeilen(const QString& path, QStringList& zeilen)
{
    zeilen.clear();
    QFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray roh = f.readAll();
    // Stateless means hasError speaks for this buffer alone, so the CP1252 fallback depends on
    // this file only.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(roh);
    if (utf8.hasError())
        text = platform::fromCp1252(roh); // a project file written on Windows
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\r', '\n');
    zeilen = text.split('\n');
    // The final newline leaves one empty element after split; dropping it keeps an empty line out
    // of the import.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return true;
}

// Reads at most 4096 bytes and returns the first line, or the second when the first is empty.
// After an FF FE mark, bytes below 32 are dropped and tabs become spaces, which turns ASCII
// UTF-16LE into single bytes; CR (13) and the zero high bytes vanish that way. The return value is
// false only when the file cannot be opened.
bool ersteTextzeile(const QString& path, QByteArray& zeile)
{
    zeile.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Enough for two lines of 255 characters, also as UTF-16.
    const QByteArray roh = f.read(4096);
    const bool utf16 = roh.startsWith("\xFF\xFE");
    qsizetype pos = utf16 ? 2 : 0;
    auto lies = [&roh, &pos, utf16]() {
        QByteArray z;
        while (pos < roh.size()) {
            const char c = roh[pos++];
            if (c == '\n')
                break;
            if (utf16) {
                if (c == '\t')
                    z += ' ';
                else if (uint8_t(c) >= 32)
                    z += c;
            } else if (c != '\r') {
                z += c;
            }
        }
        // Each line is capped at 255 bytes.
        return z.left(255);
    };
    zeile = lies();
    // Only one empty line is skipped, so a file that starts with two empty lines yields an empty
    // result.
    if (zeile.isEmpty() && pos < roh.size())
        zeile = lies();
    return true;
}

// Example: 54.083 becomes "5.40830000000000e+01" with precision 14, that is 15 significant digits,
// and then " 5.40830000000000E+0001". NaN and infinity are written as zero. Negative zero gets a
// blank, because the sign needs both signbit and x != 0.
QByteArray realText(double x)
{
    // Fifteen significant digits in the form " d.ddddddddddddddE+eeee".
    if (!std::isfinite(x))
        x = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    std::string s(buf, r.ptr);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    int exp = 0;
    // std::from_chars rejects a leading '+', so the parse starts one character later when the
    // exponent has one.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    char out[32];
    std::snprintf(out, sizeof out, "%c%sE%c%04d", std::signbit(x) && x != 0 ? '-' : ' ', mant.c_str(),
                  exp < 0 ? '-' : '+', std::abs(exp));
    return QByteArray(out);
}

} // namespace project

// Counts the running operations; when the outermost ends, runs what was
// asked for in the meantime.
class TProjektForm::Sperre {
public:
    // Only the outermost operation records the write-failure count, so the report covers
    // everything nested inside it.
    explicit Sperre(TProjektForm& f) : f_(f)
    {
        if (f_.tiefe_++ == 0)
            f_.schreibfehlerVorher_ = platform::schreibfehlerZahl();
    }
    // abarbeiten opens its own Sperre per job, and this destructor then calls abarbeiten again.
    // The abarbeitend_ flag turns that inner call into a no-op, so the outer loop drains the
    // queue.
    ~Sperre()
    {
        if (--f_.tiefe_ == 0) {
            f_.schreibfehlerMelden();
            f_.abarbeiten();
        }
    }

private:
    TProjektForm& f_;
};

// Builds the list, the button bar and a confirmation panel outside the layout. The two
// subscriptions only count events, and loaddatenJetzt compares the counts before and after
// importing. The timer is created here but not started.
TProjektForm::TProjektForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ProjektForm");
    setWindowTitle(QString::fromUtf8("Projekt"));
    mapview::abonniere<mapview::Meldung::ImportGemeldet>(this, [this] { ++importMeldungen_; });
    mapview::abonniere<mapview::Meldung::KarteKonvertiert>(this, [this] { ++encKonvertiert_; });
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(460, 349);
    QFont fett(platform::systemFontFamily(QStringLiteral("MS Sans Serif")));
    fett.setPixelSize(11);
    fett.setBold(true);
    setFont(fett);

    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont fest(platform::systemFontFamily(QStringLiteral("Courier New")));
    fest.setPixelSize(12);
    ListBox->setFont(fest);
    platform::setzeHinweis(ListBox, QStringLiteral("Dateien des Projekts"));
    // Any change of selection closes a pending confirmation and enables the delete button only
    // while something is selected.
    connect(ListBox, &QListWidget::itemSelectionChanged, this, [this] {
        Panel->hide();
        setentfernen();
    });
    // Filtering the viewport, not the list, catches the clicks on the items themselves, so a click
    // in the list can hide the panel.
    ListBox->viewport()->installEventFilter(this);
    // Never shown. dateienHinzufuegen fills it as the input list that adddateien reads.
    DateiListBox = new QListWidget(this);
    DateiListBox->setObjectName("DateiListBox");
    DateiListBox->hide();

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName("BottomPanel");
    BottomPanel->setFixedHeight(41);
    auto* unten = new QHBoxLayout(BottomPanel);
    unten->setContentsMargins(4, 4, 4, 4);
    // setAutoDefault(false) keeps a focused button from taking Enter in the dialog, so Enter
    // reaches only EntfernenBitBtn, the one made default.
    auto knopf = [this](QWidget* halter, const char* name, const QString& text, const QString& hinweis) {
        auto* b = new QPushButton(text, halter);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        platform::setzeHinweis(b, hinweis);
        return b;
    };
    IedButton = knopf(BottomPanel, "IedButton", "GPX", QString::fromUtf8("Alle Gpx-Dateien auswählen"));
    OsmButton = knopf(BottomPanel, "OsmButton", "OSM", QString::fromUtf8("Alle Osm-Dateien auswählen"));
    AllButton = knopf(BottomPanel, "AllButton", "Alle", QString::fromUtf8("Alle Dateien auswählen"));
    NoneButton = knopf(BottomPanel, "NoneButton", "Keine", QString::fromUtf8("Keine Dateien auswählen"));
    EntfernenBitBtn = knopf(BottomPanel, "EntfernenBitBtn", "Entf.",
                            QStringLiteral("Entfernen|Ausgewählte Dateien aus dem Projekt entfernen"));
    platform::standardSymbolSetzen(EntfernenBitBtn, QStyle::SP_TrashIcon);
    EntfernenBitBtn->setDefault(true);
    for (QPushButton* b : {IedButton, OsmButton, AllButton, NoneButton})
        unten->addWidget(b);
    unten->addStretch(1);
    unten->addWidget(EntfernenBitBtn);
    connect(IedButton, &QPushButton::clicked, this, [this] { waehleEndung(QStringLiteral(".GPX")); });
    connect(OsmButton, &QPushButton::clicked, this, [this] { waehleEndung(QStringLiteral(".OSM")); });
    connect(AllButton, &QPushButton::clicked, this, [this] {
        ListBox->selectAll();
        setentfernen();
    });
    // Disables the delete button at once instead of waiting for the selection signal.
    connect(NoneButton, &QPushButton::clicked, this, [this] {
        ListBox->clearSelection();
        EntfernenBitBtn->setEnabled(false);
    });
    connect(EntfernenBitBtn, &QPushButton::clicked, this, [this] { EntfernenBitBtnClick(); });

    // The confirmation lies over the middle of the list.
    Panel = new QFrame(this);
    Panel->setObjectName("Panel");
    static_cast<QFrame*>(Panel)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(Panel)->setFrameShadow(QFrame::Raised);
    Panel->setAutoFillBackground(true);
    platform::setzeHinweis(Panel, QStringLiteral("Dateien des Projektes"));
    auto* pl = new QGridLayout(Panel);
    EntfernenLabel = new QLabel(QStringLiteral("Wirklich entfernen ?"), Panel);
    EntfernenLabel->setObjectName("EntfernenLabel");
    EntfernenLabel->setAlignment(Qt::AlignCenter);
    NeinBitBtn = knopf(Panel, "NeinBitBtn", "&Nein", QStringLiteral("nicht entfernen"));
    platform::standardSymbolSetzen(NeinBitBtn, QStyle::SP_DialogNoButton);
    JaBitBtn = knopf(Panel, "JaBitBtn", "&Ja", QStringLiteral("entfernen"));
    platform::standardSymbolSetzen(JaBitBtn, QStyle::SP_DialogYesButton);
    pl->addWidget(EntfernenLabel, 0, 0, 1, 2);
    pl->addWidget(NeinBitBtn, 1, 0);
    pl->addWidget(JaBitBtn, 1, 1);
    // The panel is in no layout, so it needs a fixed size, and EntfernenBitBtnClick moves it by
    // hand.
    Panel->setFixedSize(240, 90);
    Panel->hide();
    // A click on the panel's own background closes it; see eventFilter.
    Panel->installEventFilter(this);
    connect(NeinBitBtn, &QPushButton::clicked, Panel, &QWidget::hide);
    connect(JaBitBtn, &QPushButton::clicked, this, [this] { JaBitBtnClick(); });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ListBox, 1);
    lay->addWidget(BottomPanel);
    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName("UpdateTimer");
    UpdateTimer->setInterval(Aktualisierungsintervall);
    connect(UpdateTimer, &QTimer::timeout, this, &TProjektForm::UpdateTimerTimer);
}

TProjektForm::~TProjektForm()
{
    if (ProjektForm == this)
        ProjektForm = nullptr;
}

// Turning the timer on during an operation does nothing, because that operation's timerNeu
// restarts it. A leftover import marker starts it with 0 ms, so UpdateTimerTimer runs at once,
// sees the marker and refreshes; it then sets the two-minute interval back.
void TProjektForm::setzeUpdateTimer(bool an)
{
    if (!an)
        UpdateTimer->stop();
    else if (!beschaeftigt())
        UpdateTimer->start(importUnterbrochen() ? 0 : Aktualisierungsintervall);
}

// Clears any earlier input before copying, so adddateien sees only these paths.
void TProjektForm::dateienHinzufuegen(const QStringList& pfade)
{
    DateiListBox->clear();
    DateiListBox->addItems(pfade);
    adddateien();
}

namespace project {

// Each lambda looks up ProjektForm when it is called, not when it is installed, so calls before
// the window exists or after it is destroyed do nothing, and updateTimerLaeuft returns false.
void projektdiensteAnmelden()
{
    // What the map window calls of the project, while its window exists.
    Dienste.loaddaten = [] {
        if (ProjektForm)
            ProjektForm->loaddaten();
    };
    Dienste.loadliste = [] {
        if (ProjektForm)
            ProjektForm->loadliste();
    };
    Dienste.loaddefault = [] {
        if (ProjektForm)
            ProjektForm->loaddefault();
    };
    Dienste.updateTimerLaeuft = [] { return ProjektForm && ProjektForm->UpdateTimer->isActive(); };
    Dienste.adddateien = [](const QStringList& pfade) {
        if (ProjektForm)
            ProjektForm->dateienHinzufuegen(pfade);
    };
    Dienste.setUpdateTimer = [](bool an) {
        if (ProjektForm)
            ProjektForm->setzeUpdateTimer(an);
    };
}

} // namespace project

QStringList TProjektForm::projektliste() const
{
    QStringList l;
    for (int i = 0; i < ListBox->count(); ++i)
        l << ListBox->item(i)->text();
    return l;
}

void TProjektForm::karteEinrichten()
{
    if (KartenForm)
        KartenForm->initprojekt();
}

void TProjektForm::karteNeuzeichnen()
{
    if (KartenForm)
        KartenForm->neuzeichnen();
}

// Takes the current file-time sum as the baseline, so the timer refreshes only on later changes.
void TProjektForm::timerNeu()
{
    Einst.Updatecount = getdateizeit();
    UpdateTimer->setInterval(Aktualisierungsintervall);
    UpdateTimer->start();
}

// At depth 0 it returns false and the caller runs the job itself. Otherwise it queues the job and
// returns true, unless an identical kind-and-line job is already waiting. Example: three loaddaten
// calls during an add leave a single Laden job.
bool TProjektForm::spaeter(Auftragsart art, const QString& zeile)
{
    if (tiefe_ == 0)
        return false;
    for (const Auftrag& a : warteschlange_)
        if (a.art == art && a.zeile == zeile)
            return true;
    warteschlange_.append({art, zeile});
    return true;
}

// Only failures of files directly inside Datenordner count, and only the first such path is named.
// The baseline moves forward in any case, so the next operation starts a fresh count.
void TProjektForm::schreibfehlerMelden()
{
    // One message for the whole operation, however many working files it
    // could not write; the chart and OSM caches in their sub-folders tell
    // their own failures.
    const QStringList fehler = platform::schreibfehlerSeit(schreibfehlerVorher_);
    schreibfehlerVorher_ = platform::schreibfehlerZahl();
    const QString ordner = platform::ordner().Datenordner;
    const auto arbeitsdatei = std::find_if(fehler.begin(), fehler.end(), [&ordner](const QString& p) {
        return platform::mitSchraegstrich(QFileInfo(p).absolutePath()) == ordner;
    });
    if (arbeitsdatei == fehler.end())
        return;
    project::meldung(
        QString::fromUtf8("Die Projektdaten konnten nicht vollständig eingelesen werden: eine Arbeitsdatei "
                          "konnte nicht geschrieben werden (Datenträger voll oder nicht beschreibbar).\n%1\n"
                          "Nach dem Freigeben von Platz bitte Aktualisieren (Alt+A) wählen.")
            .arg(QDir::toNativeSeparators(*arbeitsdatei)));
}

// Runs the jobs first in, first out. Each job gets its own Sperre, so the requests it makes are
// queued again and handled by this same loop.
void TProjektForm::abarbeiten()
{
    if (abarbeitend_)
        return;
    abarbeitend_ = true;
    while (!warteschlange_.isEmpty()) {
        const Auftrag a = warteschlange_.takeFirst();
        Sperre s(*this);
        switch (a.art) {
        case Auftragsart::Laden: loaddatenJetzt(); break;
        case Auftragsart::Liste: loadlisteJetzt(); break;
        case Auftragsart::Speichern: saveprojJetzt(); break;
        case Auftragsart::Aktualisieren: aktualisierenJetzt(); break;
        case Auftragsart::Hinzufuegen: adddatenJetzt(a.zeile); break;
        }
    }
    abarbeitend_ = false;
}

// Returns -1 when the line is already listed, in its raw form, in normalised form or as the same
// key with the same resolved path, all ignoring case. A keyed line gives its key's kind, or 0 for
// an unknown key or a missing file, and zeile becomes the resolved path either way. A bare path
// gives its extension's kind. Only a kind above zero adds a list item.
int TProjektForm::getzeilenart(QString& zeile)
{
    const QString normal = platform::normalisierePfad(zeile);
    for (int i = 0; i < ListBox->count(); ++i) {
        const QString item = ListBox->item(i)->text();
        if (gleichOhneGross(item, zeile) || gleichOhneGross(item, normal))
            return -1;
    }
    const qsizetype gleich = zeile.indexOf('=');
    int art = 0;
    if (gleich >= 1) {
        const QString key = zeile.left(gleich).left(15);
        const QString wert =
            platform::loesePfad(platform::ordner().Projektordner, ohneEndblanks(zeile.mid(gleich + 1)));
        if (istDatei(wert))
            art = artDesSchluessels(key);
        if (art > 0) {
            // The key is kept as written but the path is stored resolved, so a relative entry is
            // saved with its full path.
            const QString item = key + '=' + wert;
            for (int i = 0; i < ListBox->count(); ++i)
                if (gleichOhneGross(ListBox->item(i)->text(), item)) {
                    zeile = wert;
                    return -1; // the same file under the same key, written another way
                }
            ListBox->addItem(item);
        }
        zeile = wert;
        return art;
    }
    if (istDatei(normal))
        art = artDerEndung(normal);
    if (art > 0) {
        ListBox->addItem(normal);
        zeile = normal;
    }
    return art;
}

// Every add goes through the queue, so an add during an import runs after it and never nested
// inside it.
void TProjektForm::adddaten(const QString& zeile)
{
    if (spaeter(Auftragsart::Hinzufuegen, zeile))
        return;
    Sperre s(*this);
    adddatenJetzt(zeile);
}

// Stops the timer for the import and restarts it only when it was running before. Image and video
// imports report failure; a failure removes the last list item, which getzeilenart has just added.
// Kinds 0 and -1 import nothing and leave the list as it is.
void TProjektForm::adddatenJetzt(QString zeile)
{
    const bool warAn = UpdateTimer->isActive();
    UpdateTimer->stop();
    using project::Quellart;
    int art = getzeilenart(zeile);
    bool ok = true;
    // an opening of the project that keeps a cache imports nothing into it,
    // nor one whose cache could not be had
    const bool osmArt = art == 1 || art == 2, encArt = art == 9 || art == 10;
    // These names feed the "opened without these maps" message. A kept cache skips the import too,
    // but silently, since it already holds the result.
    if ((osmArt && osmAusgelassen_) || (encArt && encAusgelassen_))
        ausgelassen_ << QDir::toNativeSeparators(zeile);
    // Setting art to -1 skips only the import. The list item stays, so saveproj still writes the
    // line.
    if ((osmArt && (osmBleibt_ || osmAusgelassen_)) || (encArt && (encBleibt_ || encAusgelassen_)))
        art = -1;
    switch (art) {
    case 1: project::importiere(Quellart::Osm, zeile); break;
    case 2: project::importiere(Quellart::OsmAlle, zeile); break;
    case 3: importgpx(zeile); break;
    case 4: importgpxordner(zeile); break;
    case 5: ok = project::importiere(Quellart::Bild, zeile); break;
    case 6: ok = project::importiere(Quellart::Bildordner, zeile); break;
    case 7: {
        QString pfad = zeile;
        ok = project::importiere(Quellart::Video, pfad);
        // The video import may change the path, and the new path replaces the text of the item
        // getzeilenart appended last.
        if (ok && ListBox->count() > 0)
            ListBox->item(ListBox->count() - 1)->setText(pfad);
        break;
    }
    case 9: project::importiere(Quellart::Enc, zeile); break;
    case 10: project::importiere(Quellart::EncAlle, zeile); break;
    case 11: project::importiere(Quellart::Kml, zeile); break;
    case 13: project::importiere(Quellart::Hgt, zeile); break;
    case 14: project::importiere(Quellart::Hgtordner, zeile); break;
    default: break;
    }
    if (!ok && ListBox->count() > 0)
        delete ListBox->takeItem(ListBox->count() - 1);
    // A new baseline after each add. The interval is reset because setzeUpdateTimer may have left
    // it at 0.
    Einst.Updatecount = getdateizeit();
    UpdateTimer->setInterval(Aktualisierungsintervall);
    if (warAn)
        UpdateTimer->start();
}

// Applies the map and display lines of a project. A line without '=' and any key not handled here,
// such as a file key, has no effect.
void TProjektForm::setzeKartenwert(const QString& zeile)
{
    const qsizetype gleich = zeile.indexOf('=');
    if (gleich < 0)
        return;
    const QString key = zeile.left(gleich).left(15).toUpper();
    const QString wert = ohneEndblanks(zeile.mid(gleich + 1));
    const QByteArray w = wert.toLatin1();
    // A malformed number leaves the value as it is; every value is held in
    // its range.
    auto real = [&](double& ziel, double lo, double hi) {
        int code = 0;
        double v = platform::val(w, &code);
        if (code != 0)
            v = project::zahlVorn(w);
        if (std::isfinite(v) && (code == 0 || v != 0))
            ziel = std::clamp(v, lo, hi);
    };
    // A fallback result of 0 counts only when the text starts with '0'. Results are clamped, so
    // Linienweite=5 is stored as 2.
    auto ganz = [&](auto& ziel, long long lo, long long hi) {
        int code = 0;
        long long v = platform::valInt(w, &code);
        if (code != 0) {
            const double d = project::zahlVorn(w);
            if (!std::isfinite(d) || (d == 0 && !w.trimmed().startsWith('0')))
                return;
            // Clamped before the cast, so a huge double cannot overflow long long.
            v = (long long)std::clamp(d, -1e15, 1e15);
        }
        ziel = std::remove_reference_t<decltype(ziel)>(std::clamp(v, lo, hi));
    };
    // Only the exact upper-case text "TRUE" gives 1. The key is upper-cased but the value is not,
    // so "true" gives 0.
    const uint8_t wahr = wert == QLatin1String("TRUE") ? 1 : 0;
    if (key == "HOCHWERT") {
        real(Karte.Hochwert, -90.0, 90.0);
    } else if (key == "RECHTSWERT") {
        // Works on a copy, and Karte.Rechtswert changes only when normiereLaenge reports success.
        double v = Karte.Rechtswert;
        real(v, -1e9, 1e9);
        if (normiereLaenge(v))
            Karte.Rechtswert = v;
    } else if (key == "MASSTAB") {
        ganz(Karte.Masstab, 0, MasstabAnzahl - 1);
    } else if (key == "LINIENWEITE") {
        ganz(Einst.Linienweite, 1, 2);
    } else if (key == "GRSYMBOLE") {
        Einst.GrSymbole = wahr;
    } else if (key == "GRAD") {
        Einst.Grad = wahr;
    } else if (key == "CLGRAD") {
        ganz(Farben.ClGrad, 0, 0xFFFFFF);
    } else if (key == "CLROUTE") {
        ganz(Farben.ClRoute, 0, 0xFFFFFF);
    } else if (key == "CLTRACK") {
        ganz(Farben.ClTrack, 0, 0xFFFFFF);
    } else if (key == "HAFENWASSER") {
        Einst.Hafenwassertiefe = wahr;
    } else if (key == "TRANSPARENT") {
        Einst.Transparent = wahr;
    } else if (key == "ENC" && (wert.contains(".039") || wert.contains(".040")) && !encBleibt_) {
        const QString liste = platform::loesePfad(platform::ordner().Projektordner, wert);
        if (encAusgelassen_) {
            if (!ausgelassen_.contains(QDir::toNativeSeparators(liste)))
                ausgelassen_ << QDir::toNativeSeparators(liste);
        } else {
            project::importiereDatei(project::Quellart::EncListe, liste);
        }
    }
}

void TProjektForm::loaddaten()
{
    if (spaeter(Auftragsart::Laden))
        return;
    Sperre s(*this);
    loaddatenJetzt();
}

// Sets the marker before datdel, so a crash during the import makes the next start import again;
// the marker is removed only after the stamps are written. Lines go through adddatenJetzt and
// setzeKartenwert directly, never through the queue.
void TProjektForm::loaddatenJetzt()
{
    // one wait given up leaves both caches out of this opening
    const platform::Dateisperre::Wartebereich warten;
    UpdateTimer->stop();
    setstandardfarben();
    setzeImportMarke();
    datdel();
    QStringList zeilen;
    const bool gelesen = project::leseProjektzeilen(Einst.Projekt, zeilen);
    // A cache that holds just what the last opening of this project left in
    // it, with no source and no program changed since, is kept instead of
    // being cleared and converted again: the result is the same. The shared
    // caches stay locked for the whole opening, so no other process changes
    // them between the check and the new stamp.
    const QString encOrdner = platform::ordner().EncOrdner, osmOrdner = platform::ordner().OsmOrdner;
    // a cache folder that cannot be had is not waited for: its lock fails at once
    QString encGrund, osmGrund;
    const bool encOrdnerDa = platform::ordnerAnlegen(encOrdner, &encGrund),
               osmOrdnerDa = platform::ordnerAnlegen(osmOrdner, &osmGrund);
    // Both locks live until the function returns, so they cover the stamp check, the import and
    // the new stamps.
    const platform::Dateisperre encSperre(encOrdner), osmSperre(osmOrdner);
    // Stamps are trusted or written only when the project was read and both caches are locked.
    const bool stempeln = gelesen && encSperre.gesperrt() && osmSperre.gesperrt();
    // A cache whose wait the user gave up is neither cleared nor written by
    // this opening (it would only be waited for again).
    encAusgelassen_ = !encSperre.gesperrt();
    osmAusgelassen_ = !osmSperre.gesperrt();
    ausgelassen_.clear();
    QList<project::Cachequelle> encQuellen, osmQuellen;
    cachequellen(zeilen, encQuellen, osmQuellen);
    QByteArray encNotiz;
    // encNotiz receives the note that stempelSchreiben stored next to the last chart stamp, "1" or
    // "0".
    encBleibt_ = stempeln &&
        project::stempelPasst(encOrdner, EncStempel, project::cachestempel(encOrdner, EncStempel, encQuellen), &encNotiz);
    osmBleibt_ = stempeln &&
        project::stempelPasst(osmOrdner, OsmStempel, project::cachestempel(osmOrdner, OsmStempel, osmQuellen));
    // A cache is cleared only when it is neither kept nor skipped.
    if (!encBleibt_ && !encAusgelassen_)
        Dienste.encdel();
    if (!osmBleibt_ && !osmAusgelassen_)
        Dienste.osmdel();
    // Counter values before the import; comparing them afterwards tells whether imports raised
    // messages or converted charts.
    const int meldungen = importMeldungen_, konvertiert = encKonvertiert_;
    if (gelesen) {
        for (const QString& z : zeilen) {
            adddatenJetzt(z);
            setzeKartenwert(z);
        }
        // what the conversions would have switched on
        if (encBleibt_ && encNotiz == "1" && Einst.S57Cat == 0)
            Einst.S57Cat = 1;
    }
    // True when this opening converted charts itself.
    const bool encNeu = !encBleibt_ && encKonvertiert_ != konvertiert;
    // Reset before the stamps and messages, so later adds, from the timer or the user, import
    // normally.
    encBleibt_ = osmBleibt_ = false;
    encAusgelassen_ = osmAusgelassen_ = false;
    // Only an opening whose imports all went through quietly is kept.
    const bool sauber = stempeln && importMeldungen_ == meldungen;
    // When the opening was not clean, an empty value goes in place of the computed stamp. The note
    // stays "1" once any opening converted charts and is read back as encNotiz to switch S57Cat
    // on.
    project::stempelSchreiben(encOrdner, EncStempel,
                              sauber ? project::cachestempel(encOrdner, EncStempel, encQuellen) : QByteArray(),
                              encNeu || encNotiz == "1" ? "1" : "0");
    project::stempelSchreiben(osmOrdner, OsmStempel,
                              sauber ? project::cachestempel(osmOrdner, OsmStempel, osmQuellen) : QByteArray());
    if (gelesen) {
        karteEinrichten();
        Dienste.filterload(QString());
    }
    loescheImportMarke();
    if (!ausgelassen_.isEmpty()) {
        const QString warten = QString::fromUtf8("Ein anderes Programm schrieb gerade in den Karten-Cache, und das "
                                                 "Warten darauf wurde abgebrochen. Zum Laden der Karten das Projekt "
                                                 "erneut öffnen.");
        QStringList gruende;
        // For each cache, a folder that could not be created adds its own reason, and a lock that
        // was not had adds the waiting text once.
        for (const auto& [ordner, da, grund, gesperrt] :
             {std::tuple{encOrdner, encOrdnerDa, encGrund, encSperre.gesperrt()},
              std::tuple{osmOrdner, osmOrdnerDa, osmGrund, osmSperre.gesperrt()}}) {
            if (!da)
                gruende << platform::cacheOrdnerFehler(ordner, grund);
            else if (!gesperrt && !gruende.contains(warten))
                gruende << warten;
        }
        const QString text = QString::fromUtf8("Das Projekt wurde ohne diese Karten geöffnet:\n%1\n%2")
                                 .arg(ausgelassen_.join('\n'), gruende.join('\n'));
        // told once for the files left out as they are
        bool neu = false;
        // The call comes first, so it runs for every file and short-circuiting cannot skip the
        // recording of a later one.
        for (const QString& datei : ausgelassen_)
            neu = platform::dateimeldungNeu(datei, text) || neu;
        if (neu)
            project::meldung(text);
    }
    ausgelassen_.clear();
    timerNeu();
}

void TProjektForm::loadliste()
{
    if (spaeter(Auftragsart::Liste))
        return;
    Sperre s(*this);
    loadlisteJetzt();
}

// Fills the list from the project file without importing anything or deleting working files. Each
// line is copied because getzeilenart rewrites its argument.
void TProjektForm::loadlisteJetzt()
{
    UpdateTimer->stop();
    QStringList zeilen;
    if (project::leseProjektzeilen(Einst.Projekt, zeilen))
        for (QString z : zeilen)
            getzeilenart(z);
    timerNeu();
}

void TProjektForm::saveproj()
{
    if (spaeter(Auftragsart::Speichern))
        return;
    Sperre s(*this);
    saveprojJetzt();
}

// Writes UTF-8 lines ending in CRLF: folder and project name, every list item, then the map values
// that setzeKartenwert reads back, for example "Hochwert= 5.40830000000000E+0001" and "Grad=TRUE".
// The Ordner and Projekt keys are not in the key table, so reading them back imports nothing.
QByteArray TProjektForm::projekttext(const QString& pfad) const
{
    const QFileInfo fi(pfad);
    auto b = [](bool v) { return QByteArray(v ? "TRUE" : "FALSE"); };
    QByteArray out;
    auto zeile = [&out](const QByteArray& z) { out += z + "\r\n"; };
    zeile("Ordner=" + platform::mitSchraegstrich(fi.absolutePath()).toUtf8());
    zeile("Projekt=" + fi.fileName().toUtf8());
    for (int i = 0; i < ListBox->count(); ++i)
        zeile(ListBox->item(i)->text().toUtf8());
    zeile("Hochwert=" + project::realText(Karte.Hochwert));
    zeile("Rechtswert=" + project::realText(Karte.Rechtswert));
    zeile("Masstab=" + QByteArray::number(Karte.Masstab));
    zeile("Linienweite=" + QByteArray::number(Einst.Linienweite));
    zeile("GrSymbole=" + b(Einst.GrSymbole));
    zeile("Grad=" + b(Einst.Grad));
    zeile("ClGrad=" + QByteArray::number(Farben.ClGrad));
    zeile("ClRoute=" + QByteArray::number(Farben.ClRoute));
    zeile("ClTrack=" + QByteArray::number(Farben.ClTrack));
    zeile("Hafenwasser=" + b(Einst.Hafenwassertiefe));
    zeile("Transparent=" + b(Einst.Transparent));
    return out;
}

// With no project name nothing is written, but the timer still restarts. After a failed write the
// baseline moves, so schreibfehlerMelden does not report the same failure again.
void TProjektForm::saveprojJetzt()
{
    UpdateTimer->stop();
    if (!Einst.Projekt.isEmpty()) {
        if (platform::schreibeSicher(Einst.Projekt, projekttext(Einst.Projekt))) {
            karteEinrichten();
            Dienste.filterload(QString());
        } else {
            project::meldung(QStringLiteral("Error write data"));
            schreibfehlerVorher_ = platform::schreibfehlerZahl(); // told already
        }
    }
    timerNeu();
}

// The file is written once here under the new name, and saveproj writes it again, through the
// queue when busy, and sets up the map.
bool TProjektForm::saveprojUnter(const QString& pfad)
{
    // The project takes the new name only once its file is there: a name
    // that could not be written would fail every later save and stay in the
    // settings for the next start.
    if (pfad.isEmpty() || !platform::schreibeSicher(pfad, projekttext(pfad)))
        return false;
    const QFileInfo fi(pfad);
    Einst.Projekt = fi.absoluteFilePath();
    platform::ordner().Projektordner = platform::mitSchraegstrich(fi.absolutePath());
    saveproj();
    return true;
}

// Deletes only .DAT and .TXT files of the data folder, skipping Bildrahmen1.dat and symbolic
// links, and only when loeschenErlaubt agrees. The list and Updatecount are cleared in any case.
void TProjektForm::datdel()
{
    const QString d = platform::ordner().Datenordner;
    const QDir dir(d);
    if (platform::loeschenErlaubt(d)) {
        const QFileInfoList alle = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& fi : alle) {
            if (fi.fileName() == QLatin1String("Bildrahmen1.dat") || fi.isSymLink())
                continue;
            const QString ext = platform::endungGross(fi.fileName());
            if (ext == ".DAT" || ext == ".TXT")
                QFile::remove(fi.absoluteFilePath());
        }
    }
    ListBox->clear();
    Einst.Updatecount = 0;
}

void TProjektForm::alldel()
{
    platform::loescheMitMaske(platform::ordner().Datenordner, "*");
    ListBox->clear();
}

void TProjektForm::aktualisieren()
{
    if (spaeter(Auftragsart::Aktualisieren))
        return;
    Sperre s(*this);
    aktualisierenJetzt();
}

// When the project cannot be read, the working files and the list stay as they are, but the marker
// is still removed. The window is hidden after every refresh.
void TProjektForm::aktualisierenJetzt()
{
    UpdateTimer->stop();
    QStringList zeilen;
    if (project::leseProjektzeilen(Einst.Projekt, zeilen)) {
        setzeImportMarke();
        datdel();
        for (const QString& z : zeilen)
            adddatenJetzt(z);
    }
    loescheImportMarke();
    // A refresh keeps the layer tree and its switches, unless it brought a
    // kind of data the tree has no row for (a picture that got its first
    // world file from the world-file editor, a first photo) or took the last
    // of a kind away: then the tree is built again, so that what was
    // imported is drawn and listed.
    if (project::datenartenGeaendert())
        Dienste.filterload(QString());
    karteNeuzeichnen();
    hide();
    timerNeu();
}

bool TProjektForm::importUnterbrochen()
{
    return QFileInfo::exists(importMarke());
}

// Adds up the modification times of the listed files, with keyed items reduced to their path. A
// missing file adds 0, so deleting one also changes the sum.
double TProjektForm::getdateizeit() const
{
    double summe = 0;
    for (int i = 0; i < ListBox->count(); ++i) {
        const QFileInfo fi(pfadDesEintrags(ListBox->item(i)->text()));
        if (fi.isFile())
            summe += platform::fromQDateTime(fi.lastModified().toLocalTime());
    }
    return summe;
}

// Skips a busy tick without restarting, because the running operation calls timerNeu when it ends.
// Otherwise it refreshes on a changed sum or a surviving marker and restarts with the full
// interval.
void TProjektForm::UpdateTimerTimer()
{
    if (beschaeftigt())
        return; // the running operation restarts the timer when it ends
    UpdateTimer->stop();
    const double s = getdateizeit();
    if (s != Einst.Updatecount || importUnterbrochen())
        aktualisieren();
    UpdateTimer->setInterval(Aktualisierungsintervall);
    UpdateTimer->start();
}

// Runs only while no working file exists for picture frame 1, and then imports Welt.jpg from the
// program's "Default" folder. A missing folder does nothing.
void TProjektForm::loaddefault()
{
    if (QFileInfo::exists(project::arbeitsdatei(project::bildrahmenDat(1))))
        return;
    const QString ordner = platform::findeProgrammdatei("Default");
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return;
    project::importiereDatei(project::Quellart::Bildordner, ordner + "/Welt.jpg");
}

// --- The window -------------------------------------------------------------

void TProjektForm::setentfernen()
{
    EntfernenBitBtn->setEnabled(!ListBox->selectedItems().isEmpty());
}

// Adds to the current selection. Keyed items end with their path, so "Gpx1=/p/a.gpx" is matched by
// ".GPX" as well.
void TProjektForm::waehleEndung(const QString& endung)
{
    for (int i = 0; i < ListBox->count(); ++i)
        if (platform::endungGross(ListBox->item(i)->text()) == endung)
            ListBox->item(i)->setSelected(true);
    setentfernen();
}

void TProjektForm::EntfernenBitBtnClick()
{
    // Centred horizontally in the window and vertically within the list.
    Panel->move((width() - Panel->width()) / 2, (ListBox->height() - Panel->height()) / 2);
    Panel->raise();
    Panel->show();
    JaBitBtn->setFocus();
}

// Rebuilds the list without the selected items and saves it before loaddaten, since loaddaten
// reads the project file and imports everything again. A visible modal dialog closes through
// accept, so its caller sees it as accepted.
void TProjektForm::JaBitBtnClick()
{
    UpdateTimer->stop();
    QStringList bleiben;
    for (int i = 0; i < ListBox->count(); ++i)
        if (!ListBox->item(i)->isSelected())
            bleiben << ListBox->item(i)->text();
    ListBox->clear();
    ListBox->addItems(bleiben);
    saveproj();
    loaddaten();
    karteNeuzeichnen();
    Panel->hide();
    if (isModal() && isVisible())
        accept();
    else
        hide();
}

void TProjektForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ListBox->clearSelection();
    // Clears the current row without selecting anything, so no item looks chosen after the window
    // opens.
    ListBox->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    EntfernenBitBtn->setEnabled(false);
}

void TProjektForm::hideEvent(QHideEvent* e)
{
    Panel->hide();
    QDialog::hideEvent(e);
}

void TProjektForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(2300);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Only a press on the panel itself, or in the list while the panel shows, closes it. The event is
// always passed on, so a click in the list still selects.
bool TProjektForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (o == Panel || o == ListBox->viewport()))
        if (o == Panel || Panel->isVisible())
            Panel->hide();
    return QDialog::eventFilter(o, e);
}

// Sorts the dropped names. Data extensions are added directly; a picture only when hatposition
// accepts it, bare when it is the only name and with the key "Image=" among several. An HGT ZIP is
// added when its name matches. A .TXT file is handled by its first line. A project file found
// among the names is opened; otherwise the grown list is saved.
void TProjektForm::adddateien()
{
    const bool warAn = UpdateTimer->isActive();
    UpdateTimer->stop();
    QString projektdatei;
    const int anzahl = DateiListBox->count();
    QStringList namen;
    for (int i = 0; i < anzahl; ++i)
        namen << DateiListBox->item(i)->text();
    static const QStringList daten{".OSM", ".GPX", ".KML",  ".HGT", ".AVI", ".WMV",
                                   ".MPG", ".MPEG", ".MP4", ".MOV", ".MTS", ".000"};
    for (const QString& name : namen) {
        const QString ext = platform::endungGross(name);
        if (daten.contains(ext)) {
            adddaten(name);
        } else if (ext == ".BMP" || ext == ".PNG" || ext == ".JPG" || ext == ".JPEG") {
            if (hatposition(name))
                adddaten(anzahl < 2 ? name : QStringLiteral("Image=") + name);
        } else if (ext == ".ZIP") {
            if (QFileInfo(name).fileName().toUpper().indexOf(".HGT.ZIP") == 7)
                adddaten(name);
        } else if (ext == ".TXT") {
            QByteArray z;
            if (!project::ersteTextzeile(name, z))
                continue;
            // The last project file among the names wins. It is opened after the loop, so the
            // other names are added first.
            if (z.startsWith("Ordner=") || z.startsWith("Projekt="))
                projektdatei = name;
            else if (z.startsWith("2000="))
                Dienste.loadhilfetext(name);
            else if (z.size() >= 21 && z[2] == '.' && z[5] == '.' && z[13] == ':' && z[16] == ':' && z[20] == '>')
                adddaten(QStringLiteral("Gpx1=") + name);
        }
    }
    if (!projektdatei.isEmpty()) {
        const QFileInfo fi(projektdatei);
        Einst.Projekt = fi.absoluteFilePath();
        platform::ordner().Projektordner = platform::mitSchraegstrich(fi.absolutePath());
        loaddaten();
        karteEinrichten();
        Dienste.filterload(QString());
        karteNeuzeichnen();
    } else {
        saveproj();
    }
    Einst.Updatecount = getdateizeit();
    UpdateTimer->setInterval(Aktualisierungsintervall);
    // When an operation is still running, the timer is left off, because that operation restarts
    // it.
    if (warAn && !beschaeftigt())
        UpdateTimer->start();
}
