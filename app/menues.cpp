// The main window's menus, tool bar and status bar, and the commands they run.
#include "app/pelagorform.h"
#include "platform/meldungsbox.h"
#include "platform/standardsymbol.h"
#include "platform/hinweis.h"

#include "app/aboutbox.h"
#include "app/drucken.h"
#include "app/hilfeform.h"
#include "app/hqform.h"
#include "app/legendeform.h"
#include "app/positionkopie.h"
#include "app/versionform.h"
#include "coords/geostring.h"
#include "editors/bildform.h"
#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "editors/suchform.h"
#include "editors/zentrform.h"
#include "mapview/ansicht.h"
#include "mapview/ansichtsteuerung.h"
#include "mapview/dienste.h"
#include "mapview/meldungen.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/schiffzustand.h"
#include "navigation/gpxspur.h"
#include "navigation/kursform.h"
#include "navigation/navanzeige.h"
#include "osm/osmaform.h"
#include "osm/osmform.h"
#include "platform/cp1252.h"
#include "platform/ordner.h"
#include "project/projektform.h"
#include "weather/tidekalform.h"

#ifdef PELAGOR_DRUCKEN
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#endif
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QFrame>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A command's Alt shortcut acts before a menu title's mnemonic of the same
// letter ("A&ktualisieren" on Alt+A beside "&Ansicht"), as on the platform the
// menus come from; Qt would find both and run neither. The key press is
// claimed for the main window's command before the shortcut map sees it.
class AltKuerzelVorrang : public QObject {
public:
    explicit AltKuerzelVorrang(QMainWindow* fenster) : QObject(fenster), fenster_(fenster) {}

protected:
    // This only handles ShortcutOverride and KeyPress carrying Alt from widgets of the main
    // window. Accepting ShortcutOverride stops Qt from resolving the key through its shortcut map
    // and sends it on as a KeyPress. The KeyPress then triggers the matching action.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != fenster_)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::AltModifier))
            return false;
        const QKeySequence taste(k->keyCombination());
        // The search is recursive, so every command action parented to the window counts, whether
        // it sits in a menu or is hidden. E.g. Alt+A finds "FileAktuItem" and runs it instead of
        // opening "&Ansicht".
        for (QAction* a : fenster_->findChildren<QAction*>()) {
            // Only an action whose own shortcut starts with Alt qualifies; a plain F2 or Ctrl+S
            // action never matches here.
            if (a->shortcut() != taste || !(a->shortcut()[0].keyboardModifiers() & Qt::AltModifier))
                continue;
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            // A disabled action still swallows the key, so the menu mnemonic of the same letter
            // does not open either.
            if (a->isEnabled())
                a->trigger();
            return true;
        }
        // Without a matching command, the key goes on to Qt, so e.g. Alt+D still opens "&Datei".
        return false;
    }

private:
    QMainWindow* fenster_;
};


QString u8(const char* s) { return QString::fromUtf8(s); }

// A tool button's caption without its Alt letter when a menu title of the
// menu bar has the same one ("&Drucken" beside "&Datei"): the menu opens on
// Alt+D; Qt would find both and only move the focus to the button.
QString menuekuerzelFrei(const QString& text, const QMenuBar* leiste)
{
    // mnemonic() gives Alt plus the letter after the '&', or an empty sequence when the text has
    // none.
    const QKeySequence eigen = QKeySequence::mnemonic(text);
    if (eigen.isEmpty())
        return text;
    // Only the menu bar's top-level titles are compared, so the menus must be built before any
    // tool button is. E.g. "&Drucken" clashes with "&Datei" and becomes "Drucken", while
    // "&Projekt" keeps Alt+P.
    for (const QAction* a : leiste->actions())
        if (QKeySequence::mnemonic(a->text()) == eigen)
            return QString(text).remove(u'&');
    return text;
}

// The filters of the file dialogs as the platform's dialog writes them.
const QStringList& filterProjekt()
{
    static const QStringList f{"Pelagore-Projekt (Pelagor*.txt)", "Alle Dateien (*)"};
    return f;
}
const QStringList& filterSprache()
{
    static const QStringList f{"Sprach-Textdateien (Sp*.txt)", "Alle Dateien (*)"};
    return f;
}
const QStringList& filterSpeichern()
{
    // The position of each filter plus one is the Dateiwahl filter number: 1 project, 2 bitmap, 3
    // and 4 GeoTIFF. speichername and FileSaveAsItemClick depend on this order.
    static const QStringList f{"Pelagor-Projekt (*.txt)", "Bitmap (*.bmp)", "Geotiff 8 Bit (*.tif)",
                               "Geotiff 24 Bit (*.tif)"};
    return f;
}
const QStringList& filterHinzufuegen()
{
    // The order matches cases 1 to 7 of FileAllItemClick; inserting a filter shifts every later
    // case.
    static const QStringList f{
        "Alle Dateien im Ordner (*.osm *.gpx *.jpg *.bmp *.txt *.hgt *.000)",
        "Eine Datei (*.osm *.gpx *.kml *.poi *.jpg *.bmp *.txt *.hgt *.hgt.zip *.000)",
        "OpenStreetMap-Dateien (*.osm)",
        "Punkt-Route-Track (*.gpx *.kml)",
        "Bild-Dateien (*.jpg *.bmp)",
        "Srtm-Daten (*.hgt.zip)",
        "Seekarten (*.000)",
    };
    return f;
}

// The map picture as shown.
QImage kartenbild()
{
    // The picture is empty when the map window or its "KartenImage" child does not exist, and
    // callers check for that.
    if (!KartenForm)
        return {};
    if (auto* w = KartenForm->findChild<QWidget*>(QStringLiteral("KartenImage")))
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {};
}

} // namespace

QAction* TPelagorForm::aktion(const char* objectName) const
{
    // The search is recursive over the window's children; the result is null when no action has
    // that name.
    return findChild<QAction*>(QString::fromLatin1(objectName));
}

void TPelagorForm::redraw()
{
    if (KartenForm)
        KartenForm->neuzeichnen();
}

