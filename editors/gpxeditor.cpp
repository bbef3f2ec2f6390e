/*
 * Implements the common base of the GPX editors. Helpers build the fields, the buttons and the
 * replaceable dialog callbacks, and the button handlers run the open, save and delete flow. The
 * Save button's enabled state serves as the unsaved-changes flag: setsave sets it, while speichern
 * and abfrage read it. Subclasses supply the file-name setting, GPX reading and writing, the
 * project line and the start of a new file. showEvent starts a new file when none has been started
 * yet.
 */
#include "editors/gpxeditor.h"
#include "platform/meldungsbox.h"

#include "editors/achtungform.h"
#include "editors/dateidialog.h"
#include "editors/gemeinsam.h"
#include "editors/gpxtext.h"
#include "mapview/dienste.h"
#include "mapview/kartenform.h"
#include "platform/ordner.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

QLineEdit* TGpxEditorForm::feld(const char* name, int laenge)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    // A laenge of 0 or less keeps QLineEdit's own limit.
    if (laenge > 0)
        e->setMaxLength(laenge);
    return e;
}

void TGpxEditorForm::positionsfelder()
{
    GeoposEdit = feld("GeoposEdit", 255);
    GeoposxLabel = new QLabel(editors::positionText(0, 0), this);
    GeoposxLabel->setObjectName("GeoposxLabel");
    GeoposxLabel->setFont(editors::festeSchrift());
    GeoposxLabel->setTextFormat(Qt::PlainText);
    // The label is refreshed on every edit. An unreadable text shows whatever liesPosition wrote
    // into the zero-initialised values.
    connect(GeoposEdit, &QLineEdit::textChanged, this, [this] {
        double lat = 0, lon = 0;
        editors::liesPosition(GeoposEdit->text(), lat, lon);
        GeoposxLabel->setText(editors::positionText(lat, lon));
    });
}

QPushButton* TGpxEditorForm::knopf(const char* name, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void TGpxEditorForm::dateiknoepfe()
{
    NeuBitBtn = knopf("NeuBitBtn", "&New");
    OpenBitBtn = knopf("OpenBitBtn", "&Open");
    SaveBitBtn = knopf("SaveBitBtn", "&Save");
    SaveBitBtn->setEnabled(false);
    DelBitBtn = knopf("DelBitBtn", "&Delete");
    CentreBitBtn = knopf("CentreBitBtn", "&Centre");
    connect(NeuBitBtn, &QPushButton::clicked, this, [this] { NeuBitBtnClick(); });
    connect(OpenBitBtn, &QPushButton::clicked, this, [this] { OpenBitBtnClick(); });
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
    connect(DelBitBtn, &QPushButton::clicked, this, [this] { DelBitBtnClick(); });
    connect(CentreBitBtn, &QPushButton::clicked, this, [this] { CentreBitBtnClick(); });
}

void TGpxEditorForm::dialoge(const char* oeffnen, const char* speichern, const char* loeschen)
{
    // The filter pointers are captured as given, so they must stay valid as long as the form lives
    // (string literals, for example).
    PunkteOpenDialog = [this, oeffnen] {
        return editors::oeffneDateiDialog(this, QString(), platform::ordner().Benutzerordner, oeffnen);
    };
    PunkteSaveDialog = [this, speichern](const QString& vorschlag) {
        return editors::speichereDateiDialog(this, vorschlag, speichern);
    };
    PunkteDelOpenDialog = [this, loeschen] {
        return editors::oeffneDateiDialog(this, "Delete", platform::ordner().Benutzerordner, loeschen);
    };
    Achtung = [this] { return editors::frageUngespeichert(this); };
    Meldung = [this](const QString& text) { platform::meldungsfenster(this, windowTitle(), text); };
}

void TGpxEditorForm::namensfeld(QLineEdit* feld, const char* ersatz)
{
    // The substitute is applied only when editing finishes, so the field may be empty while the
    // user is typing.
    connect(feld, &QLineEdit::editingFinished, this, [feld, ersatz] {
        if (feld->text().isEmpty())
            feld->setText(QString::fromLatin1(ersatz));
    });
    namensfeld_ = feld;
}

QByteArray TGpxEditorForm::neueNummer(const char* vorsatz)
{
    // Marks a file as started, so showEvent does not start another one.
    gestartet_ = true;
    QByteArray nummer;
    const QString datei = editors::freieDatei(platform::ordner().Benutzerordner, vorsatz, &nummer);
    dateiname() = datei;
    setWindowTitle(datei);
    return nummer;
}

int TGpxEditorForm::fokuswechsel(QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        return 1;
    if (e->type() != QEvent::FocusOut)
        return 0;
    const auto grund = static_cast<QFocusEvent*>(e)->reason();
    // A FocusOut caused by window activation or a popup gives 0. Any other reason, such as Tab or
    // a click into another field, gives -1.
    return grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason ? -1 : 0;
}

void TGpxEditorForm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F1: Dienste.showhilfe(hilfethema_); return;
    case Qt::Key_Escape:
        if (namensfeld_)
            namensfeld_->setFocus();
        return;
    case Qt::Key_Return:
    // Enter and Return are swallowed, so QDialog never accepts or closes on them.
    case Qt::Key_Enter: return;
    default: QDialog::keyPressEvent(e);
    }
}

