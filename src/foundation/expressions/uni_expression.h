#pragma once

#include <QString>

#include <functional>

namespace kovalt {

/// Carries out assignments such as "{A}={B}*1.05", whose operands are placeholders that the owner resolves.
class TKvUniExpression
{
public:
    /// Gives the text to put in place of a placeholder, which is passed with its braces.
    using Getter = std::function<QString(const QString& placeholder, const QString& context)>;
    using Setter = std::function<void(const QString& target, const QString& context, const QString& value)>;

    void SetOnGetValue(Getter getter) { m_getter = std::move(getter); }
    void SetOnSetValue(Setter setter) { m_setter = std::move(setter); }

    /// Assigns the value, rounded to 10^exponent; an expression that cannot be worked out assigns 0. False, with
    /// nothing assigned, without both hooks, without "=", or when the placeholders never resolve.
    bool Execute(const QString& expression, const QString& context, int exponent) const;

private:
    bool ResolvePlaceholders(QString& formula, const QString& context) const;

    Getter m_getter;
    Setter m_setter;
};

} // namespace kovalt
