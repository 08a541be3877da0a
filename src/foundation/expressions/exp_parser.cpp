/*
 * Cuts the text into tokens in one forward pass, with the kind and text of the current token held
 * in the object. The constructor already reads the first token, so callers look at it before they
 * ask for the next one. NextToken skips blanks and then picks the scanner by the first character;
 * each scanner leaves the position just behind its token.
 */
#include "foundation/expressions/exp_parser.h"

#include "foundation/ascii.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

using ascii::IsDigit;

bool IsBlank(char16_t c)
{
    return c <= u' ';
}

bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (ascii::IsLetter(c) && ascii::ToUpper(c) <= u'F');
}

bool IsSymbolPart(char16_t c)
{
    return ascii::IsLetter(c) || IsDigit(c) || c == u'_';
}

bool StartsString(char16_t c)
{
    return c == u'\'' || c == u'#';
}

} // namespace

TExpParser::TExpParser(QString text)
    : m_text(std::move(text))
{
    NextToken();
}

TokenKind TExpParser::NextToken()
{
    SkipWhile(IsBlank);
    // Strings are kept apart because their token is the decoded contents, while any other token is
    // a plain slice of the text.
    if (StartsString(Peek())) {
        m_token = ScanString();
        m_kind = TokenKind::String;
    } else {
        const auto start = m_position;
        m_kind = ScanToken();
        m_token = m_text.sliced(start, m_position - start);
    }
    return m_kind;
}

std::optional<int> TExpParser::TokenInt() const
{
    return m_kind == TokenKind::Integer ? TryStrToInt(m_token) : std::nullopt;
}

char16_t TExpParser::Peek(qsizetype ahead) const
{
    return m_position + ahead < m_text.size() ? m_text.at(m_position + ahead).unicode() : u'\0';
}

void TExpParser::SkipWhile(bool (*accepts)(char16_t))
{
    // The length test is needed besides Peek: past the end Peek gives a null character, which
    // IsBlank accepts, and the loop would never stop.
    while (m_position < m_text.size() && accepts(Peek()))
        ++m_position;
}

TokenKind TExpParser::ScanToken()
{
    if (m_position == m_text.size())
        return TokenKind::End;
    const char16_t first = Peek();
    if (IsDigit(first))
        return ScanNumber();
    // Taken before the kind is known, so every token but End uses up at least one character and a
    // loop over the tokens comes to an end.
    ++m_position;
    if (first == u'$') {
        SkipWhile(IsHexDigit);
        return TokenKind::Integer;
    }
    if (IsSymbolPart(first)) {
        SkipWhile(IsSymbolPart);
        return TokenKind::Symbol;
    }
    return QStringView(u"*+-/").contains(QChar(first)) ? TokenKind::Operator : TokenKind::Character;
}

TokenKind TExpParser::ScanNumber()
{
    SkipWhile(IsDigit);
    const auto integerEnd = m_position;
    // The point counts only with a digit behind it: "1." is the integer 1 and then the character
    // ".".
    if (Peek() == u'.' && IsDigit(Peek(1))) {
        ++m_position;
        SkipWhile(IsDigit);
    }
    // Looks past a possible E for a sign. "2E-3" is one float, but "2E" gives the integer 2 and
    // the symbol E.
    const int firstExponentDigit = Peek(1) == u'+' || Peek(1) == u'-' ? 2 : 1;
    if (ascii::ToUpper(Peek()) == u'E' && IsDigit(Peek(firstExponentDigit))) {
        m_position += firstExponentDigit;
        SkipWhile(IsDigit);
    }
    return m_position == integerEnd ? TokenKind::Integer : TokenKind::Float;
}

QString TExpParser::ScanString()
{
    QString contents;
    // Parts that touch form one string: 'a'#66'c' gives aBc.
    while (StartsString(Peek())) {
        if (Peek() == u'\'') {
            contents += ScanQuoted();
        } else {
            const auto start = ++m_position;
            SkipWhile(IsDigit);
            contents += QChar(QStringView(m_text).sliced(start, m_position - start).toUShort());
        }
    }
    return contents;
}

QString TExpParser::ScanQuoted()
{
    QString contents;
    for (++m_position;; ++m_position) {
        const char16_t c = Peek();
        if (c == u'\0' || c == u'\r' || c == u'\n')
            throw Error(u"Invalid string constant on line %1"_s.arg(m_text.first(m_position).count(u'\n') + 1));
        if (c == u'\'') {
            ++m_position;
            // A doubled quote stands for one quote: it falls through to be added once, and the
            // loop steps over the second. 'it''s' gives it's.
            if (Peek() != u'\'')
                return contents;
        }
        contents += QChar(c);
    }
}

} // namespace kovalt
