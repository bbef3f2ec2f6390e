#pragma once
#include <QDialog>

class TOsmaForm : public QDialog {
    Q_OBJECT
public:
    explicit TOsmaForm(QWidget* parent = nullptr);
};

extern TOsmaForm* OsmaForm;
