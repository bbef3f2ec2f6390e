#pragma once
#include <QDialog>

class TProjektForm : public QDialog {
    Q_OBJECT
public:
    explicit TProjektForm(QWidget* parent = nullptr);

    // Deletes the imported working files, re-imports every line of the project and redraws.
    void aktualisieren();
};

extern TProjektForm* ProjektForm;
