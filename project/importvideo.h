#pragma once
// Videos into Video.dat: the position and start time of the recording come
// from the video's companion GPX file, or from the track at the start time
// that the user confirms in the time-offset dialog (proposed from the file
// date and the video's length). The video file itself is never renamed or
// moved.
#include <QString>
#include <functional>

// Places one video; true when a record was written. `path` returns the
// video's full path as recorded.
bool importvideo(QString& path);

// The proposed start time of a recording: the file's modification time
// (local) less the video's length and 2 seconds; the file time itself when
// the length cannot be measured; 0 when the file does not exist.
double videostartzeit(const QString& path);

namespace project {
// The length of a video in milliseconds, -1 when unknown (the media
// backend by default; tests replace it).
std::function<qint64(const QString&)>& videolaengeDienst();
} // namespace project
