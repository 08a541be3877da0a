/*
 * Turns the text of a filter into a postfix program once and then runs it against one record after
 * another. The Tokenizer cuts the text into operands and operators, looking up field names as it
 * goes, and ToPostfix puts each operator behind its operands. Program::Run works through the
 * result with a stack, where Apply joins two outcomes or has Compare set a field against a
 * constant. Constants and masks are converted at first use and kept in the tokens. A missing
 * operand or an unusable constant therefore shows up in Evaluate, not in SetExpression.
 */
#include "data/dataset/filter_expression.h"

#include "data/dataset/dataset.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QRegularExpression>

#include <optional>

namespace kovalt {

namespace {

// None marks an operand. Neither parenthesis reaches the postfix program.
enum class Operator { None, And, Or, AtLeast, AtMost, Equal, Unequal, Greater, Less, Like, Open, Close };

struct OperatorSign
{
    QStringView text;
    Operator meaning;
};

// In the order in which they are tried.
constexpr OperatorSign kSigns[] = {
    {u"and", Operator::And},   {u"or", Operator::Or},      {u">=", Operator::AtLeast}, {u"<=", Operator::AtMost},
    {u"=", Operator::Equal},   {u"<>", Operator::Unequal}, {u">", Operator::Greater},  {u"<", Operator::Less},
    {u"like", Operator::Like}, {u"(", Operator::Open},     {u")", Operator::Close},
};

// An open parenthesis ranks lowest, so that no operator releases anything from beyond it.
int PrecedenceOf(Operator meaning)
{
    return meaning == Operator::Open ? 0 : meaning == Operator::And ? 1 : meaning == Operator::Or ? 2 : 3;
}

/// An operator, or an operand.
struct Token
{
    Operator meaning = Operator::None;
    QString text;
    bool quoted = false;
    // -1 for a constant.
    int field = -1;
    // The constant in the form in which it is compared, once that is known.
    std::optional<Variant> constant;
    std::optional<QRegularExpression> mask;
};

/// Splits a filter into tokens. Field names and quoted text are taken whole; in what lies between them, blanks do not
/// count and an operator is recognised wherever it stands.
class Tokenizer
{
public:
    Tokenizer(const TlmDataSet& dataSet, QStringView text)
        : m_dataSet(dataSet)
        , m_rest(text)
    {
    }

    // Works once per object, as the tokens are moved out.
    std::vector<Token> Read()
    {
        while (!m_rest.isEmpty()) {
            if (m_rest.front() == u'\'')
                ReadQuoted();
            else if (m_rest.front().isLetter() || m_rest.front() == u'_')
                ReadWord();
            else if (const QStringView character = Take(1); !character.front().isSpace())
                m_plain += character;
        }
        SplitPlain();
        return std::move(m_tokens);
    }

private:
    // The argument is computed before std::exchange replaces m_rest, so the result is the front of
    // the old view. The length must not exceed what is left.
    QStringView Take(qsizetype length) { return std::exchange(m_rest, m_rest.sliced(length)).first(length); }

    void ReadWord()
    {
        const auto end = std::ranges::find_if(m_rest, [](QChar c) { return !c.isLetterOrNumber() && c != u'_'; });
        const QStringView word = Take(end - m_rest.begin());
        if (const TlmField* field = m_dataSet.FindField(word)) {
            // Plain text before the name has to become tokens first, or the field would come ahead
            // of operators written before it.
            SplitPlain();
            AddOperand({.text = word.toString(), .field = field->GetIndex()});
        } else {
            // Unquoted words are searched for operators later, so a constant that contains one
            // needs quotes: `north` becomes n, or, th.
            m_plain += word;
        }
    }

    void ReadQuoted()
    {
        SplitPlain();
        QString text;
        // Each further round stands for a doubled apostrophe: 'it''s' gives it, an apostrophe and
        // s. If the closing apostrophe is missing, the rest of the filter is the text.
        for (bool continued = false; m_rest.startsWith(u'\''); continued = true) {
            Take(1);
            const qsizetype close = m_rest.indexOf(u'\'');
            if (continued)
                text += u'\'';
            text += Take(close < 0 ? m_rest.size() : close);
            Take(close < 0 ? 0 : 1);
        }
        AddOperand({.text = text, .quoted = true});
    }

    void SplitPlain()
    {
        for (QStringView rest = m_plain; !rest.isEmpty();) {
            // The first match wins, so >= has to stand before > in kSigns; otherwise it would be
            // read as two operators.
            const auto* sign = std::ranges::find_if(
                kSigns, [&](const OperatorSign& known) { return rest.startsWith(known.text, Qt::CaseInsensitive); });
            if (sign == std::end(kSigns))
                AddOperand({.text = rest.front()});
            else
                m_tokens.push_back({.meaning = sign->meaning});
            rest = rest.sliced(sign == std::end(kSigns) ? 1 : sign->text.size());
        }
        m_plain.clear();
    }

