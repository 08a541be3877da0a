/*
 * Turns the eight bytes of a value into a Variant and orders two of them, both by the field type.
 */
#include "data/dataset/detail/cell.h"

#include "platform/text_encoding.h"

namespace kovalt {

Variant VariantOfCell(FieldType type, CellContent content)
{
    // Tested first, since the zero bits of a null would otherwise read as 0 or false.
    if (content.isNull)
        return {};
    if (IsTextType(type))
        return TextOfCell(content.bits);
    if (IsIntegerType(type))
        return content.bits;
    if (IsMoneyType(type))
        return Currency::FromRaw(content.bits);
    if (type == FieldType::Boolean)
        return content.bits != 0;
    if (type == FieldType::DateTime)
        return DateTime(FloatOfCell(content.bits));
    return FloatOfCell(content.bits);
}

int CompareCells(FieldType type, CellBits a, CellBits b)
{
    // BitsOfFloat stores -0.0 as 0.0, so the two zeros are equal here too.
    if (a == b)
        return 0;
    if (IsTextType(type))
        return CompareOrdinal(TextOfCell(a), TextOfCell(b));
    if (IsFloatType(type))
        return FloatOfCell(a) < FloatOfCell(b) ? -1 : 1;
    return a < b ? -1 : 1;
}

} // namespace kovalt
