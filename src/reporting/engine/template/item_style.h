#pragma once

#include "platform/strings.h"

#include <array>

namespace kovalt {

// Templates are measured in page pixels at this resolution, whatever the screen or the printer.
inline constexpr int kReportPixelsPerInch = 96;
inline constexpr double kReportPixelsPerCentimetre = kReportPixelsPerInch / 2.54;

// The nearest whole pixel, halves to the even one. Throws when the length cannot be on any page.
int NearestPixel(double length);

// A rectangle in page pixels; Right and Bottom are edges, so the width is Right - Left.
struct ReportRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool operator==(const ReportRect&) const = default;
};

constexpr void OffsetRectBy(ReportRect& rect, int dx, int dy)
{
    rect = {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

enum class ReportAlign {
    TopLeft = 0,
    TopCentre = 1,
    TopRight = 2,
    Left = 3,
    Centre = 4,
    Right = 5,
    BottomLeft = 6,
    BottomCentre = 7,
    BottomRight = 8,
    Fill = 9
};

// The font of an item (字体). Colours here and below are 0x00BBGGRR.
struct TFontRec
{
    static constexpr int kNormalWeight = 400;
    static constexpr int kBoldWeight = 600;

    QString Name = u"宋体"_s;
    int Height = 16; // pixels
    int Color = 0;
    int Weight = kNormalWeight;
    int Italic = 0; // on when above 0, as are the next two
    int Underline = 0;
    int StrikeOut = 0;
    double Angle = 0; // anything but 0 turns the text a quarter turn clockwise

    bool IsBold() const { return Weight >= kBoldWeight; }
    bool IsTurned() const { return Angle != 0; }
    bool operator==(const TFontRec&) const = default;
};

// Where an item lies in its area (左右位置 and 上下层).
struct ItemPosition
{
    double Left = 0; // percent of the area's width
    double Right = 100;
    double FirstRow = 1; // from 1; the top in percent of the height for an item placed by percent
    double RowCount = 1; // the bottom in percent for such an item

    bool operator==(const ItemPosition&) const = default;
};

// One side of a cell. Styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
struct BorderSide
{
    static constexpr double kWidestInvisible = 0.2;

    double Width = 0; // pixels
    int Color = 0;
    int Style = 0;

    bool IsDrawn() const { return Width > kWidestInvisible; }
    bool operator==(const BorderSide&) const = default;
};

// The lines around a cell (边框).
struct ItemBorder
{
    BorderSide Left;
    BorderSide Right;
    BorderSide Top;
    BorderSide Bottom;

    std::array<BorderSide*, 4> Sides() { return {&Left, &Right, &Top, &Bottom}; }
    std::array<const BorderSide*, 4> Sides() const { return {&Left, &Right, &Top, &Bottom}; }
    bool operator==(const ItemBorder&) const = default;
};

// How an item shows its value.
struct TShowInfoRec
{
    bool Shrink = true;    // 缩放
    bool ShowZero = true;  // 显示0
    bool WrapText = false; // 自动折行
    int Precision = 0;     // 精度; below 0 leaves numbers as they are
    bool FillZero = true;  // 补0
    bool Narrow = false;   // 窄行输出
    QString Thousands;     // 千分位
    QString Prefix;        // 前缀
    QString Suffix;        // 后缀

    bool operator==(const TShowInfoRec&) const = default;
};

} // namespace kovalt
