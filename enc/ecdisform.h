#pragma once
#include <QDialog>

class TEcdisForm : public QDialog {
    Q_OBJECT
public:
    explicit TEcdisForm(QWidget* parent = nullptr);
};

extern TEcdisForm* EcdisForm;
