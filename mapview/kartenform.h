#pragma once
// The map window (MDI child of the main window, always maximised).
#include <QWidget>

class TKartenForm : public QWidget {
    Q_OBJECT
public:
    explicit TKartenForm(QWidget* parent = nullptr);
};

extern TKartenForm* KartenForm;
