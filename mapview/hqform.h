/*
 * Declares a dialog class with only a constructor, and the global pointer through which other code
 * reaches an instance of it.
 */
#pragma once
#include <QDialog>

class THQForm : public QDialog {
    Q_OBJECT
public:
    explicit THQForm(QWidget* parent = nullptr);
};

extern THQForm* HQForm;