    // Pieces with no operator between them are one constant.
    void AddOperand(Token piece)
    {
        if (m_tokens.empty() || m_tokens.back().meaning != Operator::None) {
            m_tokens.push_back(std::move(piece));
            return;
        }
        Token& operand = m_tokens.back();
        // The digits of an unquoted 10 arrive one at a time and are joined here.
        operand.text += piece.text;
        operand.quoted |= piece.quoted;
        // A joined operand is no field, even if one of its pieces was.
        operand.field = -1;
    }

    const TlmDataSet& m_dataSet;
    QStringView m_rest;
    QString m_plain;
    std::vector<Token> m_tokens;
};

// `a = 1 and b = 2 or c = 3` becomes a 1 = b 2 = c 3 = or and, so the `or` is worked out first.
std::vector<Token> ToPostfix(std::vector<Token> tokens)
{
    std::vector<Token> postfix;
    std::vector<Operator> waiting;
    // Moves waiting operators of at least this precedence to the output, so equal ones run from
    // left to right. With 1 it stops at an open parenthesis; with 0 it empties the stack and drops
    // parentheses that were never closed.
    const auto release = [&](int precedence) {
        for (; !waiting.empty() && PrecedenceOf(waiting.back()) >= precedence; waiting.pop_back()) {
            if (waiting.back() != Operator::Open)
                postfix.push_back({.meaning = waiting.back()});
        }
    };
    for (Token& token : tokens) {
        if (token.meaning == Operator::None) {
            postfix.push_back(std::move(token));
        } else if (token.meaning == Operator::Close) {
            release(PrecedenceOf(Operator::And));
            // The top is now the matching parenthesis. A closing one without a partner is ignored.
            if (!waiting.empty())
                waiting.pop_back();
        } else {
            if (token.meaning != Operator::Open)
                release(PrecedenceOf(token.meaning));
            waiting.push_back(token.meaning);
        }
    }
    release(PrecedenceOf(Operator::Open));
    return postfix;
}

// Besides the two words any number will do, 0 being false. Apply also uses this to read the
// outcomes of earlier steps.
bool TextToBool(const QString& text)
{
    if (SameText(text, u"true") || SameText(text, u"false"))
        return SameText(text, u"true");
    if (const auto number = TryStrToFloat(text))
        return *number != 0;
    throw ConversionError(u"'%1' is not a valid boolean value"_s.arg(text));
}

// "*" is any run, "?" one character, "[a-c]" one of a set and "[!a-c]" one outside it.
QRegularExpression MaskPattern(const QString& mask)
{
    QString pattern;
    for (qsizetype at = 0; at < mask.size(); ++at) {
        // Searching from two characters on means that at least one character stands between the
        // brackets, which may itself be a ]. A bracket that is never closed stands for itself.
        const qsizetype close = mask[at] == u'[' ? mask.indexOf(u']', at + 2) : -1;
        if (close >= 0) {
            const bool negated = mask[at + 1] == u'!';
            const qsizetype first = at + (negated ? 2 : 1);
            const QString set = QRegularExpression::escape(mask.sliced(first, close - first));
            // Escaping also puts a backslash before the hyphen, which would turn the range a-c
            // into three single characters, so that one is taken back.
            pattern += (negated ? u"[^"_s : u"["_s) + QString(set).replace(u"\\-"_s, u"-"_s) + u']';
            at = close;
        } else if (mask[at] == u'*' || mask[at] == u'?') {
            pattern += mask[at] == u'*' ? u".*"_s : u"."_s;
        } else {
            // Escaping the halves of a surrogate pair one by one would put a backslash between
            // them and break the character.
            pattern += mask[at].isSurrogate() ? QString(mask[at]) : QRegularExpression::escape(QString(mask[at]));
        }
    }
    // Anchored, the mask has to cover the whole text: `ab*` does not match cab.
    QRegularExpression expression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
    if (!expression.isValid())
        throw ConversionError(u"'%1' is an invalid mask"_s.arg(mask));
    return expression;
}

Variant ConstantFor(FieldType type, const QString& text)
{
    if (IsTextType(type))
        return text;
    if (IsIntegerType(type))
        return StrToInt(text);
    if (IsMoneyType(type))
        return Currency::Parse(text);
    if (type == FieldType::Boolean)
        return TextToBool(text);
    if (type == FieldType::DateTime)
        return DateTime::Parse(text);
    return StrToFloat(text);
}

// The order is negative when the field is below the constant. Only comparisons get here, so the
// default is Less.
bool Satisfies(Operator comparison, int order)
{
    switch (comparison) {
    case Operator::AtLeast:
        return order >= 0;
    case Operator::AtMost:
        return order <= 0;
    case Operator::Equal:
        return order == 0;
    case Operator::Unequal:
        return order != 0;
    case Operator::Greater:
        return order > 0;
    default:
        return order < 0;
    }
}

bool Compare(const TlmDataRecord& record, int field, Operator comparison, Token& right)
{
    const TlmValue value = record.GetValue(field);
    if (comparison == Operator::Like) {
        // Compiled for the first record and kept in the token for the later ones, as the constant
        // is below.
        if (!right.mask)
            right.mask = MaskPattern(right.text);
        return right.mask->match(value.GetAsString()).hasMatch();
    }
    // For a bare null, = holds if the field is null and every other comparison holds if it is not.
    // After like, null is ordinary text.
    if (!right.quoted && SameText(right.text, u"null"))
        return value.GetIsNull() == (comparison == Operator::Equal);
    const FieldType type = value.GetDataType();
    if (type == FieldType::Memo)
        return false;
    if (!right.constant)
        right.constant = ConstantFor(type, right.text);
    // Against a constant, null reads as 0, false or the empty text.
    const Variant own = VariantOfCell(type, {record.Content(field).bits, false});
    return Satisfies(comparison, CompareVariants(own, *right.constant));
}

} // namespace

struct TlmLogicalExprs::Program
{
    std::vector<Token> postfix;
    // Indexed by a bool, so that the result of a step can go back on the stack as an ordinary
    // operand.
    Token outcomes[2] = {{.text = u"false"_s}, {.text = u"true"_s}};
    bool lacksField = false;

