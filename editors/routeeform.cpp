#include "editors/routeeform.h"

TRouteeForm* RouteeForm = nullptr;

TRouteeForm::TRouteeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RouteeForm");
    setWindowTitle(QString::fromUtf8("Route"));
}
