#pragma once
#include <QDialog>

class TZentrForm : public QDialog {
    Q_OBJECT
public:
    explicit TZentrForm(QWidget* parent = nullptr);
};

extern TZentrForm* ZentrForm;
