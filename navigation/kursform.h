#pragma once
#include <QDialog>

class TKursForm : public QDialog {
    Q_OBJECT
public:
    explicit TKursForm(QWidget* parent = nullptr);
};

extern TKursForm* KursForm;
