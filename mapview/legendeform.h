/*
 * Declares a Qt dialog class with an optional parent and the global pointer shared under
 * LegendeForm.
 */
#pragma once
#include <QDialog>

class TLegendeForm : public QDialog {
    Q_OBJECT
public:
    explicit TLegendeForm(QWidget* parent = nullptr);
};

extern TLegendeForm* LegendeForm;
