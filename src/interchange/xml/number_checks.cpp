/*
 * Validates one attribute in two stages, first that its trimmed text reads as a number and then
 * that the value fits an amount, and throws XmlError at the first stage that fails.
 */
#include "interchange/xml/number_checks.h"

#include "foundation/numbers/figure_limits.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

namespace kovalt {

void CheckNumber(const QString& place, const XmlElement& element, QStringView attribute)
{
    const QString text = element.Attribute(attribute).trimmed();
    if (text.isEmpty())
        return;
    const std::optional<Extended> value = TryStrToFloat(text);
    if (!value)
        throw XmlError(u"%1的“%2”不是数字：%3"_s.arg(place, attribute, text));
    if (!FitsAnAmount(*value))
        throw XmlError(u"%1的“%2”超出范围：%3"_s.arg(place, attribute, text));
}

} // namespace kovalt
