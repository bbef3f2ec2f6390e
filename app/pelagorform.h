#pragma once
// The main window: the frame around the map window.
#include <QMainWindow>

class TPelagorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPelagorForm(QWidget* parent = nullptr);
};

extern TPelagorForm* PelagorForm;
