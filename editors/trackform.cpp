#include "editors/trackform.h"

TTrackForm* TrackForm = nullptr;

TTrackForm::TTrackForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("TrackForm");
    setWindowTitle(QString::fromUtf8("Track"));
}
