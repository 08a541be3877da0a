/*
 * Compiles a formula's text into the postfix tokens of an .xls formula record: operands first,
 * then the function that takes them. CompileXlsFormula hands the text to a FormulaCompiler, whose
 * Expression picks a number, a function call or a reference; Function calls Expression again for
 * its arguments, so calls can nest. The methods share the read position m_at, which moves past
 * what has been matched, and append to m_tokens. Text outside this grammar ends in Fail, which
 * throws.
 */
#include "reporting/workbook/xls_formula.h"

#include "platform/errors.h"
#include "platform/strings.h"
#include "reporting/workbook/biff_records.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace kovalt {
namespace {

// Token numbers; the class of a reference is "reference" or "value", as the function's argument wants it.
constexpr int kReferenceClass = 0x20;
// The class is or-ed onto a token number: E4 as a value is 0x40 | 0x04 = 0x44, as a reference
// 0x24.
constexpr int kValueClass = 0x40;
constexpr int kRefToken = 0x04;
constexpr int kAreaToken = 0x05;
constexpr int kIntToken = 0x1E;
constexpr int kNumberToken = 0x1F;
constexpr int kVarFunctionToken = 0x02;
constexpr int kRelativeRowAndColumn = 0xC000;

struct XlsFunction
{
    QStringView name;
    int index;
    int minArguments;
    int maxArguments;
    /// Bit n: the argument n wants a reference.
    unsigned referenceArguments;
};

constexpr std::array kFunctions = {
    XlsFunction{u"RANK", 216, 2, 3, 0b010},
    XlsFunction{u"SUM", 4, 1, 30, ~0u},
};

struct CellRef
{
    int row = 0;
    int column = 0;
};

class FormulaCompiler
{
public:
    explicit FormulaCompiler(const QString& text)
        : m_text(text.trimmed())
    {
        if (m_text.startsWith(u'='))
            m_text.remove(0, 1);
    }

    QByteArray Compile()
    {
        Expression(false);
        // Leftover text means the grammar stopped early, as in "1+2" after the 1. Blanks inside a
        // formula are not skipped and fail too.
        if (m_at != m_text.size())
            Fail();
        return m_tokens.Bytes();
    }

private:
    [[noreturn]] void Fail() const { throw Error(u"公式“%1”无法写入.xls文件"_s.arg(m_text)); }

    // Past the end this gives a null character, which matches nothing the callers look for, so
    // they need no bounds check and an unclosed call ends in Fail.
    QChar Peek() const { return m_at < m_text.size() ? m_text[m_at] : QChar(); }

    void Expect(QChar character)
    {
        if (Peek() != character)
            Fail();
        ++m_at;
    }

    void Expression(bool wantsReference)
    {
        // \G ties the match to m_at; without it the search would skip ahead to a later number. The
        // name pattern looks for the bracket without consuming it, which tells SUM( from a cell
        // such as E4.
        static const QRegularExpression number(u"\\G\\d+(\\.\\d+)?"_s);
        static const QRegularExpression name(u"\\G[A-Za-z]+(?=\\()"_s);
        if (const auto match = number.match(m_text, m_at); match.hasMatch()) {
            m_at += match.capturedLength();
            Number(match.captured().toDouble());
        } else if (const auto call = name.match(m_text, m_at); call.hasMatch()) {
            m_at += call.capturedLength();
            Function(call.captured().toUpper());
        } else {
            Reference(wantsReference);
        }
    }

    void Number(double value)
    {
        if (value == static_cast<int>(value) && value >= 0 && value <= 0xFFFF)
            m_tokens.U8(kIntToken).U16(static_cast<int>(value));
        else
            m_tokens.U8(kNumberToken).Real(value);
    }

    void Function(const QString& name)
    {
        const auto function = std::ranges::find(kFunctions, QStringView(name), &XlsFunction::name);
        if (function == kFunctions.end())
            Fail();
        Expect(u'(');
        int count = 0;
        while (Peek() != u')') {
            if (count > 0)
                Expect(u',');
            Expression(((function->referenceArguments >> count) & 1u) != 0);
            ++count;
        }
        Expect(u')');
        if (count < function->minArguments || count > function->maxArguments)
            Fail();
        // Written after the arguments' tokens: RANK(E4,E4:E10,0) gives 0x44, 0x25, 0x1E and then
        // 0x42 with count 3 and index 216.
        m_tokens.U8(kValueClass | kVarFunctionToken).U8(count).U16(function->index);
    }

    CellRef Cell()
    {
        static const QRegularExpression cell(u"\\G\\$?([A-Za-z]{1,2})\\$?(\\d+)"_s);
        const auto match = cell.match(m_text, m_at);
        if (!match.hasMatch())
            Fail();
        m_at += match.capturedLength();
        // Letters count in base 26 with A as 1, then shift to 0: AA is 1 * 26 + 1 = 27, so column
        // 26. E4 becomes row 3, column 4.
        int column = 0;
        for (const QChar letter : match.captured(1).toUpper())
            column = column * 26 + (letter.unicode() - u'A' + 1);
        return {match.captured(2).toInt() - 1, column - 1};
    }

    void Reference(bool wantsReference)
    {
        const int kind = wantsReference ? kReferenceClass : kValueClass;
        const CellRef first = Cell();
        if (Peek() != u':') {
            m_tokens.U8(kind | kRefToken).U16(first.row).U16(first.column | kRelativeRowAndColumn);
            return;
        }
        ++m_at;
        const CellRef last = Cell();
        m_tokens.U8(kind | kAreaToken).U16(first.row).U16(last.row);
        m_tokens.U16(first.column | kRelativeRowAndColumn).U16(last.column | kRelativeRowAndColumn);
    }

    QString m_text;
    qsizetype m_at = 0;
    PackedBytes m_tokens;
};

} // namespace

QByteArray CompileXlsFormula(const QString& text)
{
    return FormulaCompiler(text).Compile();
}

} // namespace kovalt
