#pragma once
#include <QDialog>

class THilfeForm : public QDialog {
    Q_OBJECT
public:
    explicit THilfeForm(QWidget* parent = nullptr);
};

extern THilfeForm* HilfeForm;
