// The six settings boxes of the main window: navigation source, own ship,
// line width, weather, units and projection. Each is filled from its
// variables when opened and writes them back on "&OK"; "&Abbr." only hides.
#include "platform/hinweis.h"
#include "app/einstellboxen.h"
#include "platform/maskenfeld.h"

#include <algorithm>
#include <vector>

#include "app/pelagorform.h"
#include "coords/einheiten.h"
#include "coords/wertetexte.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "platform/tastatur.h"
#include "platform/zahlen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <type_traits>
#include <variant>

namespace app {

// Each button's id is its item index, so checkedId gives the chosen item.
RadioGruppe::RadioGruppe(const QString& titel, const QStringList& items, int spalten, QWidget* parent)
    : QGroupBox(titel, parent), gruppe_(new QButtonGroup(this))
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(0);
    // Items run down the columns: 6 items in 2 columns give 3 rows, with item i at row i % 3,
    // column i / 3.
    const int zeilen = (int(items.size()) + spalten - 1) / std::max(1, spalten);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        gruppe_->addButton(b, i);
        g->addWidget(b, i % zeilen, i / zeilen);
    }
    // The stretch row under the buttons keeps them at the top.
    g->setRowStretch(zeilen, 1);
    // A group with items always starts with the first chosen.
    if (!items.isEmpty())
        gruppe_->button(0)->setChecked(true);
    // idClicked comes from user clicks only, so setItemIndex does not emit geklickt.
    connect(gruppe_, &QButtonGroup::idClicked, this, &RadioGruppe::geklickt);
}

// -1 when nothing is chosen.
int RadioGruppe::itemIndex() const { return gruppe_->checkedId(); }

void RadioGruppe::setItemIndex(int i)
{
    // An index with no button clears the choice. An exclusive group does not let its chosen button
    // be unchecked, so exclusivity is switched off for that one step. Example: setItemIndex(-1)
    // leaves itemIndex at -1.
    if (QAbstractButton* b = gruppe_->button(i)) {
        b->setChecked(true);
    } else if (QAbstractButton* an = gruppe_->checkedButton()) {
        gruppe_->setExclusive(false);
        an->setChecked(false);
        gruppe_->setExclusive(true);
    }
}

int RadioGruppe::anzahl() const { return int(gruppe_->buttons().size()); }

// The focus goes to the chosen button, otherwise to the first.
void RadioGruppe::fokus()
{
    QAbstractButton* b = gruppe_->checkedButton();
    if (!b)
        b = gruppe_->button(0);
    if (b)
        b->setFocus();
}

MaskEdit::MaskEdit(const QString& maske, const QString& text, QWidget* parent) : QLineEdit(parent)
{
    // The input mask characters that stand for a typed position.
    static const QString platz = QStringLiteral("AaNnXx90DdHhBb#");
    // platzhalter_ gets one entry per shown character, true where input goes. A backslash makes
    // the next character a literal, and <, > and ! change case without taking a place. Example:
    // "09 k\n" gives true, true, false, false, false.
    for (int i = 0; i < maske.size(); ++i) {
        const QChar c = maske.at(i);
        if (c == u'\\') {
            ++i;
            platzhalter_.push_back(false);
        } else if (c == u'<' || c == u'>' || c == u'!') {
            continue;
        } else {
            platzhalter_.push_back(platz.contains(c));
        }
    }
    // Empty positions show '_'.
    setInputMask(maske + QStringLiteral(";_"));
    setzeText(text);
}

void MaskEdit::setzeText(const QString& text)
{
    QString t = text;
    // Callers write empty positions as spaces; they become '_' so they stay empty. Example: mask
    // "009.9 m" with " 40.0 m" becomes "_40.0 m".
    for (int i = 0; i < t.size() && i < int(platzhalter_.size()); ++i)
        if (platzhalter_[i] && t.at(i) == u' ')
            t[i] = u'_';
    setText(t);
    setCursorPosition(0);
}

QString MaskEdit::maskentext() const
{
    QString t = displayText();
    // Turns the blanks back into spaces, the form leseGanzzahl and leseZahlGanz skip.
    t.replace(u'_', u' ');
    return t;
}

QString MaskEdit::spalten(int von, int bis) const
{
    // Columns are 1-based and inclusive: spalten(3, 6) takes four characters starting at the
    // third.
    return maskentext().mid(von - 1, bis - von + 1);
}

void MaskEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter is swallowed and reported as eingabe, so it never reaches QLineEdit or a default
    // button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit eingabe();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void MaskEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    platform::cursorAmAnfangBeiTastenfokus(*this, e->reason());
}

// Reads optional leading spaces, an optional sign and digits. It succeeds only with at least one
// digit and nothing after the digits. gelesen is set even on failure: "12a" gives 12 and false, "
// -5" gives -5 and true, "" or " +" give 0 and false.
bool leseGanzzahl(const QString& text, long long& gelesen, bool* ganz)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negativ = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negativ = text.at(i) == u'-';
        ++i;
    }
    const int start = i;
    long long v = 0;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
        // Saturates at 10^12, so long digit strings cannot overflow.
        v = std::min<long long>(v * 10 + (text.at(i).unicode() - u'0'), 1000000000000LL);
        ++i;
    }
    gelesen = negativ ? -v : v;
    const bool ok = i > start && i == n;
    if (ganz)
        *ganz = ok;
    return ok;
}

// Leading spaces are skipped, and empty text fails. wert changes only when platform::val reports
// code 0 and a finite value.
bool leseZahlGanz(const QString& text, double& wert)
{
    QString t = text;
    while (t.startsWith(u' '))
        t.remove(0, 1);
    if (t.isEmpty())
        return false;
    int code = 0;
    const double v = platform::val(t, &code);
    if (code != 0 || !std::isfinite(v))
        return false;
    wert = v;
    return true;
}

} // namespace app

