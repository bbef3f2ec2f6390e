#include "editors/messform.h"

TMessForm* MessForm = nullptr;

TMessForm::TMessForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("MessForm");
    setWindowTitle(QString::fromUtf8("Messung"));
}
