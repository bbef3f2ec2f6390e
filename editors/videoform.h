#pragma once
#include <QDialog>

class TVideoForm : public QDialog {
    Q_OBJECT
public:
    explicit TVideoForm(QWidget* parent = nullptr);
};

extern TVideoForm* VideoForm;
