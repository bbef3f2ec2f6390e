#pragma once
// Photos (pictures without a world file) into Foto.dat: placed by the GPS
// position of their EXIF block, else by their companion GPX file, else by
// the recorded tracks at their capture time, which the user confirms in the
// time-offset dialog (the companion file is then written for next time).
#include <QString>

// The position of a photo from its companion GPX file or, when it has none
// and Track.dat exists, from the track at capture time `dt` as confirmed in
// the time-offset dialog. True when a position was found.
bool fotoposition(const QString& path, double dt, double& lat, double& lon);

// Places one photo: appends its record to Foto.dat when a position is found.
bool importfoto(const QString& path);

namespace project {
// Hands the photo importer to the picture importer (fotodienste()).
void fotodiensteAnmelden();
} // namespace project
