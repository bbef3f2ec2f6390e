#pragma once
#include <QDialog>

class TEcdisaForm : public QDialog {
    Q_OBJECT
public:
    explicit TEcdisaForm(QWidget* parent = nullptr);
};

extern TEcdisaForm* EcdisaForm;
