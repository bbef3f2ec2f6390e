#include "editors/gpxeditor.h"

#include "editors/gemeinsam.h"
#include "mapview/kartenform.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>

void TGpxEditorForm::setsave(bool geaendert)
{
    SaveBitBtn->setEnabled(geaendert && !GeoposEdit->text().isEmpty());
}

void TGpxEditorForm::speichern()
{
    if (!SaveBitBtn->isEnabled())
        return;
    if (!savegpx(dateiname())) {
        // Nothing was written: say so and keep the changes marked as unsaved.
        if (Meldung)
            Meldung(QString::fromUtf8("Die Datei kann nicht geschrieben werden:\n") + dateiname());
        return;
    }
    editors::insProjekt(projektzeile());
    dateiGewechselt();
    setsave(false);
}

bool TGpxEditorForm::abfrage()
{
    editors::aenderungenAbfragen(SaveBitBtn->isEnabled(), Achtung, [this] { speichern(); },
                                 [this] { setsave(false); });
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
    const QString datei = PunkteSaveDialog ? PunkteSaveDialog(dateiname()) : QString();
    if (datei.isEmpty())
        return;
    dateiname() = datei;
    speichern();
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
    if (e->spontaneous())
        return;
    editors::setzeKartenCursor(crCross);
    editors::neuzeichnen();
}

void TGpxEditorForm::closeEvent(QCloseEvent* e)
{
    if (abfrage())
        e->accept();
    else
        e->ignore();
}
