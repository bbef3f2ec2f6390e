#pragma once
// Pictures placed by a world file beside them: the frame record of the
// picture layers. Used for the default background until the full picture
// importer (photos, EXIF, companion files) is wired in through the seams.
#include <QString>

namespace project {

struct Weltdatei {
    double xgroesse = 0, ygroesse = 0; // degrees (or metres when >= 1) per pixel
    double laenge0 = 0, breite0 = 0;   // top-left corner of the picture
};

// Reads the world file of a picture (.bpw/.bmpw, .jgw/.jpgw/.jpegw,
// .pgw/.pngw, any case): 1 BMP, 2 JPEG, 3 PNG, 0 none or unreadable.
int weltdateiLesen(const QString& bild, Weltdatei& w);

// Frame level from the drawn bitmap's name: DEFAULT* 1, MAP*/KARTE* 3, else 2.
int bildebene(const QString& dateiname);

// Converts a PNG or JPEG into a 24-bit BMP in Datenordner (a BMP is drawn as
// it is) and appends its frame record. False when there is no usable world
// file or the picture cannot be decoded; nothing is written then.
bool bildMitWeltdatei(const QString& bild);
// Every picture of the folder of `bild` with the same extension that has a
// world file, coarsest first. True when at least one was taken.
bool bildordnerMitWeltdatei(const QString& bild);

} // namespace project
