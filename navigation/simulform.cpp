#include "navigation/simulform.h"

TSimulForm* SimulForm = nullptr;

TSimulForm::TSimulForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SimulForm");
    setWindowTitle(QString::fromUtf8("Simulator"));
}
