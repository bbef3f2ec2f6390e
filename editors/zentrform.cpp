#include "editors/zentrform.h"

TZentrForm* ZentrForm = nullptr;

TZentrForm::TZentrForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ZentrForm");
    setWindowTitle(QString::fromUtf8("Zentrieren"));
}
