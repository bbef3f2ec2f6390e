#include "app/pelagorform.h"

TPelagorForm* PelagorForm = nullptr;

TPelagorForm::TPelagorForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("PelagorForm");
    setWindowTitle("Pelagorix");
}
