#pragma once
// Video files through the media backend of Qt (QMediaPlayer).
#include <QString>

namespace platform {

// The length of a video in milliseconds, or -1 when the media backend cannot
// open it (or does not answer within `wartezeitMs`). Runs a local event loop
// while the backend reads the file.
qint64 videolaenge(const QString& pfad, int wartezeitMs = 15000);

} // namespace platform
