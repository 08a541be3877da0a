#pragma once

// Formulas and codes know only the ASCII digits and letters; QChar would also accept the full-width ones.

namespace kovalt::ascii {

constexpr bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

constexpr char16_t ToUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
}

constexpr bool IsLetter(char16_t c)
{
    return ToUpper(c) >= u'A' && ToUpper(c) <= u'Z';
}

} // namespace kovalt::ascii
