#pragma once

#include "data/dataset/field.h"
#include "platform/variant.h"

#include <bit>
#include <cstdint>

namespace kovalt {

/// The eight bytes of a value: a whole number, money in ten-thousandths, a double, or the address of a pooled text.
/// They are zero for null.
using CellBits = std::int64_t;

struct CellContent
{
    CellBits bits = 0;
    bool isNull = true;

    friend bool operator==(const CellContent&, const CellContent&) = default;
};

inline const QString kNoText;

inline const QString& TextOfCell(CellBits bits)
{
    return bits != 0 ? *std::bit_cast<const QString*>(bits) : kNoText;
}

inline double FloatOfCell(CellBits bits)
{
    return std::bit_cast<double>(bits);
}

inline CellBits BitsOfFloat(double value)
{
    return std::bit_cast<CellBits>(value + 0.0); // there is only one zero
}

Variant VariantOfCell(FieldType type, CellContent content);
/// Orders two values of one field, neither of them null.
int CompareCells(FieldType type, CellBits a, CellBits b);

} // namespace kovalt
