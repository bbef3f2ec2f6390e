#pragma once
#include <QDialog>

class TSuchForm : public QDialog {
    Q_OBJECT
public:
    explicit TSuchForm(QWidget* parent = nullptr);
};

extern TSuchForm* SuchForm;
