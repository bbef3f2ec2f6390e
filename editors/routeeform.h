#pragma once
#include <QDialog>

class TRouteeForm : public QDialog {
    Q_OBJECT
public:
    explicit TRouteeForm(QWidget* parent = nullptr);
};

extern TRouteeForm* RouteeForm;
