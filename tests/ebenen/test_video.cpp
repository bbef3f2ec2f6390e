// The moving video symbol: the first drawing, putting back the background
// exactly, facing by the horizontal movement, and what a redraw forgets.
#include "ebenentest.h"

#include "mapview/ebene_video.h"
#include "platform/ressourcen.h"

using namespace ebenentest;

namespace {
class Video : public Karte640 {
protected:
    void SetUp() override
    {
        Karte640::SetUp();
        Videosymbol = TVideoSymbol{};
        // A patterned picture, so that a wrongly restored pixel shows.
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                bild.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
    }
    void zeichneBei(double lat, double lon)
    {
        Videosymbol.VideoHochwert = lat;
        Videosymbol.VideoRechtswert = lon;
        zeichnevideo(*c);
    }
    // True when the picture around p equals the symbol drawn there with the given name.
    bool zeigt(const QString& name, QPoint p, const QImage& unten)
    {
        const QImage s = platform::ladeBild(name);
        if (s.isNull())
            return false;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const QRgb sp = s.pixel(x, y) & 0xFFFFFF;
                const QPoint q(p.x() - 11 + x, p.y() - 9 + y);
                const QRgb soll = sp == 0x800080 ? unten.pixel(q) & 0xFFFFFF : sp;
                if ((bild.pixel(q) & 0xFFFFFF) != soll)
                    return false;
            }
        return true;
    }
};
} // namespace

TEST_F(Video, FramesFacingAndExactRestore)
{
    const QImage vorher = bild.copy();
    zeichneBei(54.0, 12.0);
    const QPoint a = pixel(54.0, 12.0);
    EXPECT_TRUE(zeigt("Videocamgm0", a, vorher)); // first drawing: frame 0
    EXPECT_EQ(Videosymbol.VideoSymbolZustand, 8);

    zeichneBei(54.0, 11.98); // moves left
    const QPoint b = pixel(54.0, 11.98);
    EXPECT_TRUE(zeigt("Videocamgl1", b, vorher));
    EXPECT_EQ(bild.copy(a.x() - 16, a.y() - 16, 31, 31), vorher.copy(a.x() - 16, a.y() - 16, 31, 31));

    zeichneBei(54.01, 11.98); // straight north keeps the facing
    const QPoint n = pixel(54.01, 11.98);
    EXPECT_TRUE(zeigt("Videocamgl2", n, vorher));
    EXPECT_EQ(bild.copy(b.x() - 16, b.y() - 16, 31, 31), vorher.copy(b.x() - 16, b.y() - 16, 31, 31));

    zeichneBei(54.01, 11.98); // the same place again: restored and drawn with the next frame
    EXPECT_TRUE(zeigt("Videocamgl3", n, vorher));
    zeichneBei(54.01, 11.98);
    zeichneBei(54.01, 11.98);
    EXPECT_TRUE(zeigt("Videocamgl1", n, vorher)); // frames run 1..4 and start again
}

TEST_F(Video, RedrawKeepsFacingButForgetsTheBackground)
{
    zeichneBei(54.0, 12.0);
    zeichneBei(54.0, 11.98); // faces left
    vergissVideosymbol();
    EXPECT_EQ(Videosymbol.VideoSymbolZustand, 3);
    // A new picture: the next drawing must not paint the old background back.
    bild.fill(Qt::white);
    const QImage neu = bild.copy();
    const QPoint b = pixel(54.0, 11.98);
    zeichneBei(54.02, 11.98);
    EXPECT_EQ(bild.copy(b.x() - 16, b.y() - 16, 31, 31), neu.copy(b.x() - 16, b.y() - 16, 31, 31));
    EXPECT_EQ(Videosymbol.VideoSymbolZustand, 16);
    vergissVideosymbol();
    vergissVideosymbol();
    EXPECT_EQ(Videosymbol.VideoSymbolZustand, 0);

    // Far outside (beyond 32000 pixels) nothing changes.
    const QImage davor = bild.copy();
    const TVideoSymbol z = Videosymbol;
    zeichneBei(54.0, 170.0);
    EXPECT_EQ(bild, davor);
    EXPECT_EQ(Videosymbol.VideoBild, z.VideoBild);
}
