#include "weather/gridform.h"

TGridForm* GridForm = nullptr;

TGridForm::TGridForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("GridForm");
    setWindowTitle(QString::fromUtf8("Grid point"));
}