namespace {

// Escape presses the box's cancel button.
void abbrechenMitEscape(QGroupBox* b, QPushButton* abbr)
{
    // One Escape shortcut per box, active only while the focus is inside that box.
    auto* s = new QShortcut(QKeySequence(Qt::Key_Escape), b);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, abbr, &QPushButton::click);
}

// The member a control of a settings box goes to; its type decides the kind
// of control. None: a label (a label with an Alt letter leads to the next
// control). A box starts the controls that follow.
template <class T>
using Glied = T* TPelagorForm::*;
using Ziel = std::variant<std::monostate, Glied<QGroupBox>, Glied<app::RadioGruppe>, Glied<app::MaskEdit>,
                          Glied<QComboBox>, Glied<QLineEdit>, Glied<QPushButton>, Glied<QCheckBox>,
                          Glied<QRadioButton>>;

// Bit flags, combined in Boxzeile::eigenschaften.
enum Eigenschaft : unsigned {
    Aus = 1,        // disabled
    NurLesen = 2,   // read-only
    Grau = 4,       // grey text
    Klickfokus = 8, // takes the focus by a click only
    Gewaehlt = 16,  // a radio button chosen
    Reihe = 32,     // a button of the row of buttons in its cell of the grid
    Escape = 64,    // the button Escape presses
};

// One control of the settings boxes, in the order made (the order of Tab).
struct Boxzeile {
    // The variant's alternative chooses the mache overload and so the kind of control.
    Ziel ziel = {};
    const char* name = "";    // object name
    const char* text = "";    // caption, title or starting text, UTF-8
    const char* hinweis = ""; // hint, UTF-8
    int zeile = 0, spalte = 0, zeilen = 1, spalten = 1; // place in the box's grid
    const char* maske = "";   // a masked edit's mask; a radio group's items, '|' between
    int radiospalten = 1;
    int breite = 0; // minimum width
    unsigned eigenschaften = 0;
};

