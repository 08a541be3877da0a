/*
 * Lets GoogleTest show these values as readable text; each overload stands in its type's own
 * namespace, where argument-dependent lookup finds it.
 */
#include "support/printers.h"

#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kovalt {

void PrintTo(Currency amount, std::ostream* out)
{
    *out << amount.ToString().toStdString();
}

void PrintTo(DateTime moment, std::ostream* out)
{
    *out << moment.ToString().toStdString();
}

void PrintTo(const Variant& value, std::ostream* out)
{
    // Quotes tell the text "12" from the number 12.
    if (value.IsText())
        ::PrintTo(value.ToString(), out);
    else
        *out << (value.IsNull() ? "null" : value.ToString().toStdString());
}

} // namespace kovalt
