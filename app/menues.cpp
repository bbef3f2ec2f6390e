// The main window's menus, tool bar and status bar, and the commands they run.
#include "app/pelagorform.h"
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
        for (QAction* a : fenster_->findChildren<QAction*>()) {
            if (a->shortcut() != taste || !(a->shortcut()[0].keyboardModifiers() & Qt::AltModifier))
                continue;
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            if (a->isEnabled())
                a->trigger();
            return true;
        }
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
    const QKeySequence eigen = QKeySequence::mnemonic(text);
    if (eigen.isEmpty())
        return text;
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
    static const QStringList f{"Pelagor-Projekt (*.txt)", "Bitmap (*.bmp)", "Geotiff 8 Bit (*.tif)",
                               "Geotiff 24 Bit (*.tif)"};
    return f;
}
const QStringList& filterHinzufuegen()
{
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
    if (!KartenForm)
        return {};
    if (auto* w = KartenForm->findChild<QWidget*>(QStringLiteral("KartenImage")))
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return {};
}

} // namespace

QAction* TPelagorForm::aktion(const char* objectName) const
{
    return findChild<QAction*>(QString::fromLatin1(objectName));
}

void TPelagorForm::redraw()
{
    if (KartenForm)
        KartenForm->neuzeichnen();
}

void TPelagorForm::erzeugeMenues()
{
    auto* leiste = menuBar();
    leiste->setObjectName("MainMenu");
    auto menu = [&](const char* name, const QString& titel, const QString& h) {
        QMenu* m = leiste->addMenu(titel);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + "Action");
        platform::setzeHinweis(m->menuAction(), h);
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const QString& text, const QKeySequence& kurz,
                       std::function<void()> tun) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!kurz.isEmpty())
            a->setShortcut(kurz);
        if (m)
            m->addAction(a);
        else
            addAction(a); // not shown in a menu; its shortcut works
        if (tun)
            connect(a, &QAction::triggered, this, [tun] { tun(); });
        return a;
    };
    auto sub = [](QMenu* m, const char* name, const QString& text) {
        QMenu* s = m->addMenu(text);
        s->setObjectName(QString::fromLatin1(name) + "Menu");
        s->menuAction()->setObjectName(QString::fromLatin1(name));
        return s;
    };
    TDienste& d = Dienste;
    qApp->installEventFilter(new AltKuerzelVorrang(this));

    // --- Datei ---
    QMenu* datei = menu("FileMenu", "&Datei", "Dateibefehle");
    QMenu* oeffnen = sub(datei, "FileOpenItem", u8("Ö&ffnen"));
    item(oeffnen, "FileSeegebOpenItem", "&Projekt", QKeySequence("Ctrl+O"), [this] { FileSeegebOpenItemClick(); });
    item(oeffnen, "FileSpracheOpenItem", "&Sprache", {}, [this] { FileSpracheOpenItemClick(); });
    QMenu* hinzu = sub(datei, "FileAddItem", u8("&Hinzufügen"));
    item(hinzu, "FileAllItem", "Alle Dateien", {}, [this] { FileAllItemClick(); });
    item(hinzu, "FileOsmDownloadItem", "Osm Download", {}, [] {
        if (ProjektForm)
            ProjektForm->downloadosm();
    });
    item(datei, "FileAktuItem", "A&ktualisieren", QKeySequence("Alt+A"), [] {
        if (ProjektForm)
            ProjektForm->aktualisieren();
    });
    item(datei, "FileDelItem", "Anz./&Entfernen", {}, [] {
        if (ProjektForm)
            ProjektForm->exec();
    });
    item(datei, "FileNewItem", "&Neu", {}, [this] { FileNewItemClick(); });
    item(datei, "FileSaveItem", "&Speichern", QKeySequence("Ctrl+S"), [] {
        if (HQForm)
            HQForm->show();
    });
    item(datei, "FileSaveAsItem", "Speichern &unter...", {}, [this] { FileSaveAsItemClick(); });
    item(datei, "FilePrintItem", "&Drucken", QKeySequence("Ctrl+P"), [this] { FilePrintItemClick(); });
    platform::setzeHinweis(aktion("FilePrintItem"), "Drucken|Karte und Messungen drucken");
    item(datei, "FilePrinterSetupItem", "Drucker &einrichten", {}, [this] { FilePrinterSetupItemClick(); });
    QAction* n1 = datei->addSeparator();
    n1->setObjectName("FileN1");
    n1->setVisible(false);
    item(datei, "FileExitItem", "&Beenden", QKeySequence("Alt+X"), [this] { close(); });

    // --- Bearbeiten ---
    QMenu* bearb = menu("EditMenu", "&Bearbeiten", "Anweisungen zur Bearbeitung");
    item(bearb, "EditCopyItem", "&Kopieren", QKeySequence("Ctrl+C"), [] { Dienste.kopieren(); });
    item(bearb, "EditNavItem", "&Navigation", {}, [this] { EditNavItemClick(); });
    // Each starts a new file in its editor.
    item(bearb, "EditPunktItem", "POI", QKeySequence("Ctrl+G"), [] {
        if (PunkteForm)
            PunkteForm->punkteneu();
    });
    item(bearb, "EditRouteItem", "Route", QKeySequence("Ctrl+R"), [] {
        if (RouteeForm)
            RouteeForm->routeneu();
    });
    item(bearb, "EditSchiffItem", "Sc&hiff", {}, [this] { EditSchiffItemClick(); });
    item(bearb, "EditLinienItem", "&Linien", {}, [this] { EditLinienItemClick(); });
    item(bearb, "ProjektionItem", "Projektion", {}, [this] { ProjektionItemClick(); });
    item(bearb, "EinheitenItem", "&Einheiten", {}, [this] { EinheitenItemClick(); });
    item(bearb, "WetterItem", "Wetter", QKeySequence("Ctrl+W"), [this] { WetterItemClick(); });
    item(nullptr, "EditCopyPositionItem", "Position kopieren", QKeySequence("Alt+C"),
         [this] { EditCopyPositionItemClick(); });
    item(nullptr, "EditCopyGMSItem", "Position GMS", QKeySequence("Alt+S"), {});
    item(nullptr, "EditCopyMitteItem", "Kartenmitte kopieren", QKeySequence("Alt+K"), {});
    QAction* mob = item(bearb, "EditMOBItem", u8("Mann über Bord"), QKeySequence("Alt+M"),
                        [this] { EditMOBItemClick(); });
    mob->setEnabled(false);

    // --- Ansicht ---
    QMenu* ansicht = menu("ViewMenu", "&Ansicht", "Ansichtseinstellungen");
    item(ansicht, "ViewZoomInItem", "Zoom &In", QKeySequence(Qt::Key_F2), [] { mapview::ansicht::zoomplus(); });
    item(ansicht, "ViewZoomOutItem", "Zoom &Out", QKeySequence(Qt::Key_F3), [] { mapview::ansicht::zoomminus(); });
    QMenu* masstab = sub(ansicht, "ViewMasstabItem", u8("Maßs&tab"));
    const char* masstabNamen[] = {"ViewMasstab02Item", "ViewMasstab08Item", "ViewMasstab14Item",
                                  "ViewMasstab20Item", "ViewMasstab26Item", "ViewMasstab32Item"};
    const char* masstabTexte[] = {"1: 100 000 000", "1: 10 000 000", "1: 1 000 000",
                                  "1: 100 000",     "1: 10 000",     "1: 1 000"};
    for (int i = 0; i < 6; ++i) {
        const int stufe = 2 + 6 * i;
        item(masstab, masstabNamen[i], masstabTexte[i], {}, [stufe] { mapview::ansicht::setmasstab(stufe); });
    }
    item(ansicht, "ViewMitteItem", "Zentrieren Kursor", QKeySequence(Qt::Key_F4), [] { mapview::ansicht::setmitte(1); });
    item(ansicht, "ViewPointItem", "&Zentrieren Punkt", QKeySequence(Qt::Key_F5), [] {
        if (ZentrForm)
            ZentrForm->show();
    });
    item(ansicht, "ViewSuchenItem", "Suchen", QKeySequence(Qt::Key_F6), [] {
        if (SuchForm)
            SuchForm->show();
    });
    item(ansicht, "ViewMessenItem", "Messung", QKeySequence(Qt::Key_F7), [&d] { d.messAnzeigen(); });
    item(ansicht, "ViewKalenderItem", "Kalender", QKeySequence("Ctrl+K"), [] {
        if (!TidekalForm)
            return;
        // Shown or already open: the window becomes the active one, so that
        // typed keys reach its date field.
        TidekalForm->show();
        TidekalForm->raise();
        TidekalForm->activateWindow();
        if (auto* f = TidekalForm->findChild<QWidget*>(QStringLiteral("DatumMaskEdit")))
            f->setFocus();
    });
    QMenu* bewegen = sub(ansicht, "ViewBewegenItem", "&Bewegen");
    item(bewegen, "ViewNachObenItem", "Nach Oben   Strg+^", {}, [] { mapview::ansicht::scrollkarte(8); });
    item(bewegen, "ViewNachLinksItem", "Nach Links    Strg+-->", {}, [] { mapview::ansicht::scrollkarte(6); });
    item(bewegen, "ViewNachRechtsItem", "Nach Rechts Strg+<--", {}, [] { mapview::ansicht::scrollkarte(2); });
    item(bewegen, "ViewNachUntenItem", "Nach Unten  Strg+v", {}, [] { mapview::ansicht::scrollkarte(4); });
    QMenu* filter = sub(ansicht, "ViewFilterItem", "&Filter");
    item(filter, "FilterAufItem", "Auf", {}, [this] { FilterAufItemClick(); });
    item(filter, "FilterZuItem", "Zu", {}, [this] { FilterZuItemClick(); });
    item(filter, "FilterExpandItem", "Erweitern", {}, [this] { FilterExpandItemClick(); });
    item(filter, "FilterCollapseItem", u8("Zurück"), {}, [this] { FilterCollapseItemClick(); });
    QAction* kurs = item(ansicht, "ViewKursItem", "K&ursfenster", {}, [this] { ViewKursItemClick(); });
    kurs->setEnabled(false);

    // --- Farbe ---
    QMenu* farbe = menu("FarbMenu", "&Farbe", "Farbeinstellungen");
    QAction* tag = item(farbe, "FarbTagItem", "&Tag", {}, [this] { FarbTagItemClick(); });
    tag->setCheckable(true);
    tag->setChecked(true);
    QAction* nacht = item(farbe, "FarbNachtItem", "&Nacht", {}, [this] { FarbNachtItemClick(); });
    nacht->setCheckable(true);
    item(farbe, "FarbeHintergrundItem", "&Hintergrund", {}, [this] { farbbefehl(Farben.Hintergrundfarbe); });
    QMenu* linien = sub(farbe, "FarbeLinienItem", "&Linien");
    item(linien, "FarbeGradItem", "Grad&netz", {}, [this] { farbbefehl(Farben.ClGrad); });
    item(linien, "FarbeWplItem", "&Routen", {}, [this] { farbbefehl(Farben.ClRoute); });
    item(linien, "FarbeEditRouteItem", "Editierte Route", {}, [this] { farbbefehl(Farben.ClEditRoute); });
    item(linien, "FarbeTrackItem", "T&rack", {}, [this] { farbbefehl(Farben.ClTrack); });
    QMenu* punkte = sub(farbe, "FarbePunkteItem", "&Punkte");
    item(punkte, "FarbeZielItem", "&Zielpunkt", {}, [this] { farbbefehl(Farben.ClZiel); });
    item(farbe, "FarbDefaultItem", "Stan&dard", {}, [this] { FarbDefaultItemClick(); });

    // --- Hilfe ---
    QMenu* hilfe = menu("HelpMenu", "&Hilfe", "Hilfethemen");
    item(hilfe, "HelpLegendeItem", "&Legende", QKeySequence(Qt::Key_F9), [] {
        if (LegendeForm)
            LegendeForm->show();
    });
    item(hilfe, "HelpHilfeItem", "&Inhalt F1", {}, [&d] { d.showhilfe(1); });
    item(hilfe, "HelpAboutItem", "Inf&o...", {}, [] {
        if (AboutBox)
            AboutBox->exec();
    });
    item(hilfe, "HelpUpdateItem", "Check &Update", {}, [] {
        if (VersionForm)
            VersionForm->checkUpdate();
    });

    // --- Tool bar ---
    QHBoxLayout* ziel = nullptr;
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
        b->setToolTip(a->text().remove(u'&'));
        b->setStatusTip(a->statusTip());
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
    ziel = new QHBoxLayout(mobHalter);
    ziel->setContentsMargins(0, 0, 0, 0);
    QToolButton* mobKnopf = knopf("MOBToolButton", "EditMOBItem", u8("Mann über Bord"));
    mobKnopf->hide(); // shown while a position source runs
    anzeigeReihe->addWidget(mobHalter);
    ziel = nullptr;
    auto* trenner = new QFrame(anzeigen);
    trenner->setFrameShape(QFrame::VLine);
    trenner->setFrameShadow(QFrame::Sunken);
    anzeigeReihe->addWidget(trenner);

    MasstabComboBox = new QComboBox(anzeigen);
    MasstabComboBox->setObjectName("MasstabComboBox");
    MasstabComboBox->setEditable(true);
    MasstabComboBox->setInsertPolicy(QComboBox::NoInsert);
    MasstabComboBox->addItems({"1:100 000 000", "1:10 000 000", "1:1 000 000", "1:100 000", "1:10 000", "1:1 000"});
    MasstabComboBox->setEditText("1:100 000 000");
    MasstabComboBox->setMinimumWidth(130);
    MasstabComboBox->lineEdit()->installEventFilter(this);
    connect(MasstabComboBox, &QComboBox::activated, this, [this] { MasstabComboBoxCloseUp(); });
    anzeigeReihe->addWidget(MasstabComboBox);

    OSMCheckBox = new QCheckBox(" OSM:", anzeigen);
    OSMCheckBox->setObjectName("OSMCheckBox");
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
        l->installEventFilter(this);
        panelReihe->addWidget(l);
        l->hide();
        return l;
    };
    LaLoPanel = panel("LaLoPanel", u8(" 54°00.000 N / 012°00.000 E"), 200);
    KursPanel = panel("KursPanel", u8("360°"), 40);
    GeschwPanel = panel("GeschwPanel", "00kn", 40);
    TiefePanel = panel("TiefePanel", "0.0m", 40);

    // --- Status bar ---
    StatusBar->setSizeGripEnabled(false);
    const int breiten[5] = {400, 200, 40, 72, 96};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(StatusBar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setFixedWidth(breiten[i]);
        StatusBar->addWidget(l);
        StatusPanel[i] = l;
    }
    StatusPanel[4]->setText("Halvorix");
    StatusBar->setMouseTracking(true);
    StatusBar->installEventFilter(this);
    StatusBarPopupMenu = new QMenu(this);
    StatusBarPopupMenu->setObjectName("StatusBarPopupMenu");
    StatusBarPopupMenu->addAction("Measure", this, [&d] { d.messAnzeigen(); });
    StatusBarPopupMenu->addAction("Units", this, [this] { EinheitenItemClick(); });
    StatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StatusBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { StatusBarPopupMenu->popup(StatusBar->mapToGlobal(p)); });

    // --- Dialogs ---
    dateidialog = [this](Dialogart art) {
        QFileDialog dlg(this);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setDirectory(DialogOrdner.isEmpty() ? platform::ordner().Projektordner : DialogOrdner);
        QStringList filter;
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
        w.filter = int(filter.indexOf(dlg.selectedNameFilter())) + 1;
        if (w.filter < 1)
            w.filter = 1;
        return w;
    };
    farbdialog = [this](QColor& c) {
        const QColor neu = QColorDialog::getColor(c, this, QString(), QColorDialog::DontUseNativeDialog);
        if (!neu.isValid())
            return false;
        c = neu;
        return true;
    };
    meldung = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    frage = [this](const QString& text) {
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };

    // --- Services of the main window for the map and the other windows ---
    QPointer<TPelagorForm> selbst(this);
    Dienste.kopieren = [selbst] {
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
        if (aktiv && aktiv != selbst && aktiv != KartenForm)
            return; // the tool windows copy their own content
        const QImage kopie = mapview::ansicht::kopierekarte(kartenbild(), Maus.ZoomboxAktiv != 0, Maus.Zoombox);
        if (!kopie.isNull())
            QGuiApplication::clipboard()->setImage(kopie);
    };
    // A screen redraw names its scale.
    mapview::abonniere<mapview::Meldung::Neugezeichnet>(this, [this] {
        if (Karte.Exportmodus == 0)
            MasstabComboBox->setEditText(
                mapview::masstabText(Masstabtabelle[klemmeMasstab(Karte.Masstab)].Nenner));
    });
    Dienste.lalopanelSichtbar = [selbst] { return selbst && selbst->LaLoPanel->isVisible(); };
    // The write test of the project folder decides whether the editors can save.
    mapview::abonniere<mapview::Meldung::ProjektEingerichtet>(this, [this](const bool& ok) {
        for (const char* n : {"EditPunktItem", "EditRouteItem"})
            if (QAction* a = aktion(n))
                a->setEnabled(ok);
    });
}

