#include "mapview/kartenform.h"

TKartenForm* KartenForm = nullptr;

TKartenForm::TKartenForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("KartenForm");
    setWindowTitle("KartenForm");
}
