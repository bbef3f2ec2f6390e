#include "weather/wetterform.h"

TWetterForm* WetterForm = nullptr;

TWetterForm::TWetterForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("WetterForm");
    setWindowTitle(QString::fromUtf8("Wetter"));
}
