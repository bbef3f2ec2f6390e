#pragma once
#include <QDialog>

class TSimulForm : public QDialog {
    Q_OBJECT
public:
    explicit TSimulForm(QWidget* parent = nullptr);
};

extern TSimulForm* SimulForm;
