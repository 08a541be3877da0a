/*
 * Turns a typed ration code into a number and a display text, and picks out its last part.
 * ParseRationCode asks LayoutOf for the digit widths of the parts, then lets CodeOfDashedText join
 * dashed parts into one number or DashedTextOfDigits cut a run of digits into parts. Library kinds
 * without a layout take the same path with empty widths.
 */
#include "foundation/codes/ration_code.h"

#include "foundation/ascii.h"
#include "foundation/codes/code_parts.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <vector>

namespace kovalt {
namespace {

constexpr int kShortestCode = 5;
constexpr int kLongestCode = 8;
constexpr int kKindsWithParts[] = {0, 1, 2, 10};

struct CodeLayout
{
    std::vector<int> widths; // of the parts after the first
    QString dashExample;
    QString digitExample;
};

// The first part has no width because it takes the digits that are left: for 8 digits, 8 - (2 + 2
// + 3) = 1. Length 6 has no layout for any kind.
CodeLayout LayoutOf(int codeLength, int libraryKind)
{
    if (std::ranges::count(kKindsWithParts, libraryKind) == 0)
        return {};
    switch (codeLength) {
    case 5:
        return {{2, 2}, u"1-1-1"_s, u"10101"_s};
    case 7:
        return {{1, 2, 3}, u"1-1-1-1"_s, u"1101001"_s};
    case 8:
        return {{2, 2, 3}, u"1-1-1-1"_s, u"10101001"_s};
    default:
        return {};
    }
}

bool IsAllDigits(const QString& text)
{
    return std::ranges::all_of(text, ascii::IsDigit, [](QChar c) { return c.unicode(); });
}

std::optional<int> CodeOfDashedText(const QString& text, const std::vector<int>& widths)
{
    QStringList parts = text.split(u'-');
    QString digits = parts.takeFirst();
    // Supplementary rations carry a prefix, as in 补1-1-1-1.
    while (!digits.isEmpty() && !ascii::IsDigit(digits.front().unicode()))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return {};

    // A three-part text for a four-part layout gets an empty third part, which is padded to zeros:
    // with widths 2, 2, 3 the text 1-2-3 becomes 1, 02, 00, 003, hence 10200003.
    if (widths.size() == 3 && parts.size() == 2)
        parts.insert(1, QString());
    // Without a layout exactly one part may follow the first.
    if (parts.size() != std::max<qsizetype>(1, std::ssize(widths)))
        return {};
    for (qsizetype i = 0; i < parts.size(); ++i)
        digits += PadLeftZeros(parts[i], widths.empty() ? 0 : widths[i]);
    return TryStrToInt(digits);
}

// Cuts from the right, so a longer first part keeps its digits: with widths 2, 2, 3 the digits
// 110203004 give 11-2-3-4. Converting each part to a number drops its padding zeros.
QString DashedTextOfDigits(QString digits, const std::vector<int>& widths)
{
    QString laterParts;
    for (auto width = widths.rbegin(); width != widths.rend(); ++width) {
        laterParts.prepend(u'-' + QString::number(digits.right(*width).toInt()));
        digits.chop(*width);
    }
    return digits + laterParts;
}

} // namespace

std::optional<RationCode> ParseRationCode(const QString& value, int codeLength, int libraryKind, CodeMessages messages)
{
    const bool explains = messages == CodeMessages::Show;
    if (codeLength == 0)
        codeLength = kLongestCode;
    if (codeLength < kShortestCode || codeLength > kLongestCode) {
        if (!explains)
            return {};
        ShowWarningMessage(u"定额号长度应在5位到8位之间！"_s);
    }

    const CodeLayout layout = LayoutOf(codeLength, libraryKind);
    const QString text = Trim(value);
    if (HasDash(text)) {
        const auto code = CodeOfDashedText(text, layout.widths);
        return code ? std::optional(RationCode{value, *code}) : std::nullopt;
    }
    if (IsAllDigits(text) && text.size() >= codeLength) {
        const auto code = TryStrToInt(text);
        return code ? std::optional(RationCode{DashedTextOfDigits(text, layout.widths), *code}) : std::nullopt;
    }
    if (explains) {
        ShowHintMessage(IsAllDigits(text)
                            ? u"定额号需大于或等于%1位数字。请重新输入。"_s.arg(codeLength)
                            : u"请按格式 [%1] 或 [%2] 输入定额号。"_s.arg(layout.dashExample, layout.digitExample));
    }
    return {};
}

QString RationCodeLastPart(const QString& value, int codeLength, int libraryKind)
{
    const auto parsed = ParseRationCode(value, codeLength, libraryKind);
    if (!parsed)
        return {};
    // Digits parsed without a layout have no dashes; then everything after the first digit counts
    // as the last part.
    return HasDash(parsed->text) ? ExtractAfterLastDash(parsed->text) : parsed->text.mid(1);
}

} // namespace kovalt
