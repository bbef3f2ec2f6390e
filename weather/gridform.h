#pragma once
#include <QDialog>

class TGridForm : public QDialog {
    Q_OBJECT
public:
    explicit TGridForm(QWidget* parent = nullptr);
};

extern TGridForm* GridForm;
