#include "gerfa/gerfaform.h"

#include "platform/canvas.h"

TGerfaForm* GerfaForm = nullptr;

TGerfaForm::TGerfaForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("GerfaForm");
    setWindowTitle(QString::fromUtf8("Pelagor World-File-Editor"));
    platform::Font f;
    f.bold = true;
    setFont(platform::toQFont(f));
    resize(598, 369);
}
