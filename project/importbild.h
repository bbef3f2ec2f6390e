#pragma once
// Raster pictures (BMP, PNG, JPEG) into the picture layers. A picture with a
// world file beside it becomes a frame record in Bildrahmen1.dat ..
// Bildrahmen3.dat; a PNG or JPEG is first converted into a 24-bit bitmap in
// the data folder, because the picture layer draws bitmaps only. A picture
// without a world file is a photo: it is placed through the photo services
// (EXIF position, companion GPX file, track time) that the photo importer
// registers in fotodienste().
#include <QString>
#include <functional>

struct TObjektSatz;

// Imports one picture; true when a frame record or a photo record was written.
bool importbild(const QString& path);
// Imports the pictures of the folder of `path` whose extension is the one of
// `path`, coarsest first, photos before the pictures with world files in
// degrees; true when at least one picture was taken.
bool importbildordner(const QString& path);
// The name rule of camera pictures taken in a series: the file name (with its
// extension) has at least 19 bytes and the two bytes just before the last
// four are "00".
bool namehat00(const QString& path);
// True when the picture can be placed: by its world file, its EXIF position,
// its companion GPX file or the track.
bool hatposition(const QString& path);

namespace project {

// What the picture importer needs of the photo importer. Unset members mean
// that no photo importer is present.
struct Fotodienste {
    // Places a picture as a photo (Foto.dat); true when a record was written.
    std::function<bool(const QString& path)> importfoto;
    // The EXIF position of a picture; `zeit` receives the EXIF date-time, or
    // the file's date-time when the picture has none.
    std::function<bool(const QString& path, double& zeit)> readexif;
    // The position from the companion GPX file or the track at that time (it
    // may ask the user for the camera's time offset).
    std::function<bool(const QString& path, double zeit)> fotoposition;
};
Fotodienste& fotodienste();

// Frame level of a drawn bitmap by its file name: DEFAULT* 1, MAP* and
// KARTE* 3, any other 2 (without regard to case).
int bildebene(const QString& dateiname);

// The frame record of a picture of `breite` x `hoehe` pixels from its world
// file values, drawn from `bitmap`. False (record untouched) when the picture
// has no pixels or the edges are not finite.
bool rahmensatz(int breite, int hoehe, double xsize, double ysize, double lon0, double lat0,
                const QString& bitmap, TObjektSatz& s);

} // namespace project
