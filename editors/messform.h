#pragma once
#include <QDialog>

class TMessForm : public QDialog {
    Q_OBJECT
public:
    explicit TMessForm(QWidget* parent = nullptr);
};

extern TMessForm* MessForm;
