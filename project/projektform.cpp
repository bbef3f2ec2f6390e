#include "project/projektform.h"

TProjektForm* ProjektForm = nullptr;

TProjektForm::TProjektForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ProjektForm");
    setWindowTitle(QString::fromUtf8("Projekt"));
}

void TProjektForm::aktualisieren() {}
