#pragma once
#include <QDialog>

class TJNForm : public QDialog {
    Q_OBJECT
public:
    explicit TJNForm(QWidget* parent = nullptr);
};

extern TJNForm* JNForm;
