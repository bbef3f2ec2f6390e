/*
 * Defines the global dialog pointer, starting null, and a constructor that only sets the dialog's
 * object name and window title.
 */
#include "mapview/hqform.h"

THQForm* HQForm = nullptr;

THQForm::THQForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("HQForm");
    setWindowTitle(QString::fromUtf8("Karte speichern"));
}
