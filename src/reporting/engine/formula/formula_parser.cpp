/*
 * Turns formula text into postfix steps. Tokenize cuts the text; CheckFormulaSyntax judges only
 * neighbouring tokens and the balance of parentheses, while ConvertFormula hands the tokens to a
 * Converter that also looks up fields, parameters and functions. The Converter alternates between
 * wanting an operand and wanting an operator: operands go straight to the steps, operators and
 * brackets wait on a stack until their right side is complete. A Take function that returns false
 * ends the conversion without a result.
 */
#include "reporting/engine/formula/formula_parser.h"

#include "platform/number_format.h"
#include "platform/text_encoding.h"
#include "reporting/engine/data/number_text.h"
#include "reporting/engine/formula/formula_functions.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

// The two numbers decide how equal operators group. In 9-4-3 the second "-" arrives with 20 while
// the first waits at 30, so the first completes and the result is 2. In 2^3^2 the arriving 80 is
// above the waiting 70, so 3^2 goes first and the result is 512.
struct OperatorRule
{
    QStringView text;
    FormulaOperator operation;
    int inStack;
    int incoming;
};

// An arriving operator first completes the waiting ones whose inStack is above its incoming. So "/" and "^" group from
// the right, and "and" and "or" complete nothing: templates rely on 8/4/2 being 4.
constexpr OperatorRule kOperators[] = {{u":=", FormulaOperator::Assign, 0, 0},
                                       {u"and", FormulaOperator::And, 14, 100},
                                       {u"or", FormulaOperator::Or, 14, 100},
                                       {u"<", FormulaOperator::Less, 18, 19},
                                       {u"<=", FormulaOperator::LessOrEqual, 18, 19},
                                       {u">", FormulaOperator::Greater, 18, 19},
                                       {u">=", FormulaOperator::GreaterOrEqual, 18, 19},
                                       {u"<>", FormulaOperator::NotEqual, 18, 19},
                                       {u"!=", FormulaOperator::NotEqual, 18, 19},
                                       {u"=", FormulaOperator::Equal, 18, 19},
                                       {u"+", FormulaOperator::Add, 30, 20},
                                       {u"-", FormulaOperator::Subtract, 30, 20},
                                       {u"*", FormulaOperator::Multiply, 50, 40},
                                       {u"/", FormulaOperator::Divide, 50, 60},
                                       {u"^", FormulaOperator::Power, 70, 80}};
// Below the smallest inStack, the 0 of ":=", so CompleteAbove with it empties the stack down to
// the nearest open bracket.
constexpr int kEndOfOperand = -1;

const OperatorRule* FindOperator(QStringView token)
{
    const auto* found =
        std::ranges::find_if(kOperators, [token](const auto& rule) { return SameText(rule.text, token); });
    return found == std::end(kOperators) ? nullptr : found;
}

// The token must not be empty, since front() is read. ":=" and "!=" are compared whole because a
// word may begin with a lone ":" or "!"; "and" and "or" count as words here.
bool IsSymbol(QStringView token)
{
    return token == u":=" || token == u"!=" || QStringView(u"+-*/^()[],#<>=").contains(token.front());
}

bool IsParenthesis(QStringView token)
{
    return token == u"(" || token == u")";
}

bool IsReference(QStringView token)
{
    return SameText(token, u"p") || SameText(token, u"f");
}

// Symbols and the words between them; blanks and line breaks divide nothing.
QStringList Tokenize(QString text)
{
    static const QRegularExpression kSpace(uR"([ \r\n])"_s);
    // Longer symbols stand before the single signs, or "<=" would split into "<" and "=". A quoted
    // stretch keeps signs such as "+" inside a word, quotes included, and the lookahead ends a
    // word before ":=" or "!=".
    static const QRegularExpression kToken(
        uR"(:=|!=|<>|<=|>=|[-+*/^()\[\],#<>=]|(?:'[^']*'|(?![:!]=)[^-+*/^()\[\],#<>=])+)"_s);
    // With blanks gone, word operators need symbols around them: (a=1) and (b=2) yields the token
    // "and", but a and b yields the single word aandb.
    text.remove(kSpace);
    QStringList tokens;
    for (const QRegularExpressionMatch& match : kToken.globalMatch(text))
        tokens.append(match.captured());
    return tokens;
}

bool MayFollow(QStringView previous, QStringView token)
{
    if (!IsSymbol(previous))
        return token != u"(" || IsReference(previous) || FindOperator(previous) || FindFormulaFunction(previous);
    if (previous == u"]")
        return IsSymbol(token);
    // Two symbols in a row need a parenthesis on one side: "(-" and ")*" pass, "*-" and ",-" do
    // not.
    return !IsSymbol(token) || IsParenthesis(previous) || IsParenthesis(token);
}

// Puts tokens into postfix order. Each Take function says whether the token can stand where it does.
class Converter
{
public:
    Converter(QStringList tokens, ReportTemplate& report)
        : m_tokens(std::move(tokens))
        , m_report(report)
    {
    }

    // For a single call, as the steps are moved out at the end. Each Take function leaves
    // m_position on the last token it used, and the loop steps past it.
    std::optional<std::vector<FormulaStep>> Convert()
    {
        for (; !Token().isEmpty() && Token() != u"#"; ++m_position) {
            if (!(m_wantsOperand ? TakeOperand() : TakeOperator()))
                return std::nullopt;
        }
        CompleteAbove(kEndOfOperand);
        // An entry still waiting is a bracket that was never closed, and a wanted operand means
        // that the text broke off, as in a+. Empty text, or text that starts with "#", gives an
        // empty list of steps, not none.
        if (!m_waiting.empty() || (m_wantsOperand && m_position > 0))
            return std::nullopt;
        return std::move(m_steps);
    }

private:
    // An operator that waits for its right operand, or else an open bracket.
    struct Waiting
    {
        const OperatorRule* rule = nullptr;
        QStringView closer;
        FunctionStep call;
    };

