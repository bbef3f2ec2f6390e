#pragma once
#include <QDialog>

class TVersionForm : public QDialog {
    Q_OBJECT
public:
    explicit TVersionForm(QWidget* parent = nullptr);
};

extern TVersionForm* VersionForm;
