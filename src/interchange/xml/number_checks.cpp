#include "interchange/xml/number_checks.h"

#include "foundation/numbers/figure_limits.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

namespace kovalt {

void CheckAmountRange(const QString& row, const XmlElement& element, QStringView attribute)
{
    const QString text = element.Attribute(attribute).trimmed();
    const std::optional<Extended> value = text.isEmpty() ? std::nullopt : TryStrToFloat(text);
    if (value && !FitsAnAmount(*value))
        throw XmlError(u"“%1”的“%2”超出范围：%3"_s.arg(row, attribute, text));
}

} // namespace kovalt
