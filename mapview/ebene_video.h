#pragma once
// The moving video camera symbol: while a geotagged video plays, the camera
// position at the video time is shown on the finished map picture. Before
// the symbol moves, the pixels it covered are put back from a saved copy;
// it faces the way of its last horizontal movement and runs through four
// animation frames.
#include <QImage>
#include <cstdint>

namespace platform { class Canvas; }

struct TVideoSymbol {
    double VideoHochwert = 0, VideoRechtswert = 0; // camera position (degrees)
    QImage VideoHintergrund{32, 32, QImage::Format_RGB32}; // map pixels under the symbol
    int32_t VideoSymbolX = 0, VideoSymbolY = 0;
    // 0 nothing saved (faces right next), 2/3 a redraw replaced the picture
    // (last faced right/left), 8/16 facing right/left with the background saved.
    int32_t VideoSymbolZustand = 0;
    int32_t VideoBild = 0; // animation frame of the next drawing: 0, then 1..4
};
extern TVideoSymbol Videosymbol;

// Draws the symbol at (VideoHochwert, VideoRechtswert) onto the map picture `c`.
void zeichnevideo(platform::Canvas& c);
// A full redraw replaced the picture: no background is saved any longer,
// the facing is kept.
void vergissVideosymbol();
