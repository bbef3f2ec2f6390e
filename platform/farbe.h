/*
 * Converts between TColor, which holds red in the low byte, green in the next and blue in the
 * third, and Qt's colour types. Every conversion goes through the three channel extractors and
 * rgbToTColor.
 */
#pragma once
// Colours as the program stores them: TColor 0x00BBGGRR. Convert only here.
#include <QColor>
#include <cstdint>

namespace platform {

using TColor = std::uint32_t;

// A few named TColor values of the platform.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                 clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                 clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                 clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6,
                 clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;

constexpr int tcolorRed(TColor c) { return int(c & 0xFF); }
constexpr int tcolorGreen(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int tcolorBlue(TColor c) { return int((c >> 16) & 0xFF); }
constexpr TColor rgbToTColor(int r, int g, int b)
{
    // Each channel is masked to 8 bits first, so a red of 300 becomes 44 instead of spilling into
    // green.
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// #RRGGBB as written in colour tables.
constexpr TColor rgb(std::uint32_t rrggbb)
{
    // Swaps the outer bytes: 0x123456 (red 0x12, blue 0x56) becomes 0x563412.
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

inline QColor toQColor(TColor c)
{
    return QColor(tcolorRed(c), tcolorGreen(c), tcolorBlue(c));
}
inline QRgb toQRgb(TColor c)
{
    return qRgb(tcolorRed(c), tcolorGreen(c), tcolorBlue(c));
}
// Alpha is dropped here, and toQColor and toQRgb always give opaque colours.
inline TColor fromQColor(const QColor& q)
{
    return rgbToTColor(q.red(), q.green(), q.blue());
}
inline TColor fromQRgb(QRgb q)
{
    return rgbToTColor(qRed(q), qGreen(q), qBlue(q));
}

} // namespace platform
