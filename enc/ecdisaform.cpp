#include "enc/ecdisaform.h"

TEcdisaForm* EcdisaForm = nullptr;

TEcdisaForm::TEcdisaForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EcdisaForm");
    setWindowTitle(QString::fromUtf8("ENC - Objekt"));
}
