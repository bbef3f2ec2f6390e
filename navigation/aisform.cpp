/*
 * Builds and runs the AIS window, which shows one entry of the shared target table `Ais` and edits
 * the per-target flag colours and follow mode. The map calls zeichneais with a table index.
 * listeais then stores that index, its MMSI and its decimal text in `Ais` as the selection, and
 * fills the list from ais::detailzeilen. The buttons, check boxes and context menu all act on that
 * selection, and any change to what the map draws ends with karteNeu. Hiding the window, including
 * when ageing reports that the selection expired, clears the selection and follow mode.
 */
#include "navigation/aisform.h"
#include "mapview/meldungen.h"
#include "platform/hinweis.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "coords/geostring.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "navigation/ais.h"
#include "navigation/aislayer.h"
#include "navigation/aistexte.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/einstellungen.h"
#include "platform/sicheroeffnen.h"

TAisForm* AisForm = nullptr;

namespace {

// The map reads `Ais` only while it draws, so colour, flag and reset changes take effect only
// through this redraw; nothing happens if the map window does not exist.
void karteNeu()
{
    if (KartenForm) KartenForm->neuzeichnen();
}

// %1 is filled with the host from aisschiffsseitenhost, for both the button's hint and the menu
// item's hint.
const QString SeitenHinweis = QStringLiteral("Show ship details on the web (%1)");

} // namespace

// Reads the settings key "AisSchiffsseite" on every call and falls back to the built-in host when
// the key is absent. The www action therefore follows a changed setting, while the tooltips keep
// the host read at construction.
QString aisschiffsseitenhost()
{
    platform::Einstellungen reg;
    return reg.readString("AisSchiffsseite", QStringLiteral("www.marinetraffic.com"));
}

// The list takes all spare height (stretch 1) above a fixed 56-pixel panel, and both open the same
// context menu at the click point. Every button and menu action goes to a named handler. The
// colour picker and page opener are std::function members, so the handlers call whatever is
// assigned to them; the constructor assigns the dialog-based ones.
TAisForm::TAisForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AisForm");
    setWindowTitle(QString::fromUtf8("AIS"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(platform::fensterSchrift("MS Sans Serif", 8, true));
    resize(304, 325);
    move(1549, 234);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setFont(platform::fensterSchrift("Courier New", 8, true));
    ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    haupt->addWidget(ListBox, 1);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName("BottomPanel");
    BottomPanel->setFixedHeight(56);
    BottomPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    haupt->addWidget(BottomPanel);
    auto* unten = new QHBoxLayout(BottomPanel);

    ShipnameCheckBox = new QCheckBox("Name", BottomPanel);
    ShipnameCheckBox->setObjectName("ShipnameCheckBox");
    platform::setzeHinweis(ShipnameCheckBox, "Show ship name in chart");
    ColBitBtn = new QPushButton("Color", BottomPanel);
    ColBitBtn->setObjectName("ColBitBtn");
    platform::setzeHinweis(ColBitBtn, "Set color");
    CentreCheckBox = new QCheckBox("Centre", BottomPanel);
    CentreCheckBox->setObjectName("CentreCheckBox");
    WWWBitBtn = new QPushButton("www", BottomPanel);
    WWWBitBtn->setObjectName("WWWBitBtn");
    platform::setzeHinweis(WWWBitBtn, SeitenHinweis.arg(aisschiffsseitenhost()));
    unten->addWidget(ShipnameCheckBox);
    unten->addWidget(ColBitBtn);
    unten->addWidget(CentreCheckBox);
    unten->addStretch(1);
    unten->addWidget(WWWBitBtn, 0, Qt::AlignTop | Qt::AlignRight);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    auto eintrag = [this](const char* name, const QString& text, const QString& hint) {
        QAction* a = PopupMenu->addAction(text);
        a->setObjectName(name);
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        return a;
    };
    CopyItem = eintrag("CopyItem", "Copy", "Copy text to clipboard");
    NameItem = eintrag("NameItem", "Name", "Show / hide ship name in chart");
    ColorItem = eintrag("ColorItem", "Color", "Set solor");
    wwwItem = eintrag("wwwItem", "www", SeitenHinweis.arg(aisschiffsseitenhost()));
    N1 = PopupMenu->addSeparator();
    N1->setObjectName("N1");
    ColorresetItem = eintrag("ColorresetItem", "Reset color", {});
    ResetallItem = eintrag("ResetallItem", "Reset all", "Reset all AIS-data");

    connect(ListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu->popup(ListBox->mapToGlobal(p)); });
    connect(BottomPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu->popup(BottomPanel->mapToGlobal(p)); });
    connect(ShipnameCheckBox, &QCheckBox::clicked, this, [this] { ShipnameCheckBoxClick(); });
    connect(ColBitBtn, &QPushButton::clicked, this, [this] { ColBitBtnClick(); });
    connect(CentreCheckBox, &QCheckBox::clicked, this, [this] { CentreCheckBoxClick(); });
    connect(WWWBitBtn, &QPushButton::clicked, this, [this] { wwwItemClick(); });
    connect(CopyItem, &QAction::triggered, this, [this] { CopyItemClick(); });
    connect(NameItem, &QAction::triggered, this, [this] { NameItemClick(); });
    connect(ColorItem, &QAction::triggered, this, [this] { ColorItemClick(); });
    connect(wwwItem, &QAction::triggered, this, [this] { wwwItemClick(); });
    connect(ColorresetItem, &QAction::triggered, this, [this] { ColorresetItemClick(); });
    connect(ResetallItem, &QAction::triggered, this, [this] { ResetallItemClick(); });

    // Returns false on cancel and leaves c untouched. The same dialog is reused every time and
    // starts from the colour passed in.
    farbwahl = [this](platform::TColor& c) {
        // made when first asked for: few ever open it, and it is costly to make
        if (!ColorDialog) {
            ColorDialog = new QColorDialog(this);
            ColorDialog->setObjectName("ColorDialog");
        }
        ColorDialog->setCurrentColor(platform::toQColor(c));
        if (ColorDialog->exec() != QDialog::Accepted) return false;
        c = platform::fromQColor(ColorDialog->selectedColor());
        return true;
    };
    oeffneSeite = [this](const QUrl& u) { platform::oeffneSicher(u.toString(), this); };

    // Every entry of the colour table starts in the map's background colour.
    for (auto& f : Ais.AisFarben) f = {0, Farben.Hintergrundfarbe};

    // Ageing sends this when it clears the entry this window shows; hiding then runs hideEvent,
    // which drops the selection.
    mapview::abonniere<mapview::Meldung::AisAuswahlAbgelaufen>(this, [this] { hide(); });
}

