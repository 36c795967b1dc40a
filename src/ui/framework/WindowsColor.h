#pragma once

#include <QColor>

namespace ui {

// A colour written as the Windows colour number the screens were designed with (hexadecimal
// 00BBGGRR: red in the lowest byte), e.g. 15593713 = RGB(241, 240, 237), 8454143 = RGB(255, 255, 128).
constexpr QRgb windowsRgb(unsigned int bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline QColor windowsColor(unsigned int bgr) { return QColor::fromRgb(windowsRgb(bgr)); }

} // namespace ui
