#pragma once

#include <QStringView>

#include <optional>

namespace kovalt {

/// What a coefficient's "*", "+", "-", "/" or "=" makes of a quantity; nothing for any other sign.
/// Dividing by 0 leaves the quantity alone.
inline std::optional<double> ApplyOperator(QStringView sign, double quantity, double value)
{
    if (sign == u"*")
        return quantity * value;
    if (sign == u"+")
        return quantity + value;
    if (sign == u"-")
        return quantity - value;
    if (sign == u"/")
        return value != 0 ? quantity / value : quantity;
    if (sign == u"=")
        return value;
    return std::nullopt;
}

} // namespace kovalt
