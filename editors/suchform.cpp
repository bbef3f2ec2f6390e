#include "editors/suchform.h"

TSuchForm* SuchForm = nullptr;

TSuchForm::TSuchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SuchForm");
    setWindowTitle(QString::fromUtf8("Suchen"));
}
