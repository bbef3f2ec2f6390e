#pragma once
#include <QDialog>

class TZeitForm : public QDialog {
    Q_OBJECT
public:
    explicit TZeitForm(QWidget* parent = nullptr);
};

extern TZeitForm* ZeitForm;
