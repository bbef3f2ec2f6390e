#pragma once
#include <QDialog>

class TAisForm : public QDialog {
    Q_OBJECT
public:
    explicit TAisForm(QWidget* parent = nullptr);
};

extern TAisForm* AisForm;