namespace {

// One line of the menus, in the order shown: a menu (of the menu bar at
// level 0, a sub-menu of the menu above it otherwise), a command, a
// separator, or a command in no menu whose shortcut works all the same.
enum class Art { Menue, Befehl, Trenner, Verborgen };
// These are bit flags and combine with '|': Haken makes the action checkable, Gehakt checks it and
// Aus disables it. E.g. FarbTagItem's Haken | Gehakt = 6 gives a checked day command.
enum Zustand : unsigned { Frei = 0, Aus = 1, Haken = 2, Gehakt = 4 };
using Befehl = void (*)(TPelagorForm&);
// A row at level n needs a Menue row at level n - 1 somewhere above it, because erzeugeMenues adds
// it to the menu last opened there.
struct Menuezeile {
    int ebene; // 0: the menu bar; 1: in the menu above; 2: in its sub-menu
    Art art;
    const char* name;    // object name
    const char* text;    // caption, UTF-8
    const char* kurz;    // shortcut, empty for none
    const char* hinweis; // "short|long" hint, empty for none
    unsigned zustand;
    // When this is null, no handler is connected; the action and its shortcut exist but do nothing
    // when triggered.
    Befehl befehl;
};

// The table is walked top to bottom once, so its order is the order of menus and commands on
// screen.
constexpr Menuezeile kMenues[] = {
    // --- Datei ---
    {0, Art::Menue, "FileMenu", "&Datei", "", "Dateibefehle", Frei, nullptr},
    {1, Art::Menue, "FileOpenItem", "Ö&ffnen", "", "", Frei, nullptr},
    {2, Art::Befehl, "FileSeegebOpenItem", "&Projekt", "Ctrl+O", "", Frei,
     [](TPelagorForm& f) { f.FileSeegebOpenItemClick(); }},
    {2, Art::Befehl, "FileSpracheOpenItem", "&Sprache", "", "", Frei,
     [](TPelagorForm& f) { f.FileSpracheOpenItemClick(); }},
    {1, Art::Menue, "FileAddItem", "&Hinzufügen", "", "", Frei, nullptr},
    {2, Art::Befehl, "FileAllItem", "Alle Dateien", "", "", Frei, [](TPelagorForm& f) { f.FileAllItemClick(); }},
    {2, Art::Befehl, "FileOsmDownloadItem", "Osm Download", "", "", Frei,
     [](TPelagorForm&) {
         if (ProjektForm)
             ProjektForm->downloadosm();
     }},
    {1, Art::Befehl, "FileAktuItem", "A&ktualisieren", "Alt+A", "", Frei,
     [](TPelagorForm&) {
         if (ProjektForm)
             ProjektForm->aktualisieren();
     }},
    {1, Art::Befehl, "FileDelItem", "Anz./&Entfernen", "", "", Frei,
     [](TPelagorForm&) {
         // The project window runs modally here; the command returns when it closes.
         if (ProjektForm)
             ProjektForm->exec();
     }},
    {1, Art::Befehl, "FileNewItem", "&Neu", "", "", Frei, [](TPelagorForm& f) { f.FileNewItemClick(); }},
    {1, Art::Befehl, "FileSaveItem", "&Speichern", "Ctrl+S", "", Frei,
     [](TPelagorForm&) {
         // Ctrl+S opens the high-resolution export dialog rather than writing a file directly.
         if (HQForm)
             HQForm->show();
     }},
    {1, Art::Befehl, "FileSaveAsItem", "Speichern &unter...", "", "", Frei,
     [](TPelagorForm& f) { f.FileSaveAsItemClick(); }},
    {1, Art::Befehl, "FilePrintItem", "&Drucken", "Ctrl+P", "Drucken|Karte und Messungen drucken", Frei,
     [](TPelagorForm& f) { f.FilePrintItemClick(); }},
    {1, Art::Befehl, "FilePrinterSetupItem", "Drucker &einrichten", "", "", Frei,
     [](TPelagorForm& f) { f.FilePrinterSetupItemClick(); }},
    {1, Art::Trenner, "FileN1", "", "", "", Frei, nullptr},
    {1, Art::Befehl, "FileExitItem", "&Beenden", "Alt+X", "", Frei, [](TPelagorForm& f) { f.close(); }},

    // --- Bearbeiten ---
    {0, Art::Menue, "EditMenu", "&Bearbeiten", "", "Anweisungen zur Bearbeitung", Frei, nullptr},
    {1, Art::Befehl, "EditCopyItem", "&Kopieren", "Ctrl+C", "", Frei, [](TPelagorForm&) { Dienste.kopieren(); }},
    {1, Art::Befehl, "EditNavItem", "&Navigation", "", "", Frei, [](TPelagorForm& f) { f.EditNavItemClick(); }},
    // Each starts a new file in its editor.
    {1, Art::Befehl, "EditPunktItem", "POI", "Ctrl+G", "", Frei,
     [](TPelagorForm&) {
         if (PunkteForm)
             PunkteForm->punkteneu();
     }},
    {1, Art::Befehl, "EditRouteItem", "Route", "Ctrl+R", "", Frei,
     [](TPelagorForm&) {
         if (RouteeForm)
             RouteeForm->routeneu();
     }},
    {1, Art::Befehl, "EditSchiffItem", "Sc&hiff", "", "", Frei, [](TPelagorForm& f) { f.EditSchiffItemClick(); }},
    {1, Art::Befehl, "EditLinienItem", "&Linien", "", "", Frei, [](TPelagorForm& f) { f.EditLinienItemClick(); }},
    {1, Art::Befehl, "ProjektionItem", "Projektion", "", "", Frei, [](TPelagorForm& f) { f.ProjektionItemClick(); }},
    {1, Art::Befehl, "EinheitenItem", "&Einheiten", "", "", Frei, [](TPelagorForm& f) { f.EinheitenItemClick(); }},
    {1, Art::Befehl, "WetterItem", "Wetter", "Ctrl+W", "", Frei, [](TPelagorForm& f) { f.WetterItemClick(); }},
    {1, Art::Verborgen, "EditCopyPositionItem", "Position kopieren", "Alt+C", "", Frei,
     [](TPelagorForm& f) { f.EditCopyPositionItemClick(); }},
    {1, Art::Verborgen, "EditCopyGMSItem", "Position GMS", "Alt+S", "", Frei, nullptr},
    {1, Art::Verborgen, "EditCopyMitteItem", "Kartenmitte kopieren", "Alt+K", "", Frei, nullptr},
    {1, Art::Befehl, "EditMOBItem", "Mann über Bord", "Alt+M", "", Aus, [](TPelagorForm& f) { f.EditMOBItemClick(); }},

    // --- Ansicht ---
    {0, Art::Menue, "ViewMenu", "&Ansicht", "", "Ansichtseinstellungen", Frei, nullptr},
    {1, Art::Befehl, "ViewZoomInItem", "Zoom &In", "F2", "", Frei, [](TPelagorForm&) { mapview::ansicht::zoomplus(); }},
    {1, Art::Befehl, "ViewZoomOutItem", "Zoom &Out", "F3", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::zoomminus(); }},
    {1, Art::Menue, "ViewMasstabItem", "Maßs&tab", "", "", Frei, nullptr},
    {2, Art::Befehl, "ViewMasstab02Item", "1: 100 000 000", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmasstab(2); }},
    {2, Art::Befehl, "ViewMasstab08Item", "1: 10 000 000", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmasstab(8); }},
    {2, Art::Befehl, "ViewMasstab14Item", "1: 1 000 000", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmasstab(14); }},
    {2, Art::Befehl, "ViewMasstab20Item", "1: 100 000", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmasstab(20); }},
    {2, Art::Befehl, "ViewMasstab26Item", "1: 10 000", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmasstab(26); }},
    {2, Art::Befehl, "ViewMasstab32Item", "1: 1 000", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmasstab(32); }},
    {1, Art::Befehl, "ViewMitteItem", "Zentrieren Kursor", "F4", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::setmitte(1); }},
    {1, Art::Befehl, "ViewPointItem", "&Zentrieren Punkt", "F5", "", Frei,
     [](TPelagorForm&) {
         if (ZentrForm)
             ZentrForm->show();
     }},
    {1, Art::Befehl, "ViewSuchenItem", "Suchen", "F6", "", Frei,
     [](TPelagorForm&) {
         if (SuchForm)
             SuchForm->show();
     }},
    {1, Art::Befehl, "ViewMessenItem", "Messung", "F7", "", Frei, [](TPelagorForm&) { Dienste.messAnzeigen(); }},
    {1, Art::Befehl, "ViewKalenderItem", "Kalender", "Ctrl+K", "", Frei,
     [](TPelagorForm&) {
         if (!TidekalForm)
             return;
         // Shown or already open: the window becomes the active one, so that
         // typed keys reach its date field.
         TidekalForm->show();
         TidekalForm->raise();
         TidekalForm->activateWindow();
         // The focus is set only when a child of that name exists; otherwise the window is just
         // raised.
         if (auto* f = TidekalForm->findChild<QWidget*>(QStringLiteral("DatumMaskEdit")))
             f->setFocus();
     }},
    {1, Art::Menue, "ViewBewegenItem", "&Bewegen", "", "", Frei, nullptr},
    {2, Art::Befehl, "ViewNachObenItem", "Nach Oben   Strg+^", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::scrollkarte(8); }},
    {2, Art::Befehl, "ViewNachLinksItem", "Nach Links    Strg+-->", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::scrollkarte(6); }},
    {2, Art::Befehl, "ViewNachRechtsItem", "Nach Rechts Strg+<--", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::scrollkarte(2); }},
    {2, Art::Befehl, "ViewNachUntenItem", "Nach Unten  Strg+v", "", "", Frei,
     [](TPelagorForm&) { mapview::ansicht::scrollkarte(4); }},
    {1, Art::Menue, "ViewFilterItem", "&Filter", "", "", Frei, nullptr},
    {2, Art::Befehl, "FilterAufItem", "Auf", "", "", Frei, [](TPelagorForm& f) { f.FilterAufItemClick(); }},
    {2, Art::Befehl, "FilterZuItem", "Zu", "", "", Frei, [](TPelagorForm& f) { f.FilterZuItemClick(); }},
    {2, Art::Befehl, "FilterExpandItem", "Erweitern", "", "", Frei, [](TPelagorForm& f) { f.FilterExpandItemClick(); }},
    {2, Art::Befehl, "FilterCollapseItem", "Zurück", "", "", Frei,
     [](TPelagorForm& f) { f.FilterCollapseItemClick(); }},
    {1, Art::Befehl, "ViewKursItem", "K&ursfenster", "", "", Aus, [](TPelagorForm& f) { f.ViewKursItemClick(); }},

    // --- Farbe ---
    {0, Art::Menue, "FarbMenu", "&Farbe", "", "Farbeinstellungen", Frei, nullptr},
    {1, Art::Befehl, "FarbTagItem", "&Tag", "", "", Haken | Gehakt, [](TPelagorForm& f) { f.FarbTagItemClick(); }},
    {1, Art::Befehl, "FarbNachtItem", "&Nacht", "", "", Haken, [](TPelagorForm& f) { f.FarbNachtItemClick(); }},
    {1, Art::Befehl, "FarbeHintergrundItem", "&Hintergrund", "", "", Frei,
     [](TPelagorForm& f) { f.farbbefehl(Farben.Hintergrundfarbe); }},
    {1, Art::Menue, "FarbeLinienItem", "&Linien", "", "", Frei, nullptr},
    {2, Art::Befehl, "FarbeGradItem", "Grad&netz", "", "", Frei, [](TPelagorForm& f) { f.farbbefehl(Farben.ClGrad); }},
    {2, Art::Befehl, "FarbeWplItem", "&Routen", "", "", Frei, [](TPelagorForm& f) { f.farbbefehl(Farben.ClRoute); }},
    {2, Art::Befehl, "FarbeEditRouteItem", "Editierte Route", "", "", Frei,
     [](TPelagorForm& f) { f.farbbefehl(Farben.ClEditRoute); }},
    {2, Art::Befehl, "FarbeTrackItem", "T&rack", "", "", Frei, [](TPelagorForm& f) { f.farbbefehl(Farben.ClTrack); }},
    {1, Art::Menue, "FarbePunkteItem", "&Punkte", "", "", Frei, nullptr},
    {2, Art::Befehl, "FarbeZielItem", "&Zielpunkt", "", "", Frei, [](TPelagorForm& f) { f.farbbefehl(Farben.ClZiel); }},
    {1, Art::Befehl, "FarbDefaultItem", "Stan&dard", "", "", Frei, [](TPelagorForm& f) { f.FarbDefaultItemClick(); }},

    // --- Hilfe ---
    {0, Art::Menue, "HelpMenu", "&Hilfe", "", "Hilfethemen", Frei, nullptr},
    {1, Art::Befehl, "HelpLegendeItem", "&Legende", "F9", "", Frei,
     [](TPelagorForm&) {
         if (LegendeForm)
             LegendeForm->show();
     }},
    {1, Art::Befehl, "HelpHilfeItem", "&Inhalt F1", "", "", Frei, [](TPelagorForm&) { Dienste.showhilfe(1); }},
    {1, Art::Befehl, "HelpAboutItem", "Inf&o...", "", "", Frei,
     [](TPelagorForm&) {
         if (AboutBox)
             AboutBox->exec();
     }},
    {1, Art::Befehl, "HelpUpdateItem", "Check &Update", "", "", Frei,
     [](TPelagorForm&) {
         if (VersionForm)
             VersionForm->checkUpdate();
     }},
};

} // namespace

