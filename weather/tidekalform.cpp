#include "weather/tidekalform.h"

TTidekalForm* TidekalForm = nullptr;

TTidekalForm::TTidekalForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("TidekalForm");
    setWindowTitle(QString::fromUtf8("Kalender"));
}
