#pragma once
#include <QDialog>

class TRouteAForm : public QDialog {
    Q_OBJECT
public:
    explicit TRouteAForm(QWidget* parent = nullptr);
};

extern TRouteAForm* RouteAForm;
