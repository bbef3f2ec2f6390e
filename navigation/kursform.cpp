#include "navigation/kursform.h"

TKursForm* KursForm = nullptr;

TKursForm::TKursForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("KursForm");
    setWindowTitle(QString::fromUtf8("Kurs"));
}
