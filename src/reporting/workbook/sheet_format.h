#pragma once

#include "platform/strings.h"

#include <QString>

namespace kovalt {

enum class SheetHorizontal { General, Left, Center, Right };
enum class SheetVertical { Top, Center, Bottom };
enum class SheetLine { None, Thin, Medium, Thick };

/// Both file formats store these numbers.
enum class SheetRotation { None = 0, Anticlockwise = 90, Clockwise = 180 };

struct SheetFont
{
    QString name = u"宋体"_s;
    int size = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const SheetFont&) const = default;
};

struct SheetBorder
{
    SheetLine left = SheetLine::None;
    SheetLine right = SheetLine::None;
    SheetLine top = SheetLine::None;
    SheetLine bottom = SheetLine::None;
    // 0xRRGGBB, in the same order; black unless the report says otherwise
    int leftColor = 0;
    int rightColor = 0;
    int topColor = 0;
    int bottomColor = 0;

    bool operator==(const SheetBorder&) const = default;
};

/// How a cell of a workbook looks.
struct SheetFormat
{
    SheetFont font;
    SheetBorder border;
    SheetHorizontal horizontal = SheetHorizontal::General;
    SheetVertical vertical = SheetVertical::Center;
    bool wrap = false;
    bool shrink = false; // has no effect on a cell that wraps
    SheetRotation rotation = SheetRotation::None;
    QString numberFormat; // a format code such as "#,##0.00"; empty leaves numbers as they are

    bool operator==(const SheetFormat&) const = default;
};

size_t qHash(const SheetFont& font, size_t seed = 0);
size_t qHash(const SheetBorder& border, size_t seed = 0);
size_t qHash(const SheetFormat& format, size_t seed = 0);

} // namespace kovalt
