#pragma once
#include <QDialog>

class TOsmForm : public QDialog {
    Q_OBJECT
public:
    explicit TOsmForm(QWidget* parent = nullptr);
};

extern TOsmForm* OsmForm;
