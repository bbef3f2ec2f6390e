#include "editors/videoform.h"

#include "mapview/fensterregister.h"

TVideoForm* VideoForm = nullptr;

TVideoForm::TVideoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("VideoForm");
    // The player's position is read but never written back.
    mapview::meldeFensterAn("VideoForm", [] { return static_cast<QWidget*>(VideoForm); })
        .position("Vi")
        .nurLesen()
        .schliesstMitKarte();
    setWindowTitle(QString::fromUtf8("Video-Player"));
}
