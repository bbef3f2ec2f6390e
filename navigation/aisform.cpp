#include "navigation/aisform.h"

TAisForm* AisForm = nullptr;

TAisForm::TAisForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AisForm");
    setWindowTitle(QString::fromUtf8("AIS"));
}