// Builds the menu bar from kMenues, then the tool bars, status bar and dialog hooks, and
// subscribes to two map messages. Everything that looks up actions by name must come after the
// loop.
void TPelagorForm::erzeugeMenues()
{
    auto* leiste = menuBar();
    leiste->setObjectName("MainMenu");
    // The filter goes on the application rather than on the window, because key events are
    // delivered to whichever child has the focus.
    qApp->installEventFilter(new AltKuerzelVorrang(this));
    // Each Menue row replaces the entry at its own level, so the rows after it land in that menu
    // until the next Menue row at the same or a higher level.
    QMenu* offen[3] = {}; // the menu open at each level
    for (const Menuezeile& z : kMenues) {
        const QString name = QString::fromLatin1(z.name);
        const QString text = QString::fromUtf8(z.text);
        QMenu* in = z.ebene > 0 ? offen[z.ebene - 1] : nullptr;
        QAction* a = nullptr;
        switch (z.art) {
        case Art::Menue: {
            QMenu* m = in ? in->addMenu(text) : leiste->addMenu(text);
            // A menu of the bar is "XMenu" with its action "XMenuAction", a
            // sub-menu "XMenu" with its action "X".
            m->setObjectName(in ? name + "Menu" : name);
            m->menuAction()->setObjectName(in ? name : name + "Action");
            // E.g. the bar's "FileMenu" gives the QMenu "FileMenu" and the action
            // "FileMenuAction", while the sub-menu "FileOpenItem" gives the QMenu
            // "FileOpenItemMenu" and the action "FileOpenItem".
            offen[z.ebene] = m;
            a = m->menuAction();
            break;
        }
        case Art::Trenner:
            // A separator needs a menu above it, so Trenner rows must have a level of 1 or more.
            a = in->addSeparator();
            a->setObjectName(name);
            a->setVisible(false);
            break;
        case Art::Befehl:
        case Art::Verborgen:
            // Command actions are parented to the window, so aktion() and the Alt filter find them
            // wherever they are shown.
            a = new QAction(text, this);
            a->setObjectName(name);
            if (*z.kurz)
                a->setShortcut(QKeySequence(QString::fromLatin1(z.kurz)));
            if (z.art == Art::Befehl)
                in->addAction(a);
            else
                addAction(a); // not shown in a menu; its shortcut works
            if (const Befehl befehl = z.befehl)
                connect(a, &QAction::triggered, this, [this, befehl] { befehl(*this); });
            break;
        }
        if (*z.hinweis)
            platform::setzeHinweis(a, QString::fromUtf8(z.hinweis));
        // The state flags are applied to menu actions too; their rows are all Frei, so they stay
        // uncheckable and enabled.
        a->setCheckable(z.zustand & Haken);
        a->setChecked(z.zustand & Gehakt);
        if (z.zustand & Aus)
            a->setEnabled(false);
    }

    // The tool buttons read their actions and the menu titles, so they must be built after the
    // loop above.
    erzeugeWerkzeugleiste();
    erzeugeStatusleiste();
    erzeugeDialoge();
    // A screen redraw names its scale.
    mapview::abonniere<mapview::Meldung::Neugezeichnet>(this, [this] {
        // The scale box is updated only while Karte.Exportmodus is 0. klemmeMasstab keeps the
        // scale index inside Masstabtabelle before its denominator is read.
        if (Karte.Exportmodus == 0)
            MasstabComboBox->setEditText(
                mapview::masstabText(Masstabtabelle[klemmeMasstab(Karte.Masstab)].Nenner));
    });
    // The write test of the project folder decides whether the editors can save.
    mapview::abonniere<mapview::Meldung::ProjektEingerichtet>(this, [this](const bool& ok) {
        // Only these two commands follow the result; a failed test disables them until a later
        // message reports success.
        for (const char* n : {"EditPunktItem", "EditRouteItem"})
            if (QAction* a = aktion(n))
                a->setEnabled(ok);
    });
}

