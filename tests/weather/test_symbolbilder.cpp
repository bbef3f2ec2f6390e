// Every weather, cloud, tendency and cover symbol and a range of wind barbs
// drawn pixel for pixel as kept in tests/data/weather/symbolbilder.txt.
#include "platform/canvas.h"
#include "tests/common/testutil.h"
#include "weather/wettersymbole.h"

#include <QImage>
#include <functional>

namespace {

// Draws every code of each symbol painter, from -1 up to 200 for ww and up to 12 for the others,
// plus a grid of wind-barb directions and speeds, each centred at 24,24 on one reused 48×48
// canvas. Each image is compared with the print kept under a key such as "CL/5" or "fahne/9/12".
TEST(Wettersymbolbilder, EverySymbolDrawsAsKept)
{
    testutil::Abdruecke abdruecke(testutil::fixture("weather/symbolbilder.txt"));
    QImage bild(48, 48, QImage::Format_RGB32);
    platform::Canvas c(bild);
    auto zeichne = [&](const QString& schluessel, const std::function<void()>& maler) {
        // White background, black pen and clear brush are reset before every drawing, so a colour
        // or fill left by one painter cannot leak into the next image.
        bild.fill(Qt::white);
        c.pen().color = platform::clBlack;
        c.brush().style = platform::BrushStyle::Clear;
        maler();
        abdruecke.pruefe(schluessel, bild);
    };
    using Maler = void (*)(Leinwand&, int32_t, int32_t, int32_t);
    const std::pair<const char*, Maler> maler[] = {
        {"ww", zeichneww},   {"W", zeichnewetterverlauf}, {"CL", zeichnecl},          {"CM", zeichnecm},
        {"CH", zeichnech}, {"a", zeichnetendenz},      {"N", zeichnebedeckung},
    };
    for (const auto& [name, m] : maler)
        for (int code = -1; code <= (m == zeichneww ? 200 : 12); ++code)
            zeichne(QString::fromLatin1(name) + "/" + QString::number(code), [&, m = m] { m(c, 24, 24, code); });
    for (int dd : {-1, 0, 5, 9, 14, 18, 27, 33, 36, 37, 99})
        for (int ff : {-1, 0, 3, 5, 8, 12, 27, 48, 52, 65, 119, 120})
            zeichne("fahne/" + QString::number(dd) + "/" + QString::number(ff),
                    [&] { zeichnewindfahne(c, 24, 24, dd, ff); });
}

} // namespace
