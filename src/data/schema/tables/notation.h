#pragma once

#include "data/schema/schema.h"
#include "platform/strings.h"

#include <initializer_list>

// The shorthand in which tables are written down.
namespace kovalt::schema {

struct Type
{
    FieldDefType type;
    int size = 0;
};

constexpr Type Text(int size)
{
    return {FieldDefType::Text, size};
}
inline constexpr Type kByte{FieldDefType::Byte};
inline constexpr Type kSmallint{FieldDefType::Smallint};
inline constexpr Type kInteger{FieldDefType::Integer};
inline constexpr Type kBit{FieldDefType::Bit};
inline constexpr Type kDouble{FieldDefType::Double};
inline constexpr Type kCurrency{FieldDefType::Currency};
inline constexpr Type kDateTime{FieldDefType::DateTime};
inline constexpr Type kMemo{FieldDefType::Memo};
inline constexpr Type kOLEObject{FieldDefType::OLEObject};
inline constexpr Type kDecimal{FieldDefType::Decimal};

enum class Role { Optional, Required, Key };
using enum Role;

// Neighbouring columns of one type. The names are separated by blanks, and "Value1..3" is "Value1 Value2 Value3".
struct ColumnRun
{
    Type type;
    QStringView names;
    Role role = Optional;
};

TableSchema Table(QStringView name, std::initializer_list<ColumnRun> runs);

} // namespace kovalt::schema
