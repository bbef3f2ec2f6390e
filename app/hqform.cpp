/*
 * Dialog for saving the map as an image: resolution, orientation, file format and file name are
 * chosen here and handed to hqexport. Choosing a format rewrites the name's extension through
 * hqexport::mitEndung. The Name button opens a save dialog that keeps its filter and the format
 * choice in step both ways. Every show resets the name to the user folder, and every accept runs
 * exportiereAuswahl, which reports a missing name or an export error through meldung.
 */
#include "app/hqform.h"
#include "platform/meldungsbox.h"

#include "app/einstellboxen.h"
#include "mapview/hqexport.h"
#include "platform/standardsymbol.h"
#include "platform/ordner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

THQForm* HQForm = nullptr;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The same text serves as tooltip and status tip.
void hinweis(QWidget* w, const QString& text)
{
    w->setToolTip(text);
    w->setStatusTip(text);
}

// A small sheet of paper in landscape or portrait with a bit of map on it.
QPixmap blatt(bool hoch)
{
    // The sheet is 24x32 in portrait and 32x24 in landscape, centred on a transparent 34x34
    // square; landscape gives x0 = 1 and y0 = 5.
    const int w = hoch ? 24 : 32, h = hoch ? 32 : 24;
    QPixmap p(34, 34);
    p.fill(Qt::transparent);
    QPainter g(&p);
    const int x0 = (34 - w) / 2, y0 = (34 - h) / 2;
    g.setPen(Qt::black);
    g.setBrush(QColor(255, 255, 220));
    // Width and height are reduced by one because drawRect with a one-pixel pen covers one pixel
    // more than the given size.
    g.drawRect(x0, y0, w - 1, h - 1);
    g.setPen(QColor(64, 128, 255));
    g.drawLine(x0 + 3, y0 + h - 6, x0 + w / 2, y0 + h / 2);
    g.drawLine(x0 + w / 2, y0 + h / 2, x0 + w - 4, y0 + 4);
    return p;
}

hqexport::Format alsFormat(int item)
{
    // Indices outside 0..3 are clamped to the nearest format, so -1 (nothing selected) becomes the
    // first.
    return hqexport::Format(std::clamp(item, 0, 3));
}

const QStringList& filterListe()
{
    // The order matches FormatRadioGroup's items, because DNameBitBtnClick converts between filter
    // and format by position.
    static const QStringList f = {"Bitmap (*.bmp)", "Jpeg (*.jpg)", "Geotiff 8 Bit (*.tif)",
                                  "Geotiff 24 Bit (*.tif)"};
    return f;
}

} // namespace