// Order matters. A group box row opens a box, and the rows after it go into that box. A label with
// an Alt letter becomes the buddy label of the next control. Consecutive Reihe rows of a box share
// one button row at the first one's cell. Escape marks the cancel button. Creation order is also
// the Tab order.
const Boxzeile kEinstellboxen[] = {
    // --- Navigation ---
    {.ziel = &TPelagorForm::NavGroupBox, .name = "NavGroupBox", .text = "Navigation",
     .hinweis = "Einstellung Navigationsgerät"},
    {.ziel = &TPelagorForm::ComRadioGroup, .name = "ComRadioGroup", .text = "Schnittstelle",
     .hinweis = "Serielle Schnittstelle oder Datei", .zeile = 0, .spalte = 0, .zeilen = 4,
     .maske = "Aus|Com xx|UDP|Datei|Simulator"},
    {.name = "ComPortLabel", .text = "Com-Port:", .zeile = 0, .spalte = 1},
    {.ziel = &TPelagorForm::ComComboBox, .name = "ComComboBox", .zeile = 0, .spalte = 2},
    {.ziel = &TPelagorForm::BaudRadioGroup, .name = "BaudRadioGroup", .text = "Baud", .zeile = 1, .spalte = 1,
     .spalten = 2, .maske = "4800|9600|19200|38400|57600|115200", .radiospalten = 2, .eigenschaften = Aus},
    {.name = "UdpLabel", .text = "Port:", .zeile = 2, .spalte = 1},
    {.ziel = &TPelagorForm::UdpMaskEdit, .name = "UdpMaskEdit", .text = "10110", .hinweis = "UDP-port NMEA",
     .zeile = 2, .spalte = 2, .maske = "99999"},
    {.name = "NavDateiLabel", .text = "Na&v.Datei", .zeile = 3, .spalte = 1},
    {.ziel = &TPelagorForm::NavDateiEdit, .name = "NavDateiEdit",
     .hinweis = "Datei mit Navigationsdaten (NMEA-String)", .zeile = 3, .spalte = 2,
     .eigenschaften = NurLesen | Aus},
    {.ziel = &TPelagorForm::NavDateiButton, .name = "NavDateiButton", .text = "&Datei", .zeile = 3, .spalte = 3,
     .eigenschaften = Aus},
    {.name = "MagvarLabel", .text = "Missw.", .zeile = 4, .spalte = 0},
    {.ziel = &TPelagorForm::MagvarEdit, .name = "MagvarEdit", .hinweis = "Missweisung (aus GPS-Daten)", .zeile = 4,
     .spalte = 1, .eigenschaften = NurLesen | Grau},
    {.ziel = &TPelagorForm::NavStringEdit, .name = "NavStringEdit",
     .hinweis = "Empfangene Navigationsdaten (NMEA-String)", .zeile = 5, .spalte = 0, .spalten = 4, .breite = 300,
     .eigenschaften = NurLesen | Grau | Klickfokus},
    {.ziel = &TPelagorForm::NavAbbrButton, .name = "NavAbbrButton", .text = "&Abbr.",
     .hinweis = "Einstellung Abbrechen", .zeile = 6, .spalte = 0, .spalten = 4, .eigenschaften = Reihe | Escape},
    {.ziel = &TPelagorForm::NavUebernButton, .name = "NavUebernButton", .text = "&Übern.",
     .hinweis = "Einstellung Übernehmen", .zeile = 6, .spalte = 0, .spalten = 4, .eigenschaften = Reihe | Aus},
    {.ziel = &TPelagorForm::NavOKButton, .name = "NavOKButton", .text = "&OK", .hinweis = "Abschluß Einstellung",
     .zeile = 6, .spalte = 0, .spalten = 4, .eigenschaften = Reihe | Aus},

    // --- Ship (the masks: 9 a required, 0 an optional digit) ---
    {.ziel = &TPelagorForm::SchiffGroupBox, .name = "SchiffGroupBox", .text = "Schiff und Vorausmarke"},
    {.text = "&Länge:", .hinweis = "Länge des Schiffes in Meter", .zeile = 0, .spalte = 0},
    {.ziel = &TPelagorForm::SchiffLaengeMaskEdit, .name = "SchiffLaengeMaskEdit", .text = " 40.0 m",
     .hinweis = "Länge des Schiffes in Meter", .zeile = 0, .spalte = 1, .maske = "009.9 m"},
    {.text = "&Breite:", .hinweis = "Breite des Schiffes in Meter", .zeile = 1, .spalte = 0},
    {.ziel = &TPelagorForm::SchiffBreiteMaskEdit, .name = "SchiffBreiteMaskEdit", .text = "  10.0 m",
     .hinweis = "Breite des Schiffes in Meter", .zeile = 1, .spalte = 1, .maske = "  09.9 m"},
    {.text = "&Scamin.:", .hinweis = "Scale Minimum (minimaler Masstab zum Anzeigen)", .zeile = 2, .spalte = 0},
    {.ziel = &TPelagorForm::SchiffScminMaskEdit, .name = "SchiffScminMaskEdit", .text = " 10000",
     .hinweis = "Scale Minimum (minimaler Masstab zum Anzeigen)", .zeile = 2, .spalte = 1, .maske = "000009"},
    {.text = "&Pfeilges.:", .hinweis = "Geschwindigkeit zum Anzeigen des Pfeiles", .zeile = 3, .spalte = 0},
    {.ziel = &TPelagorForm::PfeilgesMaskEdit, .name = "PfeilgesMaskEdit", .text = "03 kn",
     .hinweis = "Geschwindigkeit zum Anzeigen des Pfeiles", .zeile = 3, .spalte = 1, .maske = "09 k\\n"},
    {.text = "&Vorausm.:", .hinweis = "Länge der Vorausmarke in Minuten", .zeile = 4, .spalte = 0},
    {.ziel = &TPelagorForm::VorausMaskEdit, .name = "VorausMaskEdit", .text = "01 min",
     .hinweis = "Länge der Vorausmarke in Minuten", .zeile = 4, .spalte = 1, .maske = "09 mi\\n"},
    {.ziel = &TPelagorForm::SchiffRadioGroup, .name = "SchiffRadioGroup", .text = "Linienstärke",
     .hinweis = "Stärke der Linien des Pfeiles", .zeile = 5, .spalte = 0, .spalten = 2, .maske = "dünn|dick",
     .radiospalten = 2},
    {.ziel = &TPelagorForm::TiefeCheckBox, .name = "TiefeCheckBox", .text = "Tiefe anzeigen",
     .hinweis = "Wassertiefe am vorgekoppelten Punkt (Pfeilspitze) anzeigen", .zeile = 6, .spalte = 0,
     .spalten = 2},
    {.ziel = &TPelagorForm::SchiffAbbrButton, .name = "SchiffAbbrButton", .text = "&Abbr.", .zeile = 7,
     .spalte = 0, .eigenschaften = Escape},
    {.ziel = &TPelagorForm::SchiffOKButton, .name = "SchiffOKButton", .text = "&OK", .zeile = 7, .spalte = 1},

    // --- Lines ---
    {.ziel = &TPelagorForm::LinienGroupBox, .name = "LinienGroupBox", .text = "Linienstärke",
     .hinweis = "Stärke der Linien der Routen und Tracks"},
    {.ziel = &TPelagorForm::LinienRadioGroup, .name = "LinienRadioGroup", .text = "Linien", .zeile = 0,
     .spalte = 0, .spalten = 2, .maske = "dünn|dick", .radiospalten = 2},
    {.ziel = &TPelagorForm::LinienAbbrButton, .name = "LinienAbbrButton", .text = "&Abbr.", .zeile = 1,
     .spalte = 0, .eigenschaften = Escape},
    {.ziel = &TPelagorForm::linienOKButton, .name = "linienOKButton", .text = "&OK", .zeile = 1, .spalte = 1},

    // --- Weather ---
    {.ziel = &TPelagorForm::WetterGroupBox, .name = "WetterGroupBox", .text = "Wetter"},
    {.name = "ZeitdiffLabel", .text = "&Zeitdifferenz:", .zeile = 0, .spalte = 0},
    {.ziel = &TPelagorForm::ZeitdiffEdit, .name = "ZeitdiffEdit", .text = "+1",
     .hinweis = "Unterschied zwischen localer und UTC Zeit (in DE im Winter +1, im Sommer +2)", .zeile = 0,
     .spalte = 1},
    {.name = "WetterLabel", .text = "&Wetterdatenordner:", .zeile = 1, .spalte = 0},
    {.ziel = &TPelagorForm::WetterordnerEdit, .name = "WetterordnerEdit",
     .hinweis = "Ordner mit den Wetterdaten, auch Netzlaufwerk", .zeile = 1, .spalte = 1, .breite = 260},
    {.ziel = &TPelagorForm::Dl1BitBtn, .name = "Dl1BitBtn", .text = "Download", .hinweis = "Wetterdaten Downloaden",
     .zeile = 2, .spalte = 0, .spalten = 2, .eigenschaften = Reihe},
    {.ziel = &TPelagorForm::Dl2BitBtn, .name = "Dl2BitBtn", .text = "Start DLM",
     .hinweis = "Downloadmanager dauerhaft starten", .zeile = 2, .spalte = 0, .spalten = 2, .eigenschaften = Reihe},
    {.ziel = &TPelagorForm::WetterAbbrButton, .name = "WetterAbbrButton", .text = "&Abbr.", .zeile = 2,
     .spalte = 0, .spalten = 2, .eigenschaften = Reihe},
    {.ziel = &TPelagorForm::WetterOKButton, .name = "WetterOKButton", .text = "&OK", .zeile = 2, .spalte = 0,
     .spalten = 2, .eigenschaften = Reihe},

    // --- Units ---
    {.ziel = &TPelagorForm::EinheitenGroupBox, .name = "EinheitenGroupBox", .text = "Einheiten",
     .hinweis = "Masseinheiten"},
    {.ziel = &TPelagorForm::EinheitenRadioGroup, .name = "EinheitenRadioGroup", .text = "Einheiten", .zeile = 0,
     .spalte = 0, .maske = "NM/kn|km/kmh"},
    {.ziel = &TPelagorForm::GMSUTMRadioGroup, .name = "GMSUTMRadioGroup", .text = "Position", .zeile = 0,
     .spalte = 1,
     .maske = "GG MM.mmm|GG MM SS|GG MM SS.s|GG.ggggg|UTM (1m)|UTMREF (1m)|UTMREF (10m)|UTMREF (100m)|UTMREF (1km)"},
    {.ziel = &TPelagorForm::EinheitenAbbrButton, .name = "EinheitenAbbrButton", .text = "&Abbr.", .zeile = 1,
     .spalte = 0, .eigenschaften = Escape},
    {.ziel = &TPelagorForm::EinheitenOKButton, .name = "EinheitenOKButton", .text = "&OK", .zeile = 1, .spalte = 1},

    // --- Projection ---
    {.ziel = &TPelagorForm::FixBreiteGroupBox, .name = "FixBreiteGroupBox", .text = "Projektion",
     .hinweis = "Feste Breite"},
    {.ziel = &TPelagorForm::MercatorRadioButton, .name = "MercatorRadioButton", .text = "Mercator",
     .hinweis = "Mercatorprojection", .zeile = 0, .spalte = 0, .eigenschaften = Gewaehlt},
    {.ziel = &TPelagorForm::KegelRadioButton, .name = "KegelRadioButton", .text = "Kegel",
     .hinweis = "Cone projection", .zeile = 1, .spalte = 0},
    {.ziel = &TPelagorForm::ZylinderRadioButton, .name = "ZylinderRadioButton", .text = "Zylinder",
     .hinweis = "Zylinderprojection", .zeile = 2, .spalte = 0},
    {.name = "FixBreiteLabel", .text = "Breite:", .zeile = 3, .spalte = 0},
    {.ziel = &TPelagorForm::FixBreiteMaskEdit, .name = "FixBreiteMaskEdit", .text = "60",
     .hinweis = "Feste Breite auf", .zeile = 3, .spalte = 1, .maske = "99 °"},
    {.ziel = &TPelagorForm::ProjektionAbbrButton, .name = "ProjektionAbbrButton", .text = "&Abbr.", .zeile = 4,
     .spalte = 0, .eigenschaften = Escape},
    {.ziel = &TPelagorForm::ProjektionOKButton, .name = "ProjektionOKButton", .text = "&OK", .zeile = 4,
     .spalte = 1},
};

