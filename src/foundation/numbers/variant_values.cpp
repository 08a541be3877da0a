/*
 * Reads variants through one shared test, IsEmpty, so that null and an empty text give the same
 * default in every reader. What is not empty goes to the variant's own conversion, whose errors
 * pass through except in the two readers that catch them.
 */
#include "foundation/numbers/variant_values.h"

#include "foundation/text/text_helpers.h"
#include "platform/errors.h"

namespace kovalt {
namespace {

bool IsEmpty(const Variant& value)
{
    const auto* text = value.GetIf<QString>();
    // A text of blanks is not empty here and goes on to the conversion.
    return text ? text->isEmpty() : value.IsNull();
}

} // namespace

int VariantToInt(const Variant& value)
{
    return IsEmpty(value) ? 0 : value.ToInt();
}

double VariantToFloat(const Variant& value)
{
    return IsEmpty(value) ? 0 : value.ToDouble();
}

Currency VariantToCurrency(const Variant& value)
{
    return IsEmpty(value) ? Currency{} : value.ToCurrency();
}

bool VariantToBool(const Variant& value)
{
    return !IsEmpty(value) && value.ToBool();
}

double VariantToFloatSafe(const Variant& value)
{
    try {
        return VariantToFloat(value);
    } catch (const Error&) {
        return 0;
    }
}

DateTime VariantToDateTime(const Variant& value)
{
    if (IsEmpty(value))
        return {};
    try {
        // Texts are parsed by ParseDateTimeText instead of the variant's own conversion; an Error
        // from either gives the default date.
        return value.IsText() ? ParseDateTimeText(value.ToString()) : value.ToDateTime();
    } catch (const Error&) {
        return {};
    }
}

Variant CopyVariantNullIfEmpty(const Variant& source)
{
    return IsEmpty(source) ? Variant{} : source;
}

void SetVariantNonZero(Variant& target, double x)
{
    target = x == 0 ? Variant{} : Variant{x};
}

} // namespace kovalt
