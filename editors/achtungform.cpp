#include "editors/achtungform.h"

TAchtungForm* AchtungForm = nullptr;

TAchtungForm::TAchtungForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AchtungForm");
    setWindowTitle(QString::fromUtf8("Achtung"));
}