    bool Run(const TlmDataRecord& record)
    {
        // A lone operand is judged by its text: `0` and `false` refuse every record, `1` admits
        // every one.
        if (postfix.size() == 1 && postfix.front().meaning == Operator::None) {
            const QString& word = postfix.front().text;
            return !word.isEmpty() && word != u"0" && !SameText(word, u"false");
        }
        // Points into postfix and outcomes, so neither may be changed in size during a run.
        QVarLengthArray<Token*, 16> stack;
        bool outcome = false;
        for (Token& token : postfix) {
            if (token.meaning == Operator::None) {
                stack.append(&token);
                continue;
            }
            if (stack.size() < 2)
                throw ElmLogicalExprs(u"Missing operand"_s);
            // Both sides of an `and` or `or` have been worked out by now, so an error on either
            // side is thrown even where the other would settle the result.
            outcome = Apply(record, *stack[stack.size() - 2], token.meaning, *stack.back());
            stack.removeLast();
            stack.back() = &outcomes[outcome];
        }
        return outcome;
    }

    bool Apply(const TlmDataRecord& record, const Token& left, Operator meaning, Token& right)
    {
        if (meaning == Operator::And || meaning == Operator::Or) {
            const bool first = TextToBool(left.text);
            const bool second = TextToBool(right.text);
            return meaning == Operator::And ? first && second : first || second;
        }
        lacksField = !record.GetValue(left.field);
        if (lacksField)
            throw ElmLogicalExprs(u"Can not find field %1"_s.arg(left.quoted ? u"'%1'"_s.arg(left.text) : left.text));
        return Compare(record, left.field, meaning, right);
    }
};

TlmLogicalExprs::TlmLogicalExprs(const TlmDataSet& dataSet)
    : m_dataSet(dataSet)
{
}

// Defined here because unique_ptr needs the complete Program to delete it.
TlmLogicalExprs::~TlmLogicalExprs() = default;

void TlmLogicalExprs::SetExpression(const QString& text)
{
    // Field indexes are looked up now, so the filter has to be set again if the fields of the
    // dataset change.
    m_program = std::make_unique<Program>();
    m_program->postfix = ToPostfix(Tokenizer(m_dataSet, text).Read());
}

void TlmLogicalExprs::Reset()
{
    m_program.reset();
}

bool TlmLogicalExprs::Evaluate(const TlmDataRecord* record)
{
    if (!record || !m_program)
        return false;
    try {
        return m_program->Run(*record);
    } catch (const Error& error) {
        // A filter on a missing field is reported once: with the program gone, later calls return
        // false.
        if (m_program->lacksField)
            Reset();
        throw ElmLogicalExprs(error.Message());
    }
}

} // namespace kovalt
