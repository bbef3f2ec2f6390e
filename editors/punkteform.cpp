#include "editors/punkteform.h"

TPunkteForm* PunkteForm = nullptr;

TPunkteForm::TPunkteForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("PunkteForm");
    setWindowTitle(QString::fromUtf8("Punkt bearbeiten"));
}
