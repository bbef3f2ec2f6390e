#pragma once
#include <QDialog>

class QListWidget;

// The route listing: one list of every record of "Route.dat" (filled by the
// click on a route point).
class TRouteAForm : public QDialog {
    Q_OBJECT
public:
    explicit TRouteAForm(QWidget* parent = nullptr);
    QListWidget* ListBox = nullptr;
};

extern TRouteAForm* RouteAForm;
