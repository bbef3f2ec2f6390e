#include "editors/bildform.h"

TBildForm* BildForm = nullptr;

TBildForm::TBildForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("BildForm");
    setWindowTitle(QString::fromUtf8("Information"));
}