    QStringView Token(qsizetype ahead = 0) const
    {
        const qsizetype index = m_position + ahead;
        return index >= 0 && index < m_tokens.size() ? QStringView(m_tokens[index]) : QStringView();
    }

    bool TakeOperand()
    {
        const QStringView token = Token();
        if (token == u"(") {
            m_waiting.push_back({.closer = u")"});
            return true;
        }
        // A leading sign becomes an operation on 0: -a^2 gives 0 a 2 ^ -, which is 0-(a^2). A sign
        // counts as leading only at the start or after "(".
        if ((token == u"-" || token == u"+") && (m_position == 0 || Token(-1) == u"("))
            return Push({.literal = true, .values = {0}}) && TakeOperator();
        if (IsSymbol(token))
            return false;
        if (Token(1) == u"(")
            return IsReference(token) ? TakeReference() : TakeFunction();
        // Numbers are tried before names, so a field whose name reads as a number is reached
        // through f(id), not by name. Whole numbers stay integers, others become real.
        if (const auto number = NumberTextValue(token)) {
            const auto whole = TryStrToInt64(token);
            return Push({.literal = true, .values = {whole ? Variant(*whole) : Variant(*number)}});
        }
        TFieldRec* field = m_report.FindFieldByName(token);
        return Push({.field = field, .param = field ? nullptr : m_report.FindParamByName(token)});
    }

    bool TakeReference()
    {
        const bool isField = SameText(Token(), u"f");
        const auto id = IsIntegerText(Token(2)) && Token(3) == u")" ? TryStrToInt(Token(2)) : std::nullopt;
        m_position += 3;
        return id && Push({.field = isField ? m_report.FindFieldByID(*id) : nullptr,
                           .param = isField ? nullptr : m_report.FindParamByID(*id)});
    }

    bool TakeFunction()
    {
        const FormulaFunction* function = FindFormulaFunction(Token());
        ++m_position;
        if (Token(1) == u")") {
            ++m_position;
            m_steps.emplace_back(FunctionStep{function, 0});
            m_wantsOperand = false;
        } else {
            // One argument is counted now and one more at each comma, so max(a,b,c) closes with 3.
            // m_wantsOperand stays true for the first argument.
            m_waiting.push_back({.closer = u")", .call = {function, 1}});
        }
        return function != nullptr;
    }

    bool Push(FormulaOperand operand)
    {
        const bool known = operand.field || operand.param || operand.literal;
        m_steps.emplace_back(std::move(operand));
        m_wantsOperand = false;
        return known;
    }

    bool TakeOperator()
    {
        const QStringView token = Token();
        if (token == u")" || token == u"]")
            return TakeCloser();
        m_wantsOperand = true;
        if (token == u"[") {
            // "[" completes nothing, so the index belongs to the nearest operand: a+b[1] gives a b
            // 1 Index Add.
            m_waiting.push_back({.closer = u"]"});
            return true;
        }
        if (token == u",")
            return TakeComma();
        const OperatorRule* rule = FindOperator(token);
        if (!rule || (rule->operation == FormulaOperator::Assign && !HasTarget()))
            return false;
        CompleteAbove(rule->incoming);
        m_waiting.push_back({.rule = rule});
        return true;
    }

    // All that stands before ":=" is one field or parameter.
    bool HasTarget() const
    {
        // Rejects the second ":=" in a:=b:=c, where two steps exist already, and the one in
        // (a:=b), where the bracket is still waiting.
        const auto* target = m_steps.size() == 1 ? std::get_if<FormulaOperand>(&m_steps.front()) : nullptr;
        return target && !target->literal && m_waiting.empty();
    }

    bool TakeComma()
    {
        CompleteAbove(kEndOfOperand);
        if (m_waiting.empty() || !m_waiting.back().call.function)
            return false;
        ++m_waiting.back().call.argumentCount;
        return true;
    }

    bool TakeCloser()
    {
        CompleteAbove(kEndOfOperand);
        if (m_waiting.empty() || m_waiting.back().closer != Token())
            return false;
        if (Token() == u"]")
            m_steps.emplace_back(FormulaOperator::Index);
        else if (m_waiting.back().call.function)
            m_steps.emplace_back(m_waiting.back().call);
        m_waiting.pop_back();
        return true;
    }

    void CompleteAbove(int priority)
    {
        // Open brackets have no rule and stop the loop, so operators outside them keep waiting.
        while (!m_waiting.empty() && m_waiting.back().rule && m_waiting.back().rule->inStack > priority) {
            m_steps.emplace_back(m_waiting.back().rule->operation);
            m_waiting.pop_back();
        }
    }

    const QStringList m_tokens;
    ReportTemplate& m_report;
    qsizetype m_position = 0;
    bool m_wantsOperand = true;
    std::vector<Waiting> m_waiting;
    std::vector<FormulaStep> m_steps;
};

} // namespace

bool CheckFormulaSyntax(const QString& text)
{
    const QStringList tokens = Tokenize(text);
    int depth = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (IsParenthesis(tokens[i]))
            depth += tokens[i] == u"(" ? 1 : -1;
        if (depth < 0 || (i > 0 && !MayFollow(tokens[i - 1], tokens[i])))
            return false;
    }
    return depth == 0;
}

std::optional<std::vector<FormulaStep>> ConvertFormula(const QString& text, ReportTemplate& report)
{
    return Converter(Tokenize(text), report).Convert();
}

} // namespace kovalt