// The control of a row, made into the box it belongs to (a box into the
// main window).
QWidget* mache(QGroupBox*& ziel, const Boxzeile& z, QWidget* eltern)
{
    // Boxes are children of the main window, hidden until opened, and fill their background so the
    // map does not show through.
    ziel = new QGroupBox(QString::fromUtf8(z.text), eltern);
    ziel->setAutoFillBackground(true);
    ziel->hide();
    return ziel;
}
QWidget* mache(app::RadioGruppe*& ziel, const Boxzeile& z, QWidget* eltern)
{
    // The radio items come from the mask field, split at '|'.
    return ziel = new app::RadioGruppe(QString::fromUtf8(z.text), QString::fromUtf8(z.maske).split(u'|'),
                                       z.radiospalten, eltern);
}
QWidget* mache(app::MaskEdit*& ziel, const Boxzeile& z, QWidget* eltern)
{
    // The text field holds the starting text, written with spaces for empty positions.
    return ziel = new app::MaskEdit(QString::fromUtf8(z.maske), QString::fromUtf8(z.text), eltern);
}
QWidget* mache(QComboBox*& ziel, const Boxzeile&, QWidget* eltern) { return ziel = new QComboBox(eltern); }
QWidget* mache(QLineEdit*& ziel, const Boxzeile& z, QWidget* eltern)
{
    return ziel = new QLineEdit(QString::fromUtf8(z.text), eltern);
}
QWidget* mache(QPushButton*& ziel, const Boxzeile& z, QWidget* eltern)
{
    return ziel = new QPushButton(QString::fromUtf8(z.text), eltern);
}
QWidget* mache(QCheckBox*& ziel, const Boxzeile& z, QWidget* eltern)
{
    return ziel = new QCheckBox(QString::fromUtf8(z.text), eltern);
}
QWidget* mache(QRadioButton*& ziel, const Boxzeile& z, QWidget* eltern)
{
    return ziel = new QRadioButton(QString::fromUtf8(z.text), eltern);
}

} // namespace

