#pragma once
#include <QDialog>

class TAchtungForm : public QDialog {
    Q_OBJECT
public:
    explicit TAchtungForm(QWidget* parent = nullptr);
};

extern TAchtungForm* AchtungForm;
