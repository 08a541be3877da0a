/*
 * Reads and writes one cell of a record, converting between the field's own type and the type the
 * caller asks for. The cell is reached through m_record and m_index, so the setters can be const:
 * they change the record, not the handle. Getters decode what Content() returns, while setters
 * first build a CellContent that fits the field and then pass it to Store(). Conversions that a
 * field type does not support end in ThrowMismatch.
 */
#include "data/dataset/value.h"

#include "data/dataset/dataset.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <utility>

namespace kovalt {

namespace {

int RoundToInt(Extended value)
{
    // The range is tested after rounding, on 64 bits: 2147483647.4 passes as 2147483647, while
    // 2147483648 throws.
    const std::int64_t whole = Round(value);
    if (!std::in_range<int>(whole))
        ThrowOverflow();
    return static_cast<int>(whole);
}

// The two short types keep the low 16 bits.
CellContent IntegerContent(FieldType type, int value)
{
    // For example, 40000 is stored as -25536 in a Smallint and 70000 as 4464 in a Word.
    if (type == FieldType::Smallint)
        return {static_cast<std::int16_t>(value), false};
    return {type == FieldType::Word ? static_cast<std::uint16_t>(value) : value, false};
}

CellContent MoneyContent(Currency amount)
{
    return {amount.Raw(), false};
}

} // namespace

TlmDataRecord& TlmValue::GetRecord() const
{
    // Content and Store come through here, so a value without a record throws instead of following
    // a null pointer.
    if (!m_record)
        throw ElmDataSet(u"Can not find field %1"_s.arg(m_index));
    return *m_record;
}

const TlmField& TlmValue::GetField() const
{
    return GetRecord().m_store->Field(m_index);
}

CellContent TlmValue::Content() const
{
    return GetRecord().Content(m_index);
}

void TlmValue::Store(CellContent content) const
{
    GetRecord().Store(m_index, content);
}

// Never returns. Parse relies on this, as it has no return after its last call.
void TlmValue::ThrowMismatch(const QString& text) const
{
    // A record may have no dataset; the message then leaves the table name blank.
    const TlmDataSet* dataSet = GetRecord().GetDataSet();
    throw ElmDataSet(u"Type mismached, can not assign value [%1] to field [%2.%3]"_s.arg(
        text, dataSet ? dataSet->Name() : QString(), GetFieldName()));
}

bool TlmValue::GetIsNull() const
{
    return Content().isNull;
}

Variant TlmValue::GetAsVariant() const
{
    return VariantOfCell(GetDataType(), Content());
}

QString TlmValue::GetAsString() const
{
    return GetField().IsText() ? TextOfCell(Content().bits) : GetAsVariant().ToString();
}

int TlmValue::GetTextLength() const
{
    // Counts UTF-16 units of the value as text, for other types too: an integer 120 gives 3.
    return static_cast<int>(GetAsString().size());
}

int TlmValue::GetAsInteger() const
{
    const FieldType type = GetDataType();
    if (IsIntegerType(type))
        return static_cast<int>(Content().bits);
    // Text fields throw here, although GetAsExtended would parse them. The 0 in the message is
    // fixed and not the cell's content.
    if (!IsMoneyType(type) && type != FieldType::Float && type != FieldType::FMTBcd)
        ThrowMismatch(u"0"_s);
    return RoundToInt(GetAsExtended());
}

double TlmValue::GetAsFloat() const
{
    return IsMoneyType(GetDataType()) ? GetAsCurrency().ToDouble() : static_cast<double>(GetAsExtended());
}

Extended TlmValue::GetAsExtended() const
{
    const FieldType type = GetDataType();
    const auto [bits, isNull] = Content();
    if (IsIntegerType(type))
        return static_cast<Extended>(bits);
    if (IsMoneyType(type))
        return Currency::FromRaw(bits).ToExtended();
    // Tested before IsFloatType, so a date throws however that function classes it.
    if (type == FieldType::DateTime)
        ThrowMismatch(u"0"_s);
    if (IsFloatType(type))
        return FloatOfCell(bits);
    // Null is looked at only here, where it reads as 0 without being parsed.
    return isNull ? 0 : StrToFloat(GetAsString());
}

// Accepts money, Float and FMTBcd only. Ties in a decimal go to the even digit: 0.12345 gives
// 0.1234 and 0.12355 gives 0.1236.
Currency TlmValue::GetAsCurrency() const
{
    const FieldType type = GetDataType();
    if (IsMoneyType(type))
        return Currency::FromRaw(Content().bits);
    if (type == FieldType::Float)
        return Currency::FromFloat(FloatOfCell(Content().bits));
    if (type != FieldType::FMTBcd)
        ThrowMismatch(u"0"_s);
    // A decimal is its 15 digits, so a 5 in the fifth place is an exact tie.
    return Currency::FromFloat(RoundHalfEven(FloatOfCell(Content().bits), 4));
}

bool TlmValue::GetAsBoolean() const
{
    if (GetDataType() != FieldType::Boolean)
        ThrowMismatch(u"False"_s);
    return Content().bits != 0;
}

DateTime TlmValue::GetAsDateTime() const
{
    if (GetDataType() != FieldType::DateTime)
        ThrowMismatch(DateTime().ToString());
    return DateTime(FloatOfCell(Content().bits));
}

// Builds the content without storing it, for both SetAsString and Assign. Empty text goes to
// TextContent whatever the field type, so it never reaches the number parsers.
CellContent TlmValue::Parse(const QString& text) const
{
    const FieldType type = GetDataType();
    if (text.isEmpty() || IsTextType(type))
        return m_record->TextContent(m_index, text);
    if (IsMoneyType(type))
        return MoneyContent(Currency::Parse(text));
    // Other text, such as Yes, becomes false and raises no mismatch.
    if (type == FieldType::Boolean)
        return {SameText(text, u"True"), false};
    if (type == FieldType::DateTime)
        return m_record->FloatContent(m_index, DateTime::Parse(text).Days());
    // Text that is not a whole number, such as 12.5, falls through to the mismatch; SetAsFloat
    // would round the same number instead.
    if (IsIntegerType(type)) {
        if (const auto whole = TryStrToInt(text))
            return IntegerContent(type, *whole);
    } else if (const auto number = TryStrToFloat(text)) {
        return m_record->FloatContent(m_index, RequireFinite(*number));
    }
    ThrowMismatch(text);
}

void TlmValue::SetAsString(const QString& text) const
{
    // Parsing finishes before the store, so text that fails to parse leaves the cell as it was.
    Store(Parse(text));
}

void TlmValue::SetAsInteger(int value) const
{
    const FieldType type = GetDataType();
    if (IsIntegerType(type))
        Store(IntegerContent(type, value));
    else if (IsMoneyType(type))
        Store(MoneyContent(Currency::FromInteger(value)));
    else if (IsFloatType(type))
        Store(m_record->FloatContent(m_index, value));
    else
        ThrowMismatch(QString::number(value));
}

void TlmValue::SetAsFloat(Extended value) const
{
    const FieldType type = GetDataType();
    // Checked for each field type, also where the branch below goes on with the original Extended.
    const double finite = RequireFinite(value);
    if (IsIntegerType(type))
        Store(IntegerContent(type, RoundToInt(value)));
    else if (IsMoneyType(type))
        Store(MoneyContent(Currency::FromFloat(value)));
    else if (type == FieldType::DateTime)
        ThrowMismatch(FloatToStr(value));
    else if (IsFloatType(type))
        Store(m_record->FloatContent(m_index, finite));
    else
        SetAsString(FloatToStr(value));
}

void TlmValue::SetAsCurrency(Currency value) const
{
    const FieldType type = GetDataType();
    if (IsMoneyType(type))
        Store(MoneyContent(value));
    else if (type == FieldType::Float || type == FieldType::FMTBcd)
        Store(m_record->FloatContent(m_index, value.ToDouble()));
    else
        ThrowMismatch(value.ToString());
}

void TlmValue::SetAsBoolean(bool value) const
{
    if (GetDataType() != FieldType::Boolean)
        ThrowMismatch(Variant(value).ToString());
    Store({value, false});
}

void TlmValue::SetAsDateTime(DateTime value) const
{
    if (GetDataType() != FieldType::DateTime)
        ThrowMismatch(value.ToString());
    Store(m_record->FloatContent(m_index, value.Days()));
}

void TlmValue::SetAsVariant(const Variant& value) const
{
    const FieldType type = GetDataType();
    // Null has to be caught before the typed setters: IntegerContent, for one, always marks its
    // result as not null.
    if (value.IsNull())
        Clear();
    else if (IsTextType(type))
        SetAsString(value.ToString());
    else if (IsIntegerType(type))
        SetAsInteger(value.ToInt());
    else if (IsMoneyType(type))
        SetAsCurrency(value.ToCurrency());
    else if (type == FieldType::Boolean)
        SetAsBoolean(value.ToBool());
    else if (type == FieldType::DateTime)
        SetAsDateTime(value.ToDateTime());
    else
        SetAsFloat(value.ToDouble());
}

void TlmValue::Clear() const
{
    Store({});
}

// Converts nothing between types: an integer cannot be assigned to a money field.
void TlmValue::Assign(TlmValue source) const
{
    // The two money types differ only in name.
    if (AccessTypeOf(source.GetDataType()) != AccessTypeOf(GetDataType()))
        throw ElmDataSet(u"Can not assign value from different type lmValue"_s);
    // Text is rebuilt by the target's own record; other types copy the content whole, with its
    // null flag.
    Store(GetField().IsText() ? Parse(source.GetAsString()) : source.Content());
}

bool TlmValue::IsModified() const
{
    return GetRecord().HasFlag(m_index, TlmDataRecord::kModified);
}

Variant TlmValue::GetOldValue() const
{
    return VariantOfCell(GetDataType(), GetRecord().OldContent(m_index));
}

bool TlmValue::Changed() const
{
    // This mark is separate from the kModified flag behind IsModified, and SetChanged sets or
    // clears it without storing a value.
    return GetRecord().HasMark(m_index, TlmDataRecord::kMarked);
}

void TlmValue::SetChanged(bool changed) const
{
    GetRecord().SetMark(m_index, TlmDataRecord::kMarked, changed);
}

void TlmValue::SetSkipsBeforeChange(bool skips) const
{
    GetRecord().SetMark(m_index, TlmDataRecord::kSkipsBeforeChange, skips);
}

} // namespace kovalt
