#pragma once

#include "data/dataset/field.h"
#include "platform/currency.h"
#include "platform/date_time.h"

#include <type_traits>

namespace kovalt {

/// Which of two twin columns is meant: the budget figure or the one that is bid.
enum class Side { Budget, Tender };

/// The position of a field in a table that is declared in code.
struct ColumnId
{
    int index = 0;
    constexpr operator int() const { return index; }
};

/// A column whose type is known to the compiler.
template <FieldType kType>
struct TypedColumn : ColumnId
{
    using Number =
        std::conditional_t<IsIntegerType(kType), int,
                           std::conditional_t<IsMoneyType(kType), Currency,
                                              std::conditional_t<kType == FieldType::DateTime, DateTime, double>>>;
    /// What the column reads and takes. Null reads as 0, false or the empty text.
    using Value = std::conditional_t<IsTextType(kType), const QString&,
                                     std::conditional_t<kType == FieldType::Boolean, bool, Number>>;
};

using MoneyColumn = TypedColumn<FieldType::Currency>;
using FloatColumn = TypedColumn<FieldType::Float>;
using DecimalColumn = TypedColumn<FieldType::FMTBcd>;
using IntegerColumn = TypedColumn<FieldType::Integer>;
using BooleanColumn = TypedColumn<FieldType::Boolean>;

/// A budget column that also knows its tender twin: `Col::Tax[side]`.
template <FieldType kType>
struct TwinColumn : TypedColumn<kType>
{
    int tenderIndex = 0;

    constexpr TypedColumn<kType> operator[](Side side) const
    {
        return {{side == Side::Budget ? this->index : tenderIndex}};
    }
};

/// Both money types give the same column type, so that any money column fits a MoneyColumn.
constexpr FieldType AccessTypeOf(FieldType type)
{
    return type == FieldType::BCD ? FieldType::Currency : type;
}

} // namespace kovalt

// Declares the columns of a record class from a list with one line for each column, or each pair of twins:
//
//     #define KOVALT_ITEM_COLUMNS(COLUMN, TWINS)        (each line continued with a backslash)
//         COLUMN(ID, Integer, .key = true)
//         COLUMN(Name, WideString, .size = 50)
//         TWINS(Tax, TenderTax, Currency)
//
//     class ItemRecord : public TlmDataRecord
//     {
//     public:
//         using TlmDataRecord::TlmDataRecord;
//         KOVALT_RECORD_COLUMNS(KOVALT_ITEM_COLUMNS)
//     };
//
// This gives Name() and SetName(text); for twins also Tax(side) and SetTax(side, amount); the constants Col::Name and
// Col::Tax[side] for Get, Set, IsNull, Clear and case labels; and kFields, from which RecordTable declares the table.
#define KOVALT_RECORD_COLUMNS(LIST)                                                                                    \
    struct ColumnPosition                                                                                              \
    {                                                                                                                  \
        enum : int { LIST(KOVALT_COLUMN_POSITION, KOVALT_TWINS_POSITION) };                                            \
    };                                                                                                                 \
    struct Col                                                                                                         \
    {                                                                                                                  \
        LIST(KOVALT_COLUMN_CONSTANT, KOVALT_TWINS_CONSTANT)                                                            \
    };                                                                                                                 \
    static constexpr ::kovalt::FieldSpec kFields[] = {LIST(KOVALT_COLUMN_SPEC, KOVALT_TWINS_SPEC)};                    \
    LIST(KOVALT_COLUMN_ACCESSORS, KOVALT_TWINS_ACCESSORS)

#define KOVALT_COLUMN_TYPE(Template, Type) ::kovalt::Template<::kovalt::AccessTypeOf(::kovalt::FieldType::Type)>

#define KOVALT_COLUMN_POSITION(Name, ...) Name,
#define KOVALT_TWINS_POSITION(Name, Twin, ...) Name, Twin,

#define KOVALT_COLUMN_CONSTANT(Name, Type, ...)                                                                        \
    static constexpr KOVALT_COLUMN_TYPE(TypedColumn, Type) Name{{ColumnPosition::Name}};
#define KOVALT_TWINS_CONSTANT(Name, Twin, Type)                                                                        \
    static constexpr KOVALT_COLUMN_TYPE(TwinColumn, Type) Name{{{ColumnPosition::Name}}, ColumnPosition::Twin};        \
    KOVALT_COLUMN_CONSTANT(Twin, Type)

#define KOVALT_COLUMN_SPEC(Name, Type, ...)                                                                            \
    {.name = {u"" #Name, sizeof(#Name) - 1}, .type = ::kovalt::FieldType::Type, __VA_ARGS__},
#define KOVALT_TWINS_SPEC(Name, Twin, Type) KOVALT_COLUMN_SPEC(Name, Type) KOVALT_COLUMN_SPEC(Twin, Type)

// clang-format off
#define KOVALT_COLUMN_ACCESSORS(Name, Type, ...)                                                                       \
    KOVALT_COLUMN_TYPE(TypedColumn, Type)::Value Name() const { return Get(Col::Name); }                               \
    void Set##Name(KOVALT_COLUMN_TYPE(TypedColumn, Type)::Value value) { Set(Col::Name, value); }
#define KOVALT_TWINS_ACCESSORS(Name, Twin, Type)                                                                       \
    KOVALT_COLUMN_ACCESSORS(Name, Type)                                                                                \
    KOVALT_COLUMN_ACCESSORS(Twin, Type)                                                                                \
    KOVALT_COLUMN_TYPE(TypedColumn, Type)::Value Name(::kovalt::Side side) const { return Get(Col::Name[side]); }      \
    void Set##Name(::kovalt::Side side, KOVALT_COLUMN_TYPE(TypedColumn, Type)::Value value)                            \
    { Set(Col::Name[side], value); }
// clang-format on