void TPelagorForm::erzeugeEinstellboxen()
{
    QGroupBox* box = nullptr;
    QGridLayout* gitter = nullptr;
    QHBoxLayout* reihe = nullptr; // the row of buttons being filled
    QLabel* etikett = nullptr;    // a label waiting for the control it leads to
    QPushButton* abbrechen = nullptr;
    // Closes the current box: wires Escape to its cancel button if one was marked, and ends its
    // button row. Runs before each new box and once after the loop.
    auto schliesse = [&] {
        if (box && abbrechen)
            abbrechenMitEscape(box, abbrechen);
        abbrechen = nullptr;
        reihe = nullptr;
    };
    for (const Boxzeile& z : kEinstellboxen) {
        const bool neueBox = std::holds_alternative<Glied<QGroupBox>>(z.ziel);
        // A box goes into the main window; any other control goes into the current box.
        QWidget* eltern = neueBox ? static_cast<QWidget*>(this) : box;
        // A row without a target becomes a label. Otherwise this->*glied is passed by reference,
        // so mache stores the new control in the form's member.
        QWidget* w = std::visit(
            [&](auto glied) -> QWidget* {
                if constexpr (std::is_same_v<decltype(glied), std::monostate>)
                    return new QLabel(QString::fromUtf8(z.text), eltern);
                else
                    return mache(this->*glied, z, eltern);
            },
            z.ziel);
        w->setObjectName(QString::fromLatin1(z.name));
        // A hint is set only when the row has one.
        if (*z.hinweis)
            platform::setzeHinweis(w, QString::fromUtf8(z.hinweis));
        if (neueBox) {
            schliesse();
            box = static_cast<QGroupBox*>(w);
            gitter = new QGridLayout(box);
            // The box itself takes none of the settings below.
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label with an Alt letter waits for the next control that is not a label; a label
            // without one ends any waiting. Example: "Na&v.Datei" becomes the buddy label of
            // NavDateiEdit.
            etikett = QKeySequence::mnemonic(l->text()).isEmpty() ? nullptr : l;
        } else if (etikett) {
            etikett->setBuddy(w);
            etikett = nullptr;
        }
        w->setEnabled(!(z.eigenschaften & Aus));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(z.eigenschaften & NurLesen);
        if (z.eigenschaften & Grau)
            w->setStyleSheet("color: gray");
        if (z.eigenschaften & Klickfokus)
            w->setFocusPolicy(Qt::ClickFocus);
        if (auto* r = qobject_cast<QRadioButton*>(w))
            r->setChecked(z.eigenschaften & Gewaehlt);
        if (z.breite > 0)
            w->setMinimumWidth(z.breite);
        if (z.eigenschaften & Escape)
            abbrechen = static_cast<QPushButton*>(w);
        if (!(z.eigenschaften & Reihe)) {
            gitter->addWidget(w, z.zeile, z.spalte, z.zeilen, z.spalten);
            continue;
        }
        // The first Reihe row of a box makes the button row at its own cell. Later Reihe rows of
        // the same box join it whatever cell they name, until schliesse ends it.
        if (!reihe) {
            reihe = new QHBoxLayout;
            gitter->addLayout(reihe, z.zeile, z.spalte, z.zeilen, z.spalten);
        }
        reihe->addWidget(w);
    }
    schliesse();
    verbindeEinstellboxen();
}

void TPelagorForm::verbindeEinstellboxen()
{
    // Navigation: the serial ports. The scan of the system for serial
    // devices takes some tens of milliseconds, at times far more: it runs
    // beside the start, and the names join the numbers when it is over (or
    // when the box opens).
    ComComboBox->addItem("-");
    // Item 0 is "-", and item i is port i, so the index equals the port number.
    for (int i = 1; i <= 99; ++i)
        ComComboBox->addItem(QString::number(i));
    // The scan runs on another thread; it queues comGeraeteEintragen on the form's thread before
    // returning the list. Whichever comes first, that call or the opening of the box, takes the
    // list with get(), which waits for the scan. The other finds the future no longer valid and
    // does nothing.
    comGeraete_ = std::async(std::launch::async, [this] {
        QStringList geraete = navigation::seriellePorts();
        QMetaObject::invokeMethod(this, [this] { comGeraeteEintragen(); }, Qt::QueuedConnection);
        return geraete;
    });
    MagvarEdit->installEventFilter(this);
    NavDateiEdit->installEventFilter(this);
    NavStringEdit->installEventFilter(this);
    connect(ComRadioGroup, &app::RadioGruppe::geklickt, this, [this] { ComRadioGroupClick(); });
    // activated reports user choices only.
    connect(ComComboBox, &QComboBox::activated, this, [this] { navAuswahlGeaendert(); });
    connect(BaudRadioGroup, &app::RadioGruppe::geklickt, this, [this] { navAuswahlGeaendert(); });
    // Enter in the UDP edit moves on to "&Übern.".
    connect(UdpMaskEdit, &app::MaskEdit::eingabe, this, [this] { NavUebernButton->setFocus(); });
    connect(NavDateiButton, &QPushButton::clicked, this, [this] { NavDateiButtonClick(); });
    connect(NavUebernButton, &QPushButton::clicked, this, [this] { NavUebernButtonClick(); });
    connect(NavOKButton, &QPushButton::clicked, this, [this] { NavOKButtonClick(); });
    // Cancel only hides: Einst is untouched.
    connect(NavAbbrButton, &QPushButton::clicked, NavGroupBox, &QWidget::hide);

    // Ship: Enter moves to the next edit, from the last to "&OK".
    app::MaskEdit* folge[] = {SchiffLaengeMaskEdit, SchiffBreiteMaskEdit, SchiffScminMaskEdit, PfeilgesMaskEdit,
                              VorausMaskEdit};
    // Enter walks the five edits in order, and the last hands the focus to "&OK".
    for (int i = 0; i < 5; ++i) {
        QWidget* weiter = i < 4 ? static_cast<QWidget*>(folge[i + 1]) : SchiffOKButton;
        connect(folge[i], &app::MaskEdit::eingabe, weiter, [weiter] { weiter->setFocus(); });
    }
    connect(SchiffOKButton, &QPushButton::clicked, this, [this] { SchiffOKButtonClick(); });
    connect(SchiffAbbrButton, &QPushButton::clicked, SchiffGroupBox, &QWidget::hide);

    connect(linienOKButton, &QPushButton::clicked, this, [this] { linienOKButtonClick(); });
    connect(LinienAbbrButton, &QPushButton::clicked, LinienGroupBox, &QWidget::hide);

    connect(Dl1BitBtn, &QPushButton::clicked, this, [this] { startdownloader(false); });
    connect(Dl2BitBtn, &QPushButton::clicked, this, [this] { Dl2BitBtnClick(); });
    connect(WetterOKButton, &QPushButton::clicked, this, [this] { WetterOKButtonClick(); });
    connect(WetterAbbrButton, &QPushButton::clicked, WetterGroupBox, &QWidget::hide);

    connect(EinheitenOKButton, &QPushButton::clicked, this, [this] { EinheitenOKButtonClick(); });
    connect(EinheitenAbbrButton, &QPushButton::clicked, EinheitenGroupBox, &QWidget::hide);

    // Projection: the fixed latitude counts for the cylinder only.
    QFont f(QStringLiteral("Liberation Mono"));
    f.setBold(true);
    FixBreiteMaskEdit->setFont(f);
    // The fixed latitude can be edited only while the cylinder is chosen.
    connect(MercatorRadioButton, &QRadioButton::clicked, this, [this] { FixBreiteMaskEdit->setEnabled(false); });
    connect(KegelRadioButton, &QRadioButton::clicked, this, [this] { FixBreiteMaskEdit->setEnabled(false); });
    connect(ZylinderRadioButton, &QRadioButton::clicked, this, [this] { FixBreiteMaskEdit->setEnabled(true); });
    connect(ProjektionOKButton, &QPushButton::clicked, this, [this] { ProjektionOKButtonClick(); });
    connect(ProjektionAbbrButton, &QPushButton::clicked, FixBreiteGroupBox, &QWidget::hide);

    // A replaceable hook for choosing the navigation file.
    navdateidialog = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), "Alle Dateien (*.*)", nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
}

