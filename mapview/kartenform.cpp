#include "mapview/kartenform.h"

TKartenForm* KartenForm = nullptr;

TKartenForm::TKartenForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("KartenForm");
    setWindowTitle("KartenForm");
}

void TKartenForm::neuzeichnen() {}
void TKartenForm::initprojekt() {}
void TKartenForm::setkartengroesse(bool) {}
void TKartenForm::FormCreate() {}