// --- File commands ------------------------------------------------------------

void TPelagorForm::FileSeegebOpenItemClick()
{
    const Dateiwahl w = dateidialog(Dialogart::Projekt);
    if (w.filter == 0 || !QFileInfo(w.pfad).isFile())
        return;
    const QFileInfo fi(w.pfad);
    Einst.Projekt = fi.absoluteFilePath();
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
    const QString projekt = o.Benutzerordner + QStringLiteral("Pelagor.txt");
    // The new project replaces the working data and this file: ask first.
    if (QFileInfo::exists(projekt) &&
        !frage(u8("Die Projektdatei %1 besteht schon. Ein neues Projekt ersetzt sie und alle "
                  "importierten Daten. Fortfahren?")
                   .arg(QDir::toNativeSeparators(projekt))))
        return;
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
    if (bild.isNull() || !bild.convertToFormat(QImage::Format_RGB888).save(&puffer, "BMP"))
        return false;
    return platform::schreibeSicher(pfad, daten);
}
} // namespace app

void TPelagorForm::FileSaveAsItemClick()
{
    const Dateiwahl w = dateidialog(Dialogart::Speichern);
    if (w.filter == 0 || w.pfad.isEmpty())
        return;
    const QString pfad = app::speichername(w.pfad, w.filter);
    if (QFileInfo::exists(pfad) &&
        !frage(u8("%1 besteht bereits. Ersetzen?").arg(QDir::toNativeSeparators(pfad))))
        return;
    const QFileInfo fi(pfad);
    switch (w.filter) {
    case 1:
        Einst.Projekt = fi.absoluteFilePath();
        platform::ordner().Projektordner = platform::mitSchraegstrich(fi.absolutePath());
        if (ProjektForm)
            ProjektForm->saveproj();
        if (KartenForm)
            KartenForm->setWindowTitle(fi.fileName());
        break;
    case 2:
        if (!app::speichereBitmap(kartenbild(), pfad))
            meldung(u8("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(pfad)));
        break;
    default:
        meldung(u8("GeoTIFF-Dateien schreibt der Befehl \"Speichern\" (Strg+S)."));
        break;
    }
}

void TPelagorForm::FilePrintItemClick()
{
#ifdef PELAGOR_DRUCKEN
    QPrinter& p = app::drucker();
    QPrintDialog dlg(&p, this);
    dlg.setMinMax(1, 1);
    dlg.setFromTo(1, 1);
    if (dlg.exec() != QDialog::Accepted)
        return;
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
    if (w.filter == 0 || w.pfad.isEmpty() || !ProjektForm)
        return;
    switch (w.filter) {
    case 1:
        for (const QString& z : app::ordnerzeilen(QFileInfo(w.pfad).absolutePath()))
            ProjektForm->adddaten(z);
        break;
    case 2:
        ProjektForm->DateiListBox->clear();
        ProjektForm->DateiListBox->addItem(w.pfad);
        Dienste.adddateien({w.pfad});
        break;
    case 3: ProjektForm->adddaten("Osm=" + w.pfad); break;
    case 4: ProjektForm->adddaten(w.pfad); break;
    case 5: ProjektForm->adddaten("Image=" + w.pfad); break;
    case 6: ProjektForm->adddaten("Hgt=" + w.pfad); break;
    case 7: ProjektForm->adddaten("Enc=" + w.pfad); break;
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
    QApplication::setPalette(app::nachtpalette(Farben.SystemFarben));
    Ebenen.Nachtfarben = 1;
}

// --- Tool bar controls ------------------------------------------------------------

void TPelagorForm::MasstabComboBoxCloseUp()
{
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
    navigation::setzeText("ZBreiteMaskEdit", platform::fromCp1252(makebreite(Einst.Hochwertzi)));
    navigation::setzeText("ZLaengeMaskEdit", platform::fromCp1252(makelaenge(Einst.Rechtswertzi)));
    if (KursForm)
        KursForm->show();
}

// --- Man overboard and position copy ---------------------------------------------

void TPelagorForm::EditMOBItemClick()
{
    app::insKlemmbrett(app::mobzeile());
    addgpxpunkt();
    if (PunkteForm && PunkteForm->isVisible())
        PunkteForm->setposition(Schiff.Hochwertsh, Schiff.Rechtswertsh);
}

void TPelagorForm::EditCopyPositionItemClick()
{
    const QByteArray text = app::positionskopie();
    app::insKlemmbrett(text);
    app::schreibeKursorposition(text);
    if (PunkteForm && PunkteForm->isVisible())
        PunkteForm->setposition(Maus.MausHochwert, Maus.MausRechtswert);
}

// --- Status bar and window events -------------------------------------------------

void TPelagorForm::StatusBarMouseMove(int x)
{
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
    if (knopf == Qt::LeftButton && !(MessForm && MessForm->isVisible()) && d > 0 && d < 380)
        Dienste.messAnzeigen();
}

void TPelagorForm::FormResize()
{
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
                if (feld->hasSelectedText() && feld->selectionEnd() == feld->text().size()) {
                    const QString getippt = feld->text().left(feld->selectionStart());
                    if (MasstabComboBox->findText(getippt, Qt::MatchExactly) >= 0)
                        MasstabComboBox->setEditText(getippt);
                }
                MasstabComboBoxCloseUp();
                return true;
            }
        }
    } else if (FilterTreeView && o == FilterTreeView->viewport()) {
        // Queued: the tree selects on the press, this reads the selection after the release.
        if (e->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, [this] { FilterTreeViewMouseUp(); }, Qt::QueuedConnection);
    } else if (FilterTreeView && o == FilterTreeView) {
        if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            FilterTreeViewKeyUp();
    } else if (o == NavDateiEdit) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                NavUebernButton->setFocus();
                return true;
            }
        }
    } else if (o == NavStringEdit || o == MagvarEdit) {
        if (e->type() == QEvent::MouseButtonPress)
            NavStringEditClick();
    }
    return QMainWindow::eventFilter(o, e);
}

namespace app {

QPalette nachtpalette(const QPalette& tag)
{
    QPalette p = tag;
    const QColor dunkel(64, 64, 64), schwarz(0, 0, 0), grau(160, 160, 160);
    // Disabled items (a menu command that cannot run now) are drawn in a
    // grey nearer the background than that of the enabled ones, and without
    // the light relief under their text that the day colours give.
    const QColor gesperrt(104, 104, 104);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor schrift = g == QPalette::Disabled ? gesperrt : grau;
        p.setColor(g, QPalette::Window, dunkel);
        p.setColor(g, QPalette::Base, dunkel);
        p.setColor(g, QPalette::AlternateBase, dunkel);
        p.setColor(g, QPalette::Button, dunkel);
        p.setColor(g, QPalette::WindowText, schrift);
        p.setColor(g, QPalette::Text, schrift);
        p.setColor(g, QPalette::ButtonText, schrift);
        p.setColor(g, QPalette::Highlight, schwarz);
    }
    p.setColor(QPalette::Disabled, QPalette::Light, dunkel);
    return p;
}

} // namespace app
