#pragma once
#include <QDialog>

class TWetterForm : public QDialog {
    Q_OBJECT
public:
    explicit TWetterForm(QWidget* parent = nullptr);
};

extern TWetterForm* WetterForm;