void TPelagorForm::zeigeBox(QGroupBox* b)
{
    // The box's size is set first, because the placement below uses it.
    b->adjustSize();
    // Over the map, fully inside the client area.
    const QRect bereich = centralWidget() ? centralWidget()->geometry() : rect();
    // The first place is 20 pixels right of the layer tree when the tree is shown, clamped so the
    // box still fits across.
    const int links = std::clamp(
        bereich.left() + (FilterTreeView && FilterTreeView->isVisible() ? FilterTreeView->width() + 20 : 20), 0,
        std::max(0, width() - b->width()));
    int x = links;
    int y = bereich.top() + 10;
    // Boxes already open keep their place: the new one goes beside them
    // (the next row when the row is full), never on top of them.
    std::vector<QRect> offen;
    for (QGroupBox* o : {NavGroupBox, SchiffGroupBox, LinienGroupBox, WetterGroupBox, EinheitenGroupBox,
                         FixBreiteGroupBox})
        if (o && o != b && !o->isHidden())
            offen.push_back(o->geometry());
    // Each try moves right of the first open box the new one meets. If that passes the window's
    // right edge, the new box goes back to the left start, below that box. Example: an open box
    // spanning x 205 to 404 puts the next try at x 415. After 24 tries the last place is kept.
    for (int versuch = 0; versuch < 24; ++versuch) {
        const QRect hier(x, y, b->width(), b->height());
        auto im = std::find_if(offen.begin(), offen.end(), [&](const QRect& r) { return r.intersects(hier); });
        if (im == offen.end())
            break;
        x = im->right() + 10;
        if (x + b->width() > width()) {
            x = links;
            y = im->bottom() + 10;
        }
    }
    // The final place is clamped into the window, even where it then covers another box.
    x = std::max(0, std::min(x, width() - b->width()));
    y = std::max(0, std::min(y, height() - b->height()));
    b->move(x, y);
    b->show();
    b->raise();
}

// --- Navigation box ---------------------------------------------------------

namespace {
// Enabled controls by source: port, baud, UDP, file.
void navFreigabe(TPelagorForm* f, int item)
{
    // Item 1 (serial port) enables port and baud, 2 enables the UDP port, 3 the file; items 0 and
    // 4 enable none of them.
    f->ComComboBox->setEnabled(item == 1);
    f->BaudRadioGroup->setEnabled(item == 1);
    f->UdpMaskEdit->setEnabled(item == 2);
    f->NavDateiButton->setEnabled(item == 3);
    f->NavDateiEdit->setEnabled(item == 3);
}
} // namespace

void TPelagorForm::navAuswahlGeaendert()
{
    // Any change of choice makes "&Übern." and "&OK" usable.
    NavUebernButton->setEnabled(true);
    NavOKButton->setEnabled(true);
}

void TPelagorForm::ComRadioGroupClick()
{
    navFreigabe(this, ComRadioGroup->itemIndex());
    navAuswahlGeaendert();
}

void TPelagorForm::comGeraeteEintragen()
{
    // The future is empty once its list has been taken.
    if (!comGeraete_.valid())
        return;
    const QStringList geraete = comGeraete_.get();
    // Device i - 1 goes into item i, at most 99: with one device, item 1 reads "1  " followed by
    // its name.
    for (int i = 1; i <= 99 && i <= geraete.size(); ++i)
        ComComboBox->setItemText(i, QString::number(i) + "  " + geraete.at(i - 1));
}

