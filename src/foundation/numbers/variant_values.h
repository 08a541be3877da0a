#pragma once

#include "platform/variant.h"

// Reading values that may be missing. A variant is empty when it is null or an empty text.

namespace kovalt {

// An empty variant gives 0 or false; a text that is no such value throws ConversionError.
int VariantToInt(const Variant& value);
double VariantToFloat(const Variant& value);
Currency VariantToCurrency(const Variant& value);
bool VariantToBool(const Variant& value);

// These give 0 instead of throwing.
double VariantToFloatSafe(const Variant& value);
DateTime VariantToDateTime(const Variant& value);

Variant CopyVariantNullIfEmpty(const Variant& source);
/// Stores null for 0, which then shows as a blank cell.
void SetVariantNonZero(Variant& target, double x);

} // namespace kovalt
