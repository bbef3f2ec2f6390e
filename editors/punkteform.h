#pragma once
#include <QDialog>

class TPunkteForm : public QDialog {
    Q_OBJECT
public:
    explicit TPunkteForm(QWidget* parent = nullptr);
};

extern TPunkteForm* PunkteForm;
