#include "enc/ecdisform.h"

TEcdisForm* EcdisForm = nullptr;

TEcdisForm::TEcdisForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EcdisForm");
    setWindowTitle(QString::fromUtf8("Notice"));
}
