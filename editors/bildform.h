#pragma once
#include <QDialog>

class TBildForm : public QDialog {
    Q_OBJECT
public:
    explicit TBildForm(QWidget* parent = nullptr);
};

extern TBildForm* BildForm;
