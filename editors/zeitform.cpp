#include "editors/zeitform.h"

TZeitForm* ZeitForm = nullptr;

TZeitForm::TZeitForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ZeitForm");
    setWindowTitle(QString::fromUtf8("Zeitdifferenz"));
}
