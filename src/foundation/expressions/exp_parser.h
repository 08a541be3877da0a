#pragma once

#include <QString>

#include <optional>

namespace kovalt {

enum class TokenKind {
    End,
    Symbol,  // a letter or "_", then letters, digits and "_"
    String,  // 'quoted' parts and #65 character codes
    Integer, // decimal, or hexadecimal after "$"
    Float,
    Operator,  // * + - /
    Character, // any other single character
};

/// Cuts a formula into tokens, skipping blanks and control characters. Throws Error at an unclosed string.
class TExpParser
{
public:
    /// Reads the first token.
    explicit TExpParser(QString text);

    TokenKind Token() const { return m_kind; }
    TokenKind NextToken();

    /// The token as written; for a string, its contents.
    const QString& TokenString() const { return m_token; }
    /// Nothing unless the token is an integer that fits.
    std::optional<int> TokenInt() const;
    bool IsCharacter(QChar character) const { return m_kind == TokenKind::Character && m_token == character; }

private:
    char16_t Peek(qsizetype ahead = 0) const;
    void SkipWhile(bool (*accepts)(char16_t));
    TokenKind ScanToken();
    TokenKind ScanNumber();
    QString ScanString();
    QString ScanQuoted();

    QString m_text;
    qsizetype m_position = 0;
    TokenKind m_kind = TokenKind::End;
    QString m_token;
};

} // namespace kovalt
