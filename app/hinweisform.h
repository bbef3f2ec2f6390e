/*
 * Declares the notice dialog and the global pointer that reaches it.
 */
#pragma once
#include <QDialog>

class THinweisForm : public QDialog {
    Q_OBJECT
public:
    explicit THinweisForm(QWidget* parent = nullptr);
};

extern THinweisForm* HinweisForm;
