#pragma once

#include "platform/variant.h"

#include <QString>

#include <iosfwd>

// How a failed expectation shows our values.

void PrintTo(const QString& text, std::ostream* out);

namespace kovalt {

void PrintTo(Currency amount, std::ostream* out);
void PrintTo(DateTime moment, std::ostream* out);
void PrintTo(const Variant& value, std::ostream* out);

} // namespace kovalt