THQForm::THQForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("HQForm");
    setWindowTitle(u8("Karte speichern"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    HqModeRadioGroup = new app::RadioGruppe(u8("Auflösung"), {"1280*960", "2000*1500", "4000*3000", "6000*4500",
                                                               "8000*6000"},
                                            1, this);
    HqModeRadioGroup->setObjectName("HqModeRadioGroup");
    hinweis(HqModeRadioGroup, u8("Auflösung in Pixel"));
    // The second resolution is preselected; exportmodus combines the chosen one with the
    // orientation.
    HqModeRadioGroup->setItemIndex(1);

    QuerRadioButton = new QRadioButton("Quer", this);
    QuerRadioButton->setObjectName("QuerRadioButton");
    hinweis(QuerRadioButton, "Querformat");
    QuerRadioButton->setChecked(true);
    HochRadioButton = new QRadioButton("Hoch", this);
    HochRadioButton->setObjectName("HochRadioButton");
    hinweis(HochRadioButton, "Hochformat");
    QuerImage = new QLabel(this);
    QuerImage->setObjectName("QuerImage");
    QuerImage->setPixmap(blatt(false));
    HochImage = new QLabel(this);
    HochImage->setObjectName("HochImage");
    HochImage->setPixmap(blatt(true));

    FormatRadioGroup =
        new app::RadioGruppe("Format", {"Bitmap", "Jpeg", "Geotiff 8 Bit", "Geotiff 24Bit"}, 1, this);
    FormatRadioGroup->setObjectName("FormatRadioGroup");
    hinweis(FormatRadioGroup, "BildFormat");
    FormatRadioGroup->setItemIndex(0);
    connect(FormatRadioGroup, &app::RadioGruppe::geklickt, this, [this] { FormatRadioGroupClick(); });

    DNameEdit = new QLineEdit(this);
    DNameEdit->setObjectName("DNameEdit");
    DNameEdit->setMinimumWidth(320);
    DNameBitBtn = new QPushButton("Name", this);
    DNameBitBtn->setObjectName("DNameBitBtn");
    DNameBitBtn->setAutoDefault(false);
    connect(DNameBitBtn, &QPushButton::clicked, this, [this] { DNameBitBtnClick(); });


    OKBitBtn = new QPushButton("OK", this);
    platform::standardSymbolSetzen(OKBitBtn, QStyle::SP_DialogOkButton);
    OKBitBtn->setObjectName("OKBitBtn");
    // OK accepts the dialog, which triggers the export connected below.
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    AbbrBitBtn = new QPushButton("Abbr.", this);
    platform::standardSymbolSetzen(AbbrBitBtn, QStyle::SP_DialogCancelButton);
    AbbrBitBtn->setObjectName("AbbrBitBtn");
    connect(AbbrBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* lage = new QGridLayout;
    auto* orient = new QGridLayout;
    orient->addWidget(QuerImage, 0, 0);
    orient->addWidget(QuerRadioButton, 0, 1);
    orient->addWidget(HochImage, 1, 0);
    orient->addWidget(HochRadioButton, 1, 1);
    orient->setRowStretch(2, 1);
    lage->addWidget(HqModeRadioGroup, 0, 0);
    lage->addLayout(orient, 0, 1);
    lage->addWidget(FormatRadioGroup, 0, 2);
    auto* name = new QHBoxLayout;
    name->addWidget(DNameEdit, 1);
    name->addWidget(DNameBitBtn);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OKBitBtn);
    knoepfe->addWidget(AbbrBitBtn);
    auto* gesamt = new QVBoxLayout(this);
    gesamt->addLayout(lage);
    gesamt->addLayout(name);
    gesamt->addLayout(knoepfe);

    // meldung can be replaced; by default it opens a message window titled like this dialog.
    meldung = [this](const QString& text) { platform::meldungsfenster(this, windowTitle(), text); };

    // Whether shown by the save command or directly: OK exports.
    connect(this, &QDialog::accepted, this, [this] { exportiereAuswahl(); });
}

void THQForm::FormatRadioGroupClick()
{
    // Runs on every format click and every show, giving the name the extension of the chosen
    // format.
    DNameEdit->setText(hqexport::mitEndung(DNameEdit->text(), alsFormat(FormatRadioGroup->itemIndex())));
}

QFileDialog* THQForm::saveDialog()
{
    // Made when first needed: a file dialog watches its folder from its
    // creation on, and one made at start kept reading every file of the
    // working folder for the whole run (and the program's end waited for it).
    if (!SaveDialog) {
        SaveDialog = new QFileDialog(this);
        SaveDialog->setObjectName("SaveDialog");
        SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog->setFileMode(QFileDialog::AnyFile);
        SaveDialog->setDefaultSuffix("bmp");
        SaveDialog->setNameFilters(filterListe());
        SaveDialog->setSizeGripEnabled(true);
    }
    return SaveDialog;
}

void THQForm::DNameBitBtnClick()
{
    saveDialog();
    // Clamped like alsFormat, so filterListe().at always gets an index in range.
    const int item = std::clamp(FormatRadioGroup->itemIndex(), 0, 3);
    const QFileInfo info(DNameEdit->text());
    // With an empty name, the save dialog keeps its last folder and file.
    if (!DNameEdit->text().isEmpty()) {
        SaveDialog->setDirectory(info.absolutePath());
        SaveDialog->selectFile(info.fileName());
    }
    SaveDialog->selectNameFilter(filterListe().at(item));
    // Cancelling, or accepting without a file, leaves both name and format unchanged.
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    DNameEdit->setText(SaveDialog->selectedFiles().constFirst());
    // The chosen filter sets the format back; a filter not in the list leaves the format as it
    // was.
    const int index = int(filterListe().indexOf(SaveDialog->selectedNameFilter()));
    if (index >= 0)
        FormatRadioGroup->setItemIndex(index);
}

int THQForm::exportmodus() const
{
    // When no resolution is selected, the first one is used.
    return hqexport::exportmodus(std::max(0, HqModeRadioGroup->itemIndex()), HochRadioButton->isChecked());
}

void THQForm::showEvent(QShowEvent* e)
{
    // Each time the dialog opens, the name starts from the user folder with
    // the extension of the format chosen last time.
    DNameEdit->setText(platform::ordner().Benutzerordner + "Pelagor.bmp");
    // Gives the reset name the extension of the current format.
    FormatRadioGroupClick();
    QDialog::showEvent(e);
    // Centred after the base show, on the screen the dialog is on.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Focus starts on Abbr., so activating the focused button cancels rather than exports.
    AbbrBitBtn->setFocus();
}

bool THQForm::exportiereAuswahl()
{
    // Blanks around the name are dropped; a name of only blanks counts as missing.
    const QString name = DNameEdit->text().trimmed();
    if (name.isEmpty()) {
        meldung(u8("Kein Dateiname angegeben."));
        return false;
    }
    // An empty string from hqexport::exportiere means success; any other text is shown as the
    // error.
    const QString fehler =
        hqexport::exportiere(exportmodus(), alsFormat(FormatRadioGroup->itemIndex()), name);
    if (!fehler.isEmpty()) {
        meldung(fehler);
        return false;
    }
    return true;
}