void TPelagorForm::EditNavItemClick()
{
    comGeraeteEintragen();
    // Einst.Com 1..99 is a serial port, 101 UDP, 102 a file and 103 the simulator; any other value
    // shows "Aus" with port "-".
    const int com = Einst.Com;
    int item = 0, port = 0;
    if (com >= 1 && com <= 99) {
        item = 1;
        port = com;
    } else if (com == 101) {
        item = 2;
    } else if (com == 102) {
        item = 3;
    } else if (com == 103) {
        item = 4;
    }
    ComRadioGroup->setItemIndex(item);
    ComComboBox->setCurrentIndex(port);
    navFreigabe(this, item);
    const long long b = Einst.Baud;
    // The nearest baud button by range: 9600 gives 1; 100000 and above give 5.
    int bi = 5;
    if (b < 8000) bi = 0;
    else if (b < 16000) bi = 1;
    else if (b < 32000) bi = 2;
    else if (b < 64000) bi = 3;
    else if (b < 100000) bi = 4;
    BaudRadioGroup->setItemIndex(bi);
    // Five digits with leading zeros fill the mask "99999": 80 is shown as "00080".
    UdpMaskEdit->setzeText(QStringLiteral("%1").arg(Einst.Udpport, 5, 10, QChar(u'0')));
    NavDateiEdit->setText(Einst.Navdat);
    NavStringEdit->clear();
    MagvarEdit->clear();
    NavAbbrButton->setEnabled(true);
    // "&Übern." and "&OK" stay unusable until something is changed.
    NavUebernButton->setEnabled(false);
    NavOKButton->setEnabled(false);
    zeigeBox(NavGroupBox);
    NavAbbrButton->setFocus();
}

void TPelagorForm::NavDateiButtonClick()
{
    const QString datei = navdateidialog ? navdateidialog() : QString();
    // An empty path from the dialog keeps the current file.
    if (datei.isEmpty())
        return;
    NavDateiEdit->setText(datei);
    NavDateiEdit->setFocus();
}

void TPelagorForm::NavStringEditClick()
{
    NavStringEdit->clear();
    MagvarEdit->clear();
}

void TPelagorForm::NavUebernButtonClick()
{
    // Navigation is stopped before the source changes and started again with the new settings.
    Dienste.stopnavigation();
    switch (ComRadioGroup->itemIndex()) {
    // Port item 0 ("-") is stored as port 1.
    case 1: Einst.Com = std::max(1, ComComboBox->currentIndex()); break;
    case 2: Einst.Com = 101; break;
    case 3: Einst.Com = 102; break;
    case 4: Einst.Com = 103; break;
    default: Einst.Com = 0; break;
    }
    static const uint32_t baud[] = {4800, 9600, 19200, 38400, 57600, 115200};
    const int bi = BaudRadioGroup->itemIndex();
    // Without a chosen baud button, the baud rate is kept.
    if (bi >= 0 && bi < 6)
        Einst.Baud = baud[bi];
    Einst.Navdat = NavDateiEdit->text();
    // A port is taken only when the whole text is a number of 1..65535.
    long long port = 0;
    bool ganz = false;
    // Example: "00080" is taken as 80, while "00000" and a text with blanks between digits are not
    // taken.
    app::leseGanzzahl(UdpMaskEdit->text(), port, &ganz);
    if (ganz && port >= 1 && port <= 65535)
        Einst.Udpport = int32_t(port);
    // After applying, only "&OK" is left usable. Because "&Übern." is now disabled, "&OK" just
    // hides the box.
    NavAbbrButton->setEnabled(false);
    NavUebernButton->setEnabled(false);
    Dienste.startnavigation();
    NavOKButton->setEnabled(true);
    NavOKButton->setFocus();
}

void TPelagorForm::NavOKButtonClick()
{
    // "&OK" applies first only if changes are still pending.
    if (NavUebernButton->isEnabled())
        NavUebernButtonClick();
    NavGroupBox->hide();
}

// --- Ship box ---------------------------------------------------------------

void TPelagorForm::EditSchiffItemClick()
{
    // Widths match the masks: five columns for "009.9 m", six for "  09.9 m" with its two literal
    // spaces, and six digits for the Scamin edit.
    SchiffLaengeMaskEdit->setzeText(QString::fromLatin1(platform::strFixed(Einst.Shiplng, 5, 1)) + " m");
    SchiffBreiteMaskEdit->setzeText(QString::fromLatin1(platform::strFixed(Einst.Shipbrt, 6, 1)) + " m");
    SchiffScminMaskEdit->setzeText(QString::fromLatin1(platform::strInt(Einst.Shipscmin, 6)));
    PfeilgesMaskEdit->setzeText(QString::fromLatin1(formatzahl2(Einst.PfGeschw)) + " kn");
    VorausMaskEdit->setzeText(QString::fromLatin1(formatzahl2(Einst.Vorausmin)) + " min");
    // PfWidth 1 is thin and 2 thick; any other value leaves neither chosen.
    SchiffRadioGroup->setItemIndex(Einst.PfWidth - 1);
    TiefeCheckBox->setChecked(Einst.Tiefecheck != 0);
    zeigeBox(SchiffGroupBox);
    SchiffLaengeMaskEdit->setFocus();
}

void TPelagorForm::SchiffOKButtonClick()
{
    // An edit whose required digits are not all filled keeps the focus.
    for (app::MaskEdit* e : {SchiffLaengeMaskEdit, SchiffBreiteMaskEdit, SchiffScminMaskEdit, PfeilgesMaskEdit,
                             VorausMaskEdit}) {
        // hasAcceptableInput is false while a required '9' position is blank.
        if (!e->hasAcceptableInput()) {
            e->setFocus();
            return;
        }
    }
    double v = 0;
    // Only the number's columns are read: columns 1 to 5 of " 40.0 m" give " 40.0", and the
    // leading space is skipped.
    if (app::leseZahlGanz(SchiffLaengeMaskEdit->spalten(1, 5), v))
        Einst.Shiplng = v;
    // Columns 3 to 6 skip the mask's two literal spaces.
    if (app::leseZahlGanz(SchiffBreiteMaskEdit->spalten(3, 6), v))
        Einst.Shipbrt = v;
    long long n = 0;
    bool ganz = false;
    app::leseGanzzahl(SchiffScminMaskEdit->spalten(1, 6), n, &ganz);
    if (ganz)
        Einst.Shipscmin = int32_t(n);
    // The first two columns hold the number; a blank optional first digit reads as a space and is
    // skipped, so " 3" gives 3.
    app::leseGanzzahl(PfeilgesMaskEdit->spalten(1, 2), n, &ganz);
    if (ganz)
        Einst.PfGeschw = int32_t(n);
    app::leseGanzzahl(VorausMaskEdit->spalten(1, 2), n, &ganz);
    if (ganz)
        Einst.Vorausmin = int32_t(n);
    Einst.PfWidth = SchiffRadioGroup->itemIndex() + 1;
    // Floors: the length is at least 2 m, the breadth at least 1 m, the arrow speed at least 1 and
    // the line width at least 1, which also covers no chosen button (-1 + 1).
    Einst.Shiplng = std::max(2.0, Einst.Shiplng);
    Einst.Shipbrt = std::max(1.0, Einst.Shipbrt);
    Einst.PfGeschw = std::max(1, Einst.PfGeschw);
    Einst.PfWidth = std::max(1, Einst.PfWidth);
    Einst.Tiefecheck = TiefeCheckBox->isChecked() ? 1 : 0;
    if (TiefePanel)
        TiefePanel->hide();
    SchiffGroupBox->hide();
    redraw();
}