void TGpxEditorForm::setsave(bool geaendert)
{
    // Saving is possible only with a change and a non-empty position text.
    SaveBitBtn->setEnabled(geaendert && !GeoposEdit->text().isEmpty());
}

bool TGpxEditorForm::speichern()
{
    // A disabled Save button means nothing is unsaved, so nothing is written.
    if (!SaveBitBtn->isEnabled())
        return false;
    if (!savegpx(dateiname())) {
        // Nothing was written: say so and keep the changes marked as unsaved.
        if (Meldung)
            Meldung(QString::fromUtf8("Die Datei kann nicht geschrieben werden:\n") + dateiname());
        return false;
    }
    // The order is: project entry, subclass hook, then clearing the unsaved flag.
    editors::insProjekt(projektzeile());
    dateiGewechselt();
    setsave(false);
    return true;
}

bool TGpxEditorForm::abfrage()
{
    editors::aenderungenAbfragen(SaveBitBtn->isEnabled(), Achtung, [this] { speichern(); },
                                 [this] { setsave(false); });
    // Ja with a successful write, or Nein, disables Save and lets the action go on. Cancel, or a
    // failed write, leaves Save enabled and gives false.
    return !SaveBitBtn->isEnabled();
}

void TGpxEditorForm::NeuBitBtnClick()
{
    if (abfrage())
        neueDatei();
}

void TGpxEditorForm::OpenBitBtnClick()
{
    if (!abfrage())
        return;
    const QString datei = PunkteOpenDialog ? PunkteOpenDialog() : QString();
    if (datei.isEmpty())
        return;
    gestartet_ = true;
    dateiname() = datei;
    setWindowTitle(datei);
    loadgpx(datei);
    editors::neuzeichnen();
    dateiGewechselt();
    setsave(false);
}

void TGpxEditorForm::SaveBitBtnClick()
{
    // The current file name is offered as the dialog's starting path.
    const QString datei = PunkteSaveDialog ? PunkteSaveDialog(dateiname()) : QString();
    if (datei.isEmpty())
        return;
    // the editor keeps its file unless the new one was written
    const QString vorher = dateiname();
    // speichern writes to dateiname(), so the name is switched first and restored on failure. With
    // no unsaved change, speichern returns false and the old name stays.
    dateiname() = datei;
    if (!speichern())
        dateiname() = vorher;
}

void TGpxEditorForm::DelBitBtnClick()
{
    if (!abfrage())
        return;
    editors::loescheGewaehlteDatei(PunkteDelOpenDialog, [this] { neueDatei(); });
}

void TGpxEditorForm::CentreBitBtnClick()
{
    editors::zentriereAufText(GeoposEdit->text());
}

void TGpxEditorForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!gestartet_)
        neueDatei(); // shown by a caller that did not start a file
}

void TGpxEditorForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // A hide by the window system keeps the map cursor. A hide by the program resets it to crCross
    // and redraws the map.
    if (e->spontaneous())
        return;
    editors::setzeKartenCursor(crCross);
    editors::neuzeichnen();
}

void TGpxEditorForm::closeEvent(QCloseEvent* e)
{
    // Closing is refused while abfrage leaves changes unsaved.
    if (abfrage())
        e->accept();
    else
        e->ignore();
}