// An index outside 0..255 changes nothing. Choosing a target other than the current selection
// turns following off before listeais makes it the selection; choosing the same target again keeps
// follow mode. px and py receive the target's pixel from geotopixel.
void TAisForm::zeichneais(int x, int32_t& px, int32_t& py)
{
    if (x < 0 || x >= AisZielAnzahl) return;
    const TAisZiel& z = Ais.AisZiele[std::size_t(x)];
    if (z.Mmsi != Ais.AisAuswahlMmsi) {
        Ais.AisFolgen = false;
        CentreCheckBox->setChecked(false);
    }
    listeais(x);
    ShipnameCheckBox->setChecked(Ais.AisNamenfahnen != 0);
    ColBitBtn->setEnabled(Ais.AisNamenfahnen != 0);
    show();
    geotopixel(ais::breite(z), ais::laenge(z), px, py);
}

// Same range check, but it only refills the list: it does not show the window or touch follow
// mode, the check boxes or px/py.
void TAisForm::zeichneais(int x)
{
    if (x < 0 || x >= AisZielAnzahl) return;
    listeais(x);
}

// Does no range check, so callers must pass 0..255. Stores the selection in `Ais` even for a free
// entry (MMSI 0, text "0"). The position strings from makebreite/makelaenge are converted from
// Windows-1252 before they go to the list.
void TAisForm::listeais(int x)
{
    const TAisZiel& z = Ais.AisZiele[std::size_t(x)];
    Ais.AisAuswahl = x;
    Ais.AisAuswahlMmsi = z.Mmsi;
    Ais.AisMmsiText = std::to_string(z.Mmsi);
    ListBox->clear();
    ListBox->addItems(ais::detailzeilen(z, platform::fromCp1252(makebreite(ais::breite(z))),
                                        platform::fromCp1252(makelaenge(ais::laenge(z)))));
}

// Joins the list lines with CRLF, including one after the last line; an empty list puts an empty
// string on the clipboard.
void TAisForm::copyais()
{
    QString t;
    for (int i = 0; i < ListBox->count(); ++i) t += ListBox->item(i)->text() + "\r\n";
    QApplication::clipboard()->setText(t);
}