// --- Line box ---------------------------------------------------------------

void TPelagorForm::EditLinienItemClick()
{
    // Linienweite 1 chooses the first button; a value outside the group leaves none chosen.
    LinienRadioGroup->setItemIndex(Einst.Linienweite - 1);
    zeigeBox(LinienGroupBox);
    // The focus in the box, where Escape reaches its "&Abbr.".
    LinienRadioGroup->fokus();
}

void TPelagorForm::linienOKButtonClick()
{
    // No chosen button gives 1.
    Einst.Linienweite = std::max(1, LinienRadioGroup->itemIndex() + 1);
    LinienGroupBox->hide();
    redraw();
}

// --- Weather box ------------------------------------------------------------

void TPelagorForm::WetterItemClick()
{
    ZeitdiffEdit->setText(QString::number(Einst.Zeitdifferenz));
    WetterordnerEdit->setText(platform::ordner().Wetterordner);
    zeigeBox(WetterGroupBox);
    platform::fokusMitAuswahl(ZeitdiffEdit); // a typed value replaces the shown one
}

void TPelagorForm::WetterOKButtonClick()
{
    long long n = 0;
    bool ganz = false;
    // On a failed read the edit is rewritten with the digits read so far, and the box stays open.
    // Example: "+2x" becomes "2", and a second "&OK" takes it.
    app::leseGanzzahl(ZeitdiffEdit->text(), n, &ganz);
    ZeitdiffEdit->setText(QString::number(n));
    const QString ordner = WetterordnerEdit->text();
    // The folder is stored even when the hour value fails; a non-empty one goes through
    // platform::mitSchraegstrich.
    platform::ordner().Wetterordner = ordner.isEmpty() ? ordner : platform::mitSchraegstrich(ordner);
    if (ganz) {
        // Hours between local time and UTC, held within a day.
        Einst.Zeitdifferenz = int32_t(std::clamp<long long>(n, -24, 24));
        WetterGroupBox->hide();
    }
    // The map is set up again and the layer tree reloaded whether or not the hour value was taken.
    if (KartenForm)
        KartenForm->initprojekt();
    Dienste.filterload(QString());
}

void TPelagorForm::Dl2BitBtnClick()
{
    // A second downloader is not started while one runs.
    if (!app::downloaderLaeuft())
        startdownloader(true);
}

// --- Units box --------------------------------------------------------------

void TPelagorForm::EinheitenItemClick()
{
    EinheitenRadioGroup->setItemIndex(Einheiten);
    GMSUTMRadioGroup->setItemIndex(Einst.GMSUTM);
    zeigeBox(EinheitenGroupBox);
    EinheitenRadioGroup->fokus();
}

void TPelagorForm::EinheitenOKButtonClick()
{
    // No chosen button is stored as 0.
    Einheiten = std::max(0, EinheitenRadioGroup->itemIndex());
    Einst.GMSUTM = std::max(0, GMSUTMRadioGroup->itemIndex());
    EinheitenGroupBox->hide();
    redraw();
}

// --- Projection box ---------------------------------------------------------

void TPelagorForm::ProjektionItemClick()
{
    // Projektion 0 is Mercator, 1 cone, 2 cylinder; another value checks none, and the focus then
    // goes to Mercator.
    MercatorRadioButton->setChecked(Karte.Projektion == 0);
    KegelRadioButton->setChecked(Karte.Projektion == 1);
    ZylinderRadioButton->setChecked(Karte.Projektion == 2);
    FixBreiteMaskEdit->setEnabled(Karte.Projektion == 2);
    zeigeBox(FixBreiteGroupBox);
    QRadioButton* gewaehlt = Karte.Projektion == 1   ? KegelRadioButton
                             : Karte.Projektion == 2 ? ZylinderRadioButton
                                                     : MercatorRadioButton;
    gewaehlt->setFocus();
}

void TPelagorForm::ProjektionOKButtonClick()
{
    // If no projection button is checked, Mercator (0) is stored.
    Karte.Projektion = KegelRadioButton->isChecked() ? 1 : ZylinderRadioButton->isChecked() ? 2 : 0;
    // Only the two digit columns of "99 °" are read, up to the first non-digit: "60" gives 60, and
    // "6 " gives 6.
    const QString t = FixBreiteMaskEdit->maskentext().left(2);
    int grad = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            break;
        grad = grad * 10 + (c.unicode() - u'0');
    }
    // Capped at 80 degrees, then stored in radians: 60 gives about 1.0472.
    grad = std::min(grad, 80);
    Karte.FesteBreite = grad * M_PI / 180.0;
    FixBreiteGroupBox->hide();
    redraw();
}
