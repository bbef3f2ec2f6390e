#include "editors/routeaform.h"

TRouteAForm* RouteAForm = nullptr;

TRouteAForm::TRouteAForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RouteAForm");
    setWindowTitle(QString::fromUtf8("Route"));
}
