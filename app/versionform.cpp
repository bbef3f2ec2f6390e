#include "app/versionform.h"

TVersionForm* VersionForm = nullptr;

TVersionForm::TVersionForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("VersionForm");
    setWindowTitle(QString::fromUtf8("Check Version"));
}
