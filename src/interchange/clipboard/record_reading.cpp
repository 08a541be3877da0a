/*
 * Converts the text attributes of clipboard elements into typed values, singly by name or as a
 * whole record. ReadFields walks the element's specification and writes each attribute into the
 * data set field it names, converted by the field's type. Blank text counts as zero or false for
 * numbers, amounts and flags, while numeric text that is not finite or not an amount throws
 * ConversionError.
 */
#include "interchange/clipboard/record_reading.h"

#include "data/dataset/dataset.h"
#include "data/dataset/record.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <cmath>

namespace kovalt {
namespace {

double FiniteOf(QStringView text)
{
    const Extended value = StrToFloat(text.trimmed());
    // Infinity and NaN are refused here, so they cannot reach a quantity or price.
    if (!std::isfinite(static_cast<double>(value)))
        throw ConversionError(u"“%1”不是有效的数值。"_s.arg(text));
    return static_cast<double>(value);
}

Currency CurrencyOf(QStringView text)
{
    // Beyond what a fixed-point amount can hold, "1e30" included, is no amount.
    const std::optional<Currency> amount = Currency::TryParse(text.trimmed());
    if (!amount)
        throw ConversionError(u"“%1”不是有效的金额。"_s.arg(text));
    return *amount;
}

} // namespace

bool BoolOfText(QStringView text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // Any other text has to be a number: "0" is false, while "1" and "-1" are true.
    return FiniteOf(text) != 0;
}

void ReadFields(const ClipRecord& element, TlmDataRecord& record)
{
    const ElementSpec& spec = element.Spec();
    const TlmDataSet* dataSet = record.GetDataSet();
    for (int i = 0; i < spec.Count(); ++i) {
        const AttributeSpec& attribute = spec.At(i);
        // Attributes not marked for both directions, or without a field, are left to the caller.
        if (attribute.use != AttributeUse::Both || attribute.field.isEmpty())
            continue;
        const std::optional<QStringView> text = element.Find(i);
        const TlmField* field = dataSet->FindField(attribute.field);
        // A missing attribute leaves the field untouched, whereas a present but blank one resets a
        // number to 0.
        if (!text || !field)
            continue;
        const TlmValue value = record.GetValue(field->GetIndex());
        switch (field->DataType()) {
        case FieldType::Integer:
            value.SetAsInteger(text->trimmed().isEmpty() ? 0 : StrToInt(text->trimmed()));
            break;
        case FieldType::Boolean:
            // Blank text is tested first because BoolOfText would try to read it as a number.
            value.SetAsBoolean(!text->trimmed().isEmpty() && BoolOfText(*text));
            break;
        case FieldType::Float:
        case FieldType::FMTBcd:
            value.SetAsFloat(text->trimmed().isEmpty() ? 0 : FiniteOf(*text));
            break;
        case FieldType::BCD:
        case FieldType::Currency:
            value.SetAsCurrency(text->trimmed().isEmpty() ? Currency{} : CurrencyOf(*text));
            break;
        default:
            value.SetAsString(text->toString());
            break;
        }
    }
}

// This and the readers below treat a missing attribute like a blank one; callers that must tell
// them apart ask Has first.
int IntOf(const ClipRecord& element, QStringView name)
{
    const auto text = element.Find(name);
    return !text || text->trimmed().isEmpty() ? 0 : StrToInt(text->trimmed());
}

double FloatOf(const ClipRecord& element, QStringView name)
{
    const auto text = element.Find(name);
    return !text || text->trimmed().isEmpty() ? 0 : FiniteOf(*text);
}

Currency MoneyOf(const ClipRecord& element, QStringView name)
{
    const auto text = element.Find(name);
    return !text || text->trimmed().isEmpty() ? Currency{} : CurrencyOf(*text);
}

bool BoolOf(const ClipRecord& element, QStringView name)
{
    const auto text = element.Find(name);
    return text && !text->trimmed().isEmpty() && BoolOfText(*text);
}

} // namespace kovalt
