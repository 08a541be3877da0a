/*
 * Translates between SqlType and the type text of a column declaration, and quotes names for use
 * in SQL. SqlTypeDeclaration puts a word first that SqlTypeOf finds again in kTypeWords, so a
 * declared type survives the round trip; a new type needs both.
 */
#include "platform/sqlite.h"

#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

struct TypeWord
{
    QStringView word;
    SqlType type;
};

// Whole words are compared, so INT and INTEGER each need an entry and the order does not matter.
constexpr TypeWord kTypeWords[] = {
    {u"BOOLEAN", SqlType::Boolean},   {u"BOOL", SqlType::Boolean},      {u"BIT", SqlType::Boolean},
    {u"YESNO", SqlType::Boolean},     {u"INTEGER", SqlType::Integer},   {u"INT", SqlType::Integer},
    {u"SMALLINT", SqlType::Integer},  {u"TINYINT", SqlType::Integer},   {u"BIGINT", SqlType::Integer},
    {u"BYTE", SqlType::Integer},      {u"SHORT", SqlType::Integer},     {u"LONG", SqlType::Integer},
    {u"WORD", SqlType::Integer},      {u"COUNTER", SqlType::Integer},   {u"DOUBLE", SqlType::Float},
    {u"FLOAT", SqlType::Float},       {u"REAL", SqlType::Float},        {u"SINGLE", SqlType::Float},
    {u"CURRENCY", SqlType::Currency}, {u"MONEY", SqlType::Currency},    {u"DECIMAL", SqlType::Decimal},
    {u"NUMERIC", SqlType::Decimal},   {u"DATETIME", SqlType::DateTime}, {u"DATE", SqlType::DateTime},
    {u"VARCHAR", SqlType::Text},      {u"NVARCHAR", SqlType::Text},     {u"CHAR", SqlType::Text},
    {u"TEXT", SqlType::Text},         {u"MEMO", SqlType::Memo},         {u"LONGTEXT", SqlType::Memo},
    {u"BLOB", SqlType::Bytes},        {u"BINARY", SqlType::Bytes},      {u"LONGBINARY", SqlType::Bytes},
};

} // namespace

QString SqlTypeDeclaration(SqlType type, int width)
{
    switch (type) {
    case SqlType::Unknown:
        // Leaves the switch for the null string at the end, which declares no type.
        break;
    case SqlType::Boolean:
        return u"BOOLEAN DEFAULT 0"_s;
    case SqlType::Integer:
        return u"INTEGER"_s;
    case SqlType::Float:
        return u"DOUBLE"_s;
    case SqlType::Currency:
        // The first word is for SqlTypeOf, the second for SQLite: CURRENCY alone would give the
        // column NUMERIC affinity, while REAL in the text makes it store floating point. DECIMAL
        // and DATETIME work the same way.
        return u"CURRENCY REAL"_s;
    case SqlType::Decimal:
        return u"DECIMAL REAL"_s;
    case SqlType::DateTime:
        return u"DATETIME REAL"_s;
    case SqlType::Text:
        // SQLite does not enforce the width, and NOCASE ignores case for ASCII letters only.
        return u"VARCHAR(%1) COLLATE NOCASE"_s.arg(width);
    case SqlType::Memo:
        return u"MEMO TEXT COLLATE NOCASE"_s;
    case SqlType::Bytes:
        return u"BLOB"_s;
    }
    return {};
}

SqlType SqlTypeOf(QStringView declaredType)
{
    // Stops at the first character that is no letter: "VARCHAR(50) COLLATE NOCASE" gives "VARCHAR"
    // and so Text. An empty declaration gives an empty word and so Unknown.
    const auto wordEnd = std::ranges::find_if_not(declaredType, [](QChar character) { return character.isLetter(); });
    const QStringView word(declaredType.begin(), wordEnd);
    for (const TypeWord& known : kTypeWords) {
        if (SameText(known.word, word))
            return known.type;
    }
    return SqlType::Unknown;
}

// A backtick inside the name is doubled, so a`b becomes `a``b`.
QString QuoteIdentifier(QStringView name)
{
    // Unlike double quotes, these never turn a misspelt column into a text.
    return u'`' + name.toString().replace(u'`', u"``"_s) + u'`';
}

} // namespace kovalt
