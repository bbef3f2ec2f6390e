#include "app/jnform.h"

TJNForm* JNForm = nullptr;

TJNForm::TJNForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("JNForm");
    setWindowTitle(QString::fromUtf8("Achtung"));
}
