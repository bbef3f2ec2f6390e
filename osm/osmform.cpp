#include "osm/osmform.h"

TOsmForm* OsmForm = nullptr;

TOsmForm::TOsmForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("OsmForm");
    setWindowTitle(QString::fromUtf8("Open Street Map"));
}
