/*
 * Defines the notice dialog's global pointer, object name and title.
 */
#include "app/hinweisform.h"

THinweisForm* HinweisForm = nullptr;

THinweisForm::THinweisForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("HinweisForm");
    setWindowTitle(QString::fromUtf8("Notice"));
}
