#include "osm/osmaform.h"

TOsmaForm* OsmaForm = nullptr;

TOsmaForm::TOsmaForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("OsmaForm");
    setWindowTitle(QString::fromUtf8("Open Street Map"));
}
