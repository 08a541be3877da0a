#include "foundation/codes/code_parts.h"

#include "foundation/ascii.h"
#include "foundation/codes/chinese_numerals.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

struct Stake
{
    Extended kilometres;
    Extended metres;
};

std::optional<Stake> ParseStake(const QString& text, QChar prefix, QChar separator)
{
    const auto position = text.indexOf(separator, 1, Qt::CaseInsensitive);
    if (!text.startsWith(prefix, Qt::CaseInsensitive) || position < 0)
        return {};
    const auto kilometres = TryStrToFloat(text.sliced(1, position - 1));
    const auto metres = TryStrToFloat(text.sliced(position + 1));
    return kilometres && metres ? std::optional(Stake{*kilometres, *metres}) : std::nullopt;
}

} // namespace

QString PadLeftZeros(const QString& text, int length)
{
    return QString(std::max<qsizetype>(0, length - GbkLength(text)), u'0') + text;
}

QString PadCodeParts(const QString& code, int width)
{
    static const QRegularExpression separator(uR"(\s*-\s*|\s+)"_s);
    static const QRegularExpression letterAToD(u"[A-D]"_s);
    if (Trim(code).isEmpty())
        return {};
    QStringList parts = Trim(code).split(separator);
    for (QString& part : parts) {
        part = PadLeftZeros(part, width).toUpper();
        if (part.contains(letterAToD))
            part.prepend(u'0');
    }
    return parts.join(u'-');
}

std::array<QString, 4> SplitBudgetItemCode(const QString& text)
{
    constexpr int kLargestPartNumber = 100;
    if (Trim(text).isEmpty())
        return {};
    if (!HasDash(text)) {
        const auto number = TryStrToInt(text);
        return {number >= 0 && number <= kLargestPartNumber ? QString() : text};
    }

    const std::array levels = {NumberToChineseNumeral(text.section(u'-', 1, 1)), text.section(u'-', 2, 2),
                               text.section(u'-', 3, 3), text.section(u'-', 4)};
    size_t deepest = levels.size() - 1;
    while (deepest > 0 && levels[deepest].isEmpty())
        --deepest;
    std::array<QString, 4> columns;
    columns[deepest] = levels[deepest];
    return columns;
}

QString IncrementCodeNumber(const QString& code, int step)
{
    const auto [prefix, digits] = SplitTrailingDigits(code);
    const auto oldNumber = TryStrToInt64(digits);
    std::int64_t number = 0;
    if (!oldNumber || __builtin_add_overflow(*oldNumber, step, &number) || number <= 0 || number % 100 == 0)
        return {};
    return prefix + PadLeftZeros(QString::number(number), static_cast<int>(digits.size()));
}

TrailingDigits SplitTrailingDigits(const QString& text)
{
    auto start = text.size();
    while (start > 0 && ascii::IsDigit(text[start - 1].unicode()))
        --start;
    return {text.first(start), text.sliced(start)};
}

bool HasDash(const QString& text)
{
    return text.contains(u'-');
}

QString TextBeforeFirstDash(const QString& text)
{
    return HasDash(text) ? text.first(text.indexOf(u'-')) : text;
}

QString TextAfterFirstDash(const QString& text)
{
    return HasDash(text) ? text.sliced(text.indexOf(u'-') + 1) : QString();
}

QString ExtractBeforeLastDash(const QString& text)
{
    return HasDash(text) ? text.first(text.lastIndexOf(u'-')) : QString();
}

QString ExtractAfterLastDash(const QString& text)
{
    return text.sliced(text.lastIndexOf(u'-') + 1);
}

QString LastDashPartOrOne(const QString& code)
{
    const QString part = ExtractAfterLastDash(code);
    return part.isEmpty() ? u"1"_s : part;
}

QString PrefixedLastDashPart(const QString& prefix, const QString& code)
{
    return prefix.isEmpty() ? LastDashPartOrOne(code) : prefix + u'-' + LastDashPartOrOne(code);
}

std::optional<std::array<QString, 3>> SplitCode7(const QString& code)
{
    if (code.size() < 7)
        return {};
    return std::array{code.first(2), code.sliced(2, 2), code.sliced(4)};
}

int CodePrefixNumber(const QString& code)
{
    return StrToIntDef(code.left(4), 0);
}

double StakeRangeLength(const QString& start, const QString& end, QChar prefix, QChar separator)
{
    constexpr int kMetresPerKilometre = 1000;
    if (start.isEmpty() || end.isEmpty())
        return 0;
    const auto from = ParseStake(start, prefix, separator);
    const auto to = ParseStake(end, prefix, separator);
    if (!from || !to) {
        ShowHintMessage(u"您输入的起止桩号有误!"_s);
        return 0;
    }
    return RequireFinite((to->kilometres - from->kilometres) + (to->metres - from->metres) / kMetresPerKilometre);
}

} // namespace kovalt
