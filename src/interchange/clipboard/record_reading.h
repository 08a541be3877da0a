#pragma once

#include "interchange/clipboard/clip_document.h"
#include "platform/currency.h"

namespace kovalt {

class TlmDataRecord;

/// Copies every attribute that its spec marks as read as it stands and that the element has into the record's field,
/// converted to the field's type. A text that is no value of that type throws ConversionError.
void ReadFields(const ClipRecord& element, TlmDataRecord& record);

// Tolerant readings: an absent or empty attribute gives 0, 0.0, nothing or False; a damaged one throws.
int IntOf(const ClipRecord& element, QStringView name);
double FloatOf(const ClipRecord& element, QStringView name);
Currency MoneyOf(const ClipRecord& element, QStringView name);
bool BoolOf(const ClipRecord& element, QStringView name);
/// "True", "False" or a number.
bool BoolOfText(QStringView text);

} // namespace kovalt
