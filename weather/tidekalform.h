#pragma once
#include <QDialog>

class TTidekalForm : public QDialog {
    Q_OBJECT
public:
    explicit TTidekalForm(QWidget* parent = nullptr);
};

extern TTidekalForm* TidekalForm;
