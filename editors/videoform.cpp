#include "editors/videoform.h"

TVideoForm* VideoForm = nullptr;

TVideoForm::TVideoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("VideoForm");
    setWindowTitle(QString::fromUtf8("Video-Player"));
}
