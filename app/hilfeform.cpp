#include "app/hilfeform.h"

THilfeForm* HilfeForm = nullptr;

THilfeForm::THilfeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("HilfeForm");
    setWindowTitle(QString::fromUtf8("Hilfe"));
}
