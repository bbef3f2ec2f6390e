#pragma once
// The world-file editor's window.
#include <QMainWindow>

class TGerfaForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TGerfaForm(QWidget* parent = nullptr);
};

extern TGerfaForm* GerfaForm;