void TPelagorForm::erzeugeWerkzeugleiste()
{
    QHBoxLayout* ziel = nullptr;
    // When ziel is set, the button goes into that layout instead of the main tool bar. The default
    // SP_CustomBase means a text-only button.
    auto knopf = [this, &ziel](const char* name, const char* aktionName, const QString& text,
                               QStyle::StandardPixmap bild = QStyle::SP_CustomBase) {
        auto* b = new QToolButton(ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        QAction* a = aktion(aktionName);
        b->setText(menuekuerzelFrei(text, menuBar()));
        // Like the platform's tool buttons they take no keyboard focus: a key
        // typed after the start or after a click lands on the map, never on
        // a command button ("&Projekt" would open the project dialog).
        b->setFocusPolicy(Qt::NoFocus);
        if (bild != QStyle::SP_CustomBase) {
            platform::standardSymbolSetzen(b, bild);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        // The tooltip is the action's caption without '&'; e.g. "Zoom &In" becomes "Zoom In".
        b->setToolTip(a->text().remove(u'&'));
        b->setStatusTip(a->statusTip());
        // The button copies the action's enabled state now and on every change, and a click
        // triggers the action. Enabling or disabling the action is therefore enough for both.
        b->setEnabled(a->isEnabled());
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        if (ziel)
            ziel->addWidget(b);
        else
            ToolBar->addWidget(b);
        return b;
    };
    knopf("OpenToolButton", "FileSeegebOpenItem", "&Projekt", QStyle::SP_DialogOpenButton);
    knopf("SaveToolButton", "FileSaveItem", "Speichern", QStyle::SP_DialogSaveButton);
    knopf("PrintToolButton", "FilePrintItem", "&Drucken");
    knopf("CopyToolButton", "EditCopyItem", "Kopieren");
    ToolBar->addSeparator();
    knopf("ZoomInToolButton", "ViewZoomInItem", "+");
    // The caption is the Unicode minus sign rather than a hyphen.
    knopf("ZoomOutToolButton", "ViewZoomOutItem", QString(QChar(0x2212)));
    knopf("PointToolButton", "ViewPointItem", "Punkt");
    knopf("SuchenToolButton", "ViewSuchenItem", "Suchen");
    knopf("MessenToolButton", "ViewMessenItem", "Messen");

    // The MOB button, the scale box, the OSM switch and the own ship's
    // readouts form one piece in a tool bar of their own beside the command
    // buttons. A tool bar of one piece never gives it to its overflow, so in
    // a narrow window (the first start's) the command buttons go behind "»"
    // and the readouts stay in sight.
    auto* anzeigeLeiste = new QToolBar(this);
    anzeigeLeiste->setObjectName("AnzeigeToolBar");
    anzeigeLeiste->setMovable(false);
    anzeigeLeiste->setFloatable(false);
    anzeigeLeiste->setFixedHeight(kToolBarHoehe);
    addToolBar(Qt::TopToolBarArea, anzeigeLeiste);
    auto* anzeigen = new QWidget(anzeigeLeiste);
    anzeigen->setObjectName("AnzeigeHalter");
    auto* anzeigeReihe = new QHBoxLayout(anzeigen);
    anzeigeReihe->setContentsMargins(0, 0, 0, 0);
    anzeigeReihe->setSpacing(2);
    anzeigeLeiste->addWidget(anzeigen);

    // The MOB button and the panels sit in holders, so that the position
    // sources can show and hide them as widgets.
    auto* mobHalter = new QWidget(anzeigen);
    // While ziel points here, knopf puts the next button into the MOB holder instead of the tool
    // bar.
    ziel = new QHBoxLayout(mobHalter);
    ziel->setContentsMargins(0, 0, 0, 0);
    // EditMOBItem starts disabled (Aus), so this button starts both hidden and disabled.
    QToolButton* mobKnopf = knopf("MOBToolButton", "EditMOBItem", u8("Mann über Bord"));
    mobKnopf->hide(); // shown while a position source runs
    anzeigeReihe->addWidget(mobHalter);
    // Reset so that any later knopf call adds to ToolBar again.
    ziel = nullptr;
    auto* trenner = new QFrame(anzeigen);
    trenner->setFrameShape(QFrame::VLine);
    trenner->setFrameShadow(QFrame::Sunken);
    anzeigeReihe->addWidget(trenner);

    MasstabComboBox = new QComboBox(anzeigen);
    MasstabComboBox->setObjectName("MasstabComboBox");
    MasstabComboBox->setEditable(true);
    // With NoInsert, typed text is never added as a new item, so indices 0 to 5 always mean the
    // six scales below in this order.
    MasstabComboBox->setInsertPolicy(QComboBox::NoInsert);
    MasstabComboBox->addItems({"1:100 000 000", "1:10 000 000", "1:1 000 000", "1:100 000", "1:10 000", "1:1 000"});
    MasstabComboBox->setEditText("1:100 000 000");
    MasstabComboBox->setMinimumWidth(130);
    // The field gets the filter so that Enter and focus loss can be handled in eventFilter before
    // the box reacts.
    MasstabComboBox->lineEdit()->installEventFilter(this);
    connect(MasstabComboBox, &QComboBox::activated, this, [this] { MasstabComboBoxCloseUp(); });
    anzeigeReihe->addWidget(MasstabComboBox);

    OSMCheckBox = new QCheckBox(" OSM:", anzeigen);
    OSMCheckBox->setObjectName("OSMCheckBox");
    // Right-to-left places the check box after its text " OSM:".
    OSMCheckBox->setLayoutDirection(Qt::RightToLeft);
    OSMCheckBox->setChecked(true);
    platform::setzeHinweis(OSMCheckBox, "Open Street Map");
    connect(OSMCheckBox, &QCheckBox::clicked, this, [this] { OSMCheckBoxClick(); });
    anzeigeReihe->addWidget(OSMCheckBox);

    auto* panelHalter = new QWidget(anzeigen);
    auto* panelReihe = new QHBoxLayout(panelHalter);
    panelReihe->setContentsMargins(4, 0, 0, 0);
    panelReihe->setSpacing(2);
    anzeigeReihe->addWidget(panelHalter);
    auto panel = [this, panelHalter, panelReihe](const char* name, const QString& text, int breite) {
        auto* l = new QLabel(text, panelHalter);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(breite);
        l->setTextFormat(Qt::PlainText);
        // Clicks on LaLoPanel, KursPanel and GeschwPanel reach LaLoPanelClick through eventFilter.
        l->installEventFilter(this);
        panelReihe->addWidget(l);
        // The panels stay hidden until a position source shows them.
        l->hide();
        return l;
    };
    LaLoPanel = panel("LaLoPanel", u8(" 54°00.000 N / 012°00.000 E"), 200);
    KursPanel = panel("KursPanel", u8("360°"), 40);
    GeschwPanel = panel("GeschwPanel", "00kn", 40);
    TiefePanel = panel("TiefePanel", "0.0m", 40);
}

void TPelagorForm::erzeugeStatusleiste()
{
    StatusBar->setSizeGripEnabled(false);
    const int breiten[5] = {400, 200, 40, 72, 96};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(StatusBar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // Panel 0's fixed width is replaced by FormResize on every resize of the window.
        l->setFixedWidth(breiten[i]);
        StatusBar->addWidget(l);
        StatusPanel[i] = l;
    }
    StatusPanel[4]->setText("Halvorix");
    // Mouse tracking makes MouseMove arrive without a button held, so the hover text of
    // StatusBarMouseMove works.
    StatusBar->setMouseTracking(true);
    StatusBar->installEventFilter(this);
    StatusBarPopupMenu = new QMenu(this);
    StatusBarPopupMenu->setObjectName("StatusBarPopupMenu");
    StatusBarPopupMenu->addAction("Measure", this, [] { Dienste.messAnzeigen(); });
    StatusBarPopupMenu->addAction("Units", this, [this] { EinheitenItemClick(); });
    StatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StatusBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { StatusBarPopupMenu->popup(StatusBar->mapToGlobal(p)); });
}

void TPelagorForm::erzeugeDialoge()
{
    // A cancelled or empty choice returns w as default-constructed, and every caller treats filter
    // 0 as cancelled. Otherwise the result is the first chosen file and the 1-based filter number.
    dateidialog = [this](Dialogart art) {
        QFileDialog dlg(this);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setDirectory(DialogOrdner.isEmpty() ? platform::ordner().Projektordner : DialogOrdner);
        QStringList filter;
        // The titles are indexed by int(art), so their order must follow Dialogart's order.
        static const char* titel[] = {"Projekt öffnen", "Sprache öffnen", "Speichern unter", "Dateien hinzufügen"};
        dlg.setWindowTitle(u8(titel[int(art)]));
        switch (art) {
        case Dialogart::Projekt:
            filter = filterProjekt();
            dlg.setFileMode(QFileDialog::ExistingFile);
            dlg.setDefaultSuffix("txt");
            break;
        case Dialogart::Sprache:
            filter = filterSprache();
            dlg.setFileMode(QFileDialog::ExistingFile);
            // For languages, this overrides the folder set above, so the dialog opens in the
            // current directory.
            dlg.setDirectory(QDir::currentPath());
            break;
        case Dialogart::Speichern:
            filter = filterSpeichern();
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            // The name written may get the filter's suffix: the question
            // before replacing a file is asked for that name.
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
            break;
        case Dialogart::Hinzufuegen:
            filter = filterHinzufuegen();
            dlg.setFileMode(QFileDialog::ExistingFile);
            break;
        }
        dlg.setNameFilters(filter);
        Dateiwahl w;
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return w;
        w.pfad = dlg.selectedFiles().first();
        // indexOf gives -1 when the selected filter is not in the list, which yields 0; the clamp
        // below turns that into 1. E.g. choosing "Bitmap (*.bmp)" (index 1) gives 2.
        w.filter = int(filter.indexOf(dlg.selectedNameFilter())) + 1;
        if (w.filter < 1)
            w.filter = 1;
        return w;
    };
    farbdialog = [this](QColor& c) {
        // A cancelled dialog returns an invalid colour, so c keeps its old value and the result is
        // false.
        const QColor neu = QColorDialog::getColor(c, this, QString(), QColorDialog::DontUseNativeDialog);
        if (!neu.isValid())
            return false;
        c = neu;
        return true;
    };
    meldung = [this](const QString& text) {
        platform::meldungsfenster(this, windowTitle(), text, QMessageBox::Information);
    };
    frage = [this](const QString& text) { return platform::jaNeinFrage(this, windowTitle(), text); };
}

namespace app {
// Edit > Copy: the active tool window copies its own content; the main and the
// map window put the map picture (or its zoom box) on the clipboard.
void kopiereAktivesFenster()
{
    // Each comparison checks aktiv first, so a null window or a form that was never created never
    // matches.
    QWidget* aktiv = QApplication::activeWindow();
    if (aktiv && aktiv == LegendeForm) {
        LegendeForm->copylegende();
        return;
    }
    if (aktiv && aktiv == BildForm) {
        BildForm->copytextbild();
        return;
    }
    if (aktiv && aktiv == OsmaForm) {
        OsmaForm->copyosm();
        return;
    }
    // With no active window at all, the check fails and the map picture is copied.
    if (aktiv && aktiv != PelagorForm && aktiv != KartenForm)
        return; // the tool windows copy their own content
    // When the zoom box is active, it is passed along so that only its part of the map goes to the
    // clipboard.
    const QImage kopie = mapview::ansicht::kopierekarte(kartenbild(), Maus.ZoomboxAktiv != 0, Maus.Zoombox);
    if (!kopie.isNull())
        QGuiApplication::clipboard()->setImage(kopie);
}
} // namespace app


// --- File commands ------------------------------------------------------------

void TPelagorForm::FileSeegebOpenItemClick()
{
    const Dateiwahl w = dateidialog(Dialogart::Projekt);
    // Cancelling or choosing something that is not an existing file changes nothing.
    if (w.filter == 0 || !QFileInfo(w.pfad).isFile())
        return;
    const QFileInfo fi(w.pfad);
    Einst.Projekt = fi.absoluteFilePath();
    // The project path and folder are set before the project form loads. The map, the filter and
    // the redraw follow in that order.
    platform::ordner().Projektordner = platform::mitSchraegstrich(fi.absolutePath());
    if (ProjektForm)
        ProjektForm->loaddaten();
    if (KartenForm)
        KartenForm->initprojekt();
    Dienste.filterload(QString());
    redraw();
}

void TPelagorForm::FileSpracheOpenItemClick()
{
    const Dateiwahl w = dateidialog(Dialogart::Sprache);
    if (w.filter == 0)
        return;
    Dienste.loadhilfetext(w.pfad);
}

void TPelagorForm::FileNewItemClick()
{
    platform::Ordner& o = platform::ordner();
    // The new project always lives in the user folder under a fixed name, whatever folder was in
    // use before.
    const QString projekt = o.Benutzerordner + QStringLiteral("Pelagor.txt");
    // The new project replaces the working data and this file: ask first.
    if (QFileInfo::exists(projekt) &&
        !frage(u8("Die Projektdatei %1 besteht schon. Ein neues Projekt ersetzt sie und alle "
                  "importierten Daten. Fortfahren?")
                   .arg(QDir::toNativeSeparators(projekt))))
        return;
    // The settings, colours and data are reset first. Then the defaults are loaded and the fixed
    // start scale and centre are set before the project is saved and the map rebuilt.
    o.Projektordner = o.Benutzerordner;
    Einst.Projekt = projekt;
    DialogOrdner = o.Projektordner;
    setstandardfarben();
    if (ProjektForm)
        ProjektForm->alldel();
    Dienste.osmdel();
    Dienste.encdel();
    if (ProjektForm)
        ProjektForm->loaddefault();
    Einst.GrSymbole = 1;
    Karte.Masstab = 9;
    Karte.Hochwert = 51.0;
    Karte.Rechtswert = 10.0;
    if (ProjektForm)
        ProjektForm->saveproj();
    if (KartenForm)
        KartenForm->initprojekt();
    Dienste.filterload(QString());
    redraw();
}

namespace app {
// The file name a save writes: the suffix of the chosen filter is appended
// when the name does not already end in it.
QString speichername(const QString& pfad, int filter)
{
    // Filter 2 gives ".bmp", filters 3 and 4 give ".tif", and any other number gives ".txt". E.g.
    // ("karte", 2) gives "karte.bmp", while "Karte.BMP" with filter 2 stays unchanged because the
    // check ignores case.
    const char* endung = filter == 2 ? ".bmp" : (filter == 3 || filter == 4) ? ".tif" : ".txt";
    if (pfad.endsWith(QLatin1String(endung), Qt::CaseInsensitive))
        return pfad;
    return pfad + QLatin1String(endung);
}

// The map picture as a 24-bit Windows bitmap, written to a temporary name
// first; false when it cannot be written.
bool speichereBitmap(const QImage& bild, const QString& pfad)
{
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    // A null picture fails before any encoding; RGB888 makes the bitmap 24 bits per pixel.
    if (bild.isNull() || !bild.convertToFormat(QImage::Format_RGB888).save(&puffer, "BMP"))
        return false;
    // The file is only touched once the whole bitmap is encoded in memory.
    return platform::schreibeSicher(pfad, daten);
}
} // namespace app

void TPelagorForm::FileSaveAsItemClick()
{
    const Dateiwahl w = dateidialog(Dialogart::Speichern);
    if (w.filter == 0 || w.pfad.isEmpty())
        return;
    const QString pfad = app::speichername(w.pfad, w.filter);
    // The overwrite question is asked here, for the name with its suffix, because the dialog's own
    // question is switched off.
    if (QFileInfo::exists(pfad) &&
        !frage(u8("%1 besteht bereits. Ersetzen?").arg(QDir::toNativeSeparators(pfad))))
        return;
    const QFileInfo fi(pfad);
    switch (w.filter) {
    case 1:
        if (!ProjektForm || !ProjektForm->saveprojUnter(fi.absoluteFilePath())) {
            meldung(u8("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(pfad)));
            break;
        }
        // Only a successful project save renames the map window after the file.
        if (KartenForm)
            KartenForm->setWindowTitle(fi.fileName());
        break;
    case 2:
        if (!app::speichereBitmap(kartenbild(), pfad))
            meldung(u8("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(pfad)));
        break;
    default:
        // Filters 3 and 4 write nothing here; the message points to the export command instead.
        meldung(u8("GeoTIFF-Dateien schreibt der Befehl \"Speichern\" (Strg+S)."));
        break;
    }
}

void TPelagorForm::FilePrintItemClick()
{
#ifdef PELAGOR_DRUCKEN
    QPrinter& p = app::drucker();
    QPrintDialog dlg(&p, this);
    // The print dialog offers exactly one page.
    dlg.setMinMax(1, 1);
    dlg.setFromTo(1, 1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The title is built from the map window's title (or this window's when there is no map
    // window), the scale denominator and the map position.
    const QString titel = app::drucktitel(KartenForm ? KartenForm->windowTitle() : windowTitle(),
                                          Karte.Masstabnenner, Karte.Hochwert, Karte.Rechtswert);
    app::druckeKarte(p, kartenbild(), titel);
#else
    meldung(u8("Drucken ist ohne Qt-Druckunterstützung gebaut."));
#endif
}

void TPelagorForm::FilePrinterSetupItemClick()
{
#ifdef PELAGOR_DRUCKEN
    // This dialog edits the printer object that app::drucker() returns, which FilePrintItemClick
    // also uses.
    QPageSetupDialog dlg(&app::drucker(), this);
    dlg.exec();
#endif
}

namespace app {
// The project lines of "Alle Dateien im Ordner": for each kind the first
// matching entry of the folder, in the fixed order of kinds.
QStringList ordnerzeilen(const QString& ordner)
{
    static const struct {
        const char* muster;
        const char* schluessel;
    } arten[] = {{"*.osm", "Osm="},   {"*.gpx", "Gpx="},   {"*.jpg", "Image="}, {"*.jpeg", "Image="},
                 {"*.bmp", "Image="}, {"*.000", "Enc="},   {"*.hgt", "Hgt="}};
    QStringList zeilen;
    const QDir dir(ordner);
    const QString f = platform::mitSchraegstrich(ordner);
    for (const auto& a : arten) {
        const QStringList treffer =
            dir.entryList({QString::fromLatin1(a.muster)}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                               QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
        if (!treffer.isEmpty())
            zeilen << QString::fromLatin1(a.schluessel) + f + treffer.first();
    }
    return zeilen;
}
} // namespace app

void TPelagorForm::FileAllItemClick()
{
    const Dateiwahl w = dateidialog(Dialogart::Hinzufuegen);
    // Nothing happens without the project window, because every case adds to it.
    if (w.filter == 0 || w.pfad.isEmpty() || !ProjektForm)
        return;
    switch (w.filter) {
    case 1:
        for (const QString& z : app::ordnerzeilen(QFileInfo(w.pfad).absolutePath()))
            ProjektForm->adddaten(z);
        break;
    case 2:
        // A single file replaces the list's contents and goes straight to the services rather than
        // through adddaten.
        ProjektForm->DateiListBox->clear();
        ProjektForm->DateiListBox->addItem(w.pfad);
        Dienste.adddateien({w.pfad});
        break;
    case 3: ProjektForm->adddaten("Osm=" + w.pfad); break;
    // GPX and KML paths go in without a key prefix, unlike the other kinds.
    case 4: ProjektForm->adddaten(w.pfad); break;
    case 5: ProjektForm->adddaten("Image=" + w.pfad); break;
    case 6: ProjektForm->adddaten("Hgt=" + w.pfad); break;
    case 7: ProjektForm->adddaten("Enc=" + w.pfad); break;
    // An unknown filter returns before the project is saved or the map rebuilt.
    default: return;
    }
    ProjektForm->saveproj();
    if (KartenForm)
        KartenForm->initprojekt();
    Dienste.filterload(QString());
    redraw();
}

// --- Colours -------------------------------------------------------------------

void TPelagorForm::farbbefehl(platform::TColor& variable)
{
    QColor c = platform::toQColor(variable);
    // The variable is a reference into Farben, so a chosen colour takes effect at the next draw.
    // The map redraws even when the dialog is cancelled.
    if (farbdialog && farbdialog(c))
        variable = platform::fromQColor(c);
    redraw();
}

void TPelagorForm::FarbDefaultItemClick()
{
    setstandardfarben();
    redraw();
}

void TPelagorForm::FarbTagItemClick()
{
    Farben.Hintergrundfarbe = platform::clWhite;
    Farben.Vordergrundfarbe = platform::clBlack;
    aktion("FarbTagItem")->setChecked(true);
    aktion("FarbNachtItem")->setChecked(false);
    Dienste.encsetfarben(true);
    redraw();
    // Only the program's own palette changes; the desktop keeps its colours.
    QApplication::setPalette(Farben.SystemFarben);
    Ebenen.Nachtfarben = 1;
}

void TPelagorForm::FarbNachtItemClick()
{
    Farben.Hintergrundfarbe = platform::clBlack;
    Farben.Vordergrundfarbe = platform::rgbToTColor(128, 128, 128);
    aktion("FarbNachtItem")->setChecked(true);
    aktion("FarbTagItem")->setChecked(false);
    Dienste.encsetfarben(false);
    redraw();
    // The night palette is derived from the saved system colours each time, so switching back and
    // forth never darkens it twice.
    QApplication::setPalette(app::nachtpalette(Farben.SystemFarben));
    Ebenen.Nachtfarben = 1;
}

// --- Tool bar controls ------------------------------------------------------------

void TPelagorForm::MasstabComboBoxCloseUp()
{
    // Only an exact item text counts; e.g. "1:1 000 000" is index 2 and sets scale 14.
    const int i = MasstabComboBox->findText(MasstabComboBox->currentText(), Qt::MatchExactly);
    if (i >= 0 && i <= 5) {
        mapview::ansicht::setmasstab(2 + 6 * i);
        return;
    }
    // A typed text that is none of the items changes nothing, so the box
    // names the map's scale again rather than one the map does not have.
    MasstabComboBox->setEditText(mapview::masstabText(Masstabtabelle[klemmeMasstab(Karte.Masstab)].Nenner));
}

void TPelagorForm::LaLoPanelClick() { mapview::ansicht::setmitte(2); }

void TPelagorForm::ViewKursItemClick()
{
    // The target fields are filled from the stored target position before the course window
    // appears.
    navigation::setzeText("ZBreiteMaskEdit", platform::fromCp1252(makebreite(Einst.Hochwertzi)));
    navigation::setzeText("ZLaengeMaskEdit", platform::fromCp1252(makelaenge(Einst.Rechtswertzi)));
    if (KursForm) {
        // Asked for by the user: the window takes the keyboard.
        KursForm->show();
        KursForm->raise();
        KursForm->activateWindow();
    }
}

// --- Man overboard and position copy ---------------------------------------------

void TPelagorForm::EditMOBItemClick()
{
    app::insKlemmbrett(app::mobzeile());
    addgpxpunkt();
    // The POI editor follows the ship's position only while it is visible.
    if (PunkteForm && PunkteForm->isVisible())
        PunkteForm->setposition(Schiff.Hochwertsh, Schiff.Rechtswertsh);
}

void TPelagorForm::EditCopyPositionItemClick()
{
    const QByteArray text = app::positionskopie();
    app::insKlemmbrett(text);
    // The same text goes to the clipboard and to schreibeKursorposition. The POI editor takes the
    // mouse position, not the ship's.
    app::schreibeKursorposition(text);
    if (PunkteForm && PunkteForm->isVisible())
        PunkteForm->setposition(Maus.MausHochwert, Maus.MausRechtswert);
}

// --- Status bar and window events -------------------------------------------------

void TPelagorForm::StatusBarMouseMove(int x)
{
    // The active zone starts 490 pixels left of the window's right edge and is 379 pixels wide.
    // E.g. at width 1000, x from 511 to 889 shows the measure window's title and a hand cursor.
    const int d = x - (width() - 490);
    if (d > 0 && d < 380) {
        StatusPanel[0]->setText(MessForm ? MessForm->windowTitle() : QString());
        StatusBar->setCursor(Qt::PointingHandCursor);
    } else {
        StatusPanel[0]->clear();
        StatusBar->unsetCursor();
    }
}

void TPelagorForm::StatusBarMouseDown(Qt::MouseButton knopf, int x)
{
    const int d = x - (width() - 490);
    // A left click in the same zone opens the measurement, unless its window is already visible.
    if (knopf == Qt::LeftButton && !(MessForm && MessForm->isVisible()) && d > 0 && d < 380)
        Dienste.messAnzeigen();
}

void TPelagorForm::FormResize()
{
    // Panel 0 takes the width beyond 500 pixels, but never less than 40; e.g. a width of 800 gives
    // 300, and 520 gives 40.
    if (StatusPanel[0])
        StatusPanel[0]->setFixedWidth(std::max(40, width() - 500));
    // The map window fits its picture and redraws on its own resize.
}

void TPelagorForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

bool TPelagorForm::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip && StatusPanel[0]) {
        // Status tips go to panel 0 instead of the status bar's own message line, and the event is
        // consumed. Before the panels exist, they take the default path.
        StatusPanel[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TPelagorForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == StatusBar) {
        if (e->type() == QEvent::MouseMove)
            StatusBarMouseMove(int(static_cast<QMouseEvent*>(e)->position().x()));
        else if (e->type() == QEvent::MouseButtonPress)
            StatusBarMouseDown(static_cast<QMouseEvent*>(e)->button(),
                               int(static_cast<QMouseEvent*>(e)->position().x()));
    } else if (o == LaLoPanel || o == KursPanel || o == GeschwPanel) {
        if (e->type() == QEvent::MouseButtonPress)
            LaLoPanelClick();
    } else if (MasstabComboBox && (o == MasstabComboBox || o == MasstabComboBox->lineEdit())) {
        // The keyboard's keys reach the box (its field's focus goes to it),
        // which hands them to its field.
        if (e->type() == QEvent::FocusOut && o == MasstabComboBox &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason &&
            MasstabComboBox->findText(MasstabComboBox->currentText(), Qt::MatchExactly) < 0) {
            MasstabComboBoxCloseUp(); // typed text left standing names the map's scale again
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // The box completes a typed item to the first item it begins
                // ("1:10 000" to "1:10 000 000"): an item typed in full is the one meant.
                QLineEdit* feld = MasstabComboBox->lineEdit();
                // The completion leaves its added part selected up to the end of the field. E.g.
                // typing "1:10 000" shows "1:10 000 000" with " 000" selected, and the unselected
                // "1:10 000" is itself an item, so it is kept.
                if (feld->hasSelectedText() && feld->selectionEnd() == feld->text().size()) {
                    const QString getippt = feld->text().left(feld->selectionStart());
                    if (MasstabComboBox->findText(getippt, Qt::MatchExactly) >= 0)
                        MasstabComboBox->setEditText(getippt);
                }
                MasstabComboBoxCloseUp();
                // Enter is consumed, so the box does not also act on it.
                return true;
            }
        }
    } else if (FilterTreeView && o == FilterTreeView->viewport()) {
        // Queued: the tree selects on the press, this reads the selection after the release.
        if (e->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, [this] { FilterTreeViewMouseUp(); }, Qt::QueuedConnection);
    } else if (FilterTreeView && o == FilterTreeView) {
        // Auto-repeated releases are skipped, so a held key acts once when it is let go.
        if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            FilterTreeViewKeyUp();
    } else if (o == NavDateiEdit) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // Enter in the file field moves the focus to the accept button instead of reaching
                // the field, and the key is consumed.
                NavUebernButton->setFocus();
                return true;
            }
        }
    } else if (o == NavStringEdit || o == MagvarEdit) {
        if (e->type() == QEvent::MouseButtonPress)
            NavStringEditClick();
    }
    // Every event not consumed above, including those handled by the branches that do not return,
    // also passes through the base class.
    return QMainWindow::eventFilter(o, e);
}

namespace app {

QPalette nachtpalette(const QPalette& tag)
{
    // Starting from the day palette keeps every role not set below, e.g. the link and tooltip
    // colours.
    QPalette p = tag;
    const QColor dunkel(64, 64, 64), schwarz(0, 0, 0), grau(160, 160, 160);
    // Disabled items (a menu command that cannot run now) are drawn in a
    // grey nearer the background than that of the enabled ones, and without
    // the light relief under their text that the day colours give.
    const QColor gesperrt(104, 104, 104);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor schrift = g == QPalette::Disabled ? gesperrt : grau;
        // The same dark grey (64) fills windows, text fields and buttons, and every group gets
        // grey text (160). Only disabled text uses the darker grey (104).
        p.setColor(g, QPalette::Window, dunkel);
        p.setColor(g, QPalette::Base, dunkel);
        p.setColor(g, QPalette::AlternateBase, dunkel);
        p.setColor(g, QPalette::Button, dunkel);
        p.setColor(g, QPalette::WindowText, schrift);
        p.setColor(g, QPalette::Text, schrift);
        p.setColor(g, QPalette::ButtonText, schrift);
        p.setColor(g, QPalette::Highlight, schwarz);
    }
    // Setting the light role to the background colour hides the relief, because it is drawn in the
    // same colour as the window.
    p.setColor(QPalette::Disabled, QPalette::Light, dunkel);
    return p;
}

} // namespace app
