/*
 * Draws the video camera symbol onto the map picture and moves it without a full redraw. Each call
 * pastes back the 31 x 31 pixels saved at the last place, saves the pixels at the new place into
 * VideoHintergrund, and draws the frame chosen from the facing and the frame counter. After a
 * redraw, call vergissVideosymbol so the old saved pixels are not pasted back.
 */
#include "mapview/ebene_video.h"

#include "mapview/ebene_gemeinsam.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"

TVideoSymbol Videosymbol;

void vergissVideosymbol()
{
    int32_t& z = Videosymbol.VideoSymbolZustand;
    // 8 becomes 2 and 16 becomes 3, which keeps the facing; any other state becomes 0.
    z = z == 8 ? 2 : z == 16 ? 3 : 0;
}

void zeichnevideo(platform::Canvas& c)
{
    TVideoSymbol& v = Videosymbol;
    int32_t x, y;
    geotopixel(v.VideoHochwert, v.VideoRechtswert, x, y);
    // Off-picture positions leave the state alone, so the saved pixels still match the last drawn
    // place.
    if (!(x > -32000 && x < 32000 && y > -32000 && y < 32000))
        return;
    if (v.VideoSymbolZustand > 3) {
        // Put back what the symbol covered at its last place.
        c.copyRect(platform::Rect(v.VideoSymbolX - 16, v.VideoSymbolY - 16, v.VideoSymbolX + 15, v.VideoSymbolY + 15),
                   v.VideoHintergrund, platform::Rect(0, 0, 31, 31));
        // With equal x the facing (8 or 16) stays as it was.
        if (x > v.VideoSymbolX)
            v.VideoSymbolZustand = 8;
        else if (x < v.VideoSymbolX)
            v.VideoSymbolZustand = 16;
    } else {
        // State 3 becomes 16 (left); 0 or 2 becomes 8 (right).
        v.VideoSymbolZustand = v.VideoSymbolZustand == 3 ? 16 : 8;
    }
    // Save the new place (31 x 31 pixels); parts outside the picture stay as they were.
    {
        platform::Canvas hintergrund(v.VideoHintergrund);
        hintergrund.copyRect(platform::Rect(0, 0, 31, 31), c.image(), platform::Rect(x - 16, y - 16, x + 15, y + 15));
    }
    const char groesse = Einst.GrSymbole ? 'g' : 'k';
    // Example: frame 2 facing right gives 10, a right picture. Frame 0 gives 8 or 16, so the first
    // drawing uses the m0 picture.
    const int s = v.VideoBild + v.VideoSymbolZustand;
    QString name;
    if (s >= 9 && s <= 12)
        name = QStringLiteral("Videocam%1r%2").arg(QChar(groesse)).arg(v.VideoBild);
    else if (s >= 17 && s <= 20)
        name = QStringLiteral("Videocam%1l%2").arg(QChar(groesse)).arg(v.VideoBild);
    else
        name = QStringLiteral("Videocam%1m0").arg(QChar(groesse));
    if (Einst.GrSymbole)
        mapview::ebenen::zeichneSymbol(c, name, x - 11, y - 9);
    else
        mapview::ebenen::zeichneSymbol(c, name, x - 7, y - 6);
    v.VideoSymbolX = x;
    v.VideoSymbolY = y;
    // Frames cycle 1, 2, 3, 4, 1; 0 occurs only before the first drawing.
    v.VideoBild = v.VideoBild > 3 ? 1 : v.VideoBild + 1;
}