// The colour button is enabled exactly when flags are on; zeichneais applies the same rule when it
// shows the window.
void TAisForm::ShipnameCheckBoxClick()
{
    Ais.AisNamenfahnen = ShipnameCheckBox->isChecked() ? 1 : 0;
    ColBitBtn->setEnabled(Ais.AisNamenfahnen != 0);
    karteNeu();
}

// setChecked does not emit clicked, so the menu item flips the box and then calls the click
// handler itself.
void TAisForm::NameItemClick()
{
    ShipnameCheckBox->setChecked(!ShipnameCheckBox->isChecked());
    ShipnameCheckBoxClick();
}

// Example: with no colour entry for the selection and entries 3 and 7 free, k becomes 3, and the
// picker starts from entry 3's colour, which is the background colour after any reset.
void TAisForm::ColBitBtnClick()
{
    // The selected target's entry (the highest one with its MMSI), else the
    // first free one, else the last.
    int k = -1;
    for (int i = AisZielAnzahl - 1; i >= 0 && k < 0; --i)
        if (Ais.AisFarben[std::size_t(i)].Mmsi == Ais.AisAuswahlMmsi) k = i;
    if (k < 0) {
        k = AisZielAnzahl - 1;
        for (int i = 0; i < AisZielAnzahl - 1; ++i)
            if (Ais.AisFarben[std::size_t(i)].Mmsi <= 0) { k = i; break; }
    }
    platform::TColor farbe = Ais.AisFarben[std::size_t(k)].Farbe;
    // Cancelling, or an unset farbwahl, leaves the colour table unchanged.
    if (!farbwahl || !farbwahl(farbe)) return;
    // Only this target's entry changes; free entries are found by search, so
    // no neighbour needs clearing (a full table gives up entry 255).
    Ais.AisFarben[std::size_t(k)] = {Ais.AisAuswahlMmsi, farbe};
    karteNeu();
}

// Checking the box centres the map on the selection once (latitude and longitude in degrees) and
// sets AisFolgen; keeping the map centred afterwards depends on whoever reads AisFolgen.
void TAisForm::CentreCheckBoxClick()
{
    if (CentreCheckBox->isChecked() && Ais.AisAuswahl >= 0) {
        const TAisZiel& z = Ais.AisZiele[std::size_t(Ais.AisAuswahl)];
        Karte.Hochwert = ais::breite(z);
        Karte.Rechtswert = ais::laenge(z);
        karteNeu();
        Ais.AisFolgen = true;
    } else {
        Ais.AisFolgen = false;
    }
}

// Frees every colour entry (MMSI 0) and sets it to the background colour, so every flag falls back
// to the background.
void TAisForm::ColorresetItemClick()
{
    for (auto& f : Ais.AisFarben) f = {0, Farben.Hintergrundfarbe};
    karteNeu();
}

// Unlike Reset color, this also empties the target table and hides the window, and hideEvent then
// clears the selection.
void TAisForm::ResetallItemClick()
{
    for (auto& f : Ais.AisFarben) f = {0, Farben.Hintergrundfarbe};
    ais::leereTabelle();
    hide();
    karteNeu();
}

// Requires a listed target, because AisMmsiText stays empty until listeais runs. The URL from
// ais::schiffsseite is opened only if it is valid and non-empty and an opener is set.
void TAisForm::wwwItemClick()
{
    if (Ais.AisMmsiText.empty()) return;
    const QUrl u = ais::schiffsseite(QByteArray::fromStdString(Ais.AisMmsiText), aisschiffsseitenhost());
    if (u.isValid() && !u.isEmpty() && oeffneSeite) oeffneSeite(u);
}

// Runs on every hide (close button, Reset all or expiry), so afterwards the map treats no target
// as selected or followed.
void TAisForm::hideEvent(QHideEvent* e)
{
    Ais.AisAuswahl = -1;
    Ais.AisAuswahlMmsi = -1;
    Ais.AisFolgen = false;
    CentreCheckBox->setChecked(false);
    QDialog::hideEvent(e);
}

// F1 opens the help topic and is consumed; every other key, Escape included, goes to QDialog.
void TAisForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(17000);
        return;
    }
    QDialog::keyPressEvent(e);
}
