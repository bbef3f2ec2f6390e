/*
 * Defines the global legend dialog pointer, null until set, and a constructor giving the dialog
 * its object name and title.
 */
#include "mapview/legendeform.h"

TLegendeForm* LegendeForm = nullptr;

TLegendeForm::TLegendeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("LegendeForm");
    setWindowTitle(QString::fromUtf8("Legende"));
}
