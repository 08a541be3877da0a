/*
 * Holds the text and price of each grading error and the arithmetic that books them on a bill. A
 * kind is looked up by its number, its points depend on whether the bill is a section or a
 * sub-item, and the sum is capped by what the bill is worth. Hints are one string with separators,
 * which the append and remove functions keep well formed.
 */
#include "model/grading/grade_errors.h"

#include "model/bills/bills_item.h"
#include "platform/strings.h"

#include <array>

namespace kovalt {
namespace {

const QString kSeparator = u"；"_s;

struct ErrorKind
{
    QStringView text;
    Currency section;
    Currency subItem;
};

// Currency counts ten-thousandths, so -0.5 becomes -5000. The cast cuts off further digits, which
// the half points used here do not have.
constexpr Currency Points(double points)
{
    return Currency::FromRaw(static_cast<std::int64_t>(points * 10000));
}

// Indexed by the number of the GradeError, so the entries must keep the order of the enum. The
// missing-line kinds hold 0 because DeductionOf prices them by count.
const std::array<ErrorKind, 16> kKinds = {{
    {u"新增预算项目节", Points(0), Points(0)},
    {u"新增清单子目", Points(0), Points(0)},
    {u"名称错误", Points(-0.5), Points(-1)},
    {u"单位错误", Points(-0.5), Points(-1)},
    {u"清单数量遗漏", Points(0), Points(-2)},
    {u"数量错误", Points(-1), Points(-2)},
    {u"设计数量1遗漏", Points(-1), Points(0)},
    {u"设计数量2遗漏", Points(-1), Points(0)},
    {u"设计数量位置错误", Points(-0.5), Points(0)},
    {u"重行", Points(-0.5), Points(-0.5)},
    {u"漏子项(漏%1行)", Points(0), Points(0)},
    {u"漏前项(漏%1行)", Points(0), Points(0)},
    {u"漏后项(漏%1行)", Points(0), Points(0)},
    {u"深度超出", Points(0), Points(0)},
    {u"编号递延", Points(0), Points(0)},
    {u"单位遗漏", Points(-0.5), Points(-1)},
}};

const ErrorKind& KindOf(GradeError kind)
{
    return kKinds.at(static_cast<std::size_t>(kind));
}

bool IsWeightedSection(const QString& code)
{
    static const std::array<QStringView, 4> kWeighted = {u"1-2-1-4-1", u"1-2-1-6", u"1-4", u"1-6"};
    static const std::array<QStringView, 5> kBridgeParts = {u"-1-1-4-1", u"-2-1-4-1", u"-1-1-6", u"-2-1-6",
                                                            u"-2-1-5-8"};
    for (const QStringView weighted : kWeighted) {
        // The added dash keeps the match to whole code parts: "1-4" covers "1-4-2" but not "1-41".
        if (code == weighted || code.startsWith(weighted.toString() + u'-'))
            return true;
    }
    if (!code.startsWith(u"1-5-5-"))
        return false;
    return std::ranges::any_of(kBridgeParts, [&code](QStringView part) { return code.contains(part); });
}

} // namespace

GradeBillType GradeTypeOf(const TKvBillsItem& bill)
{
    return bill.GetB_Code().trimmed().isEmpty() ? GradeBillType::Section : GradeBillType::SubItem;
}

bool IsMissingLines(GradeError kind)
{
    return kind == GradeError::MissingChildren || kind == GradeError::MissingBefore || kind == GradeError::MissingAfter;
}

QString GradeErrorText(GradeError kind, int count)
{
    const QString text = KindOf(kind).text.toString();
    return IsMissingLines(kind) ? text.arg(count) : text;
}

Currency DeductionOf(GradeBillType type, GradeError kind, int count)
{
    if (IsMissingLines(kind))
        return Currency::FromInteger(-count);
    const ErrorKind& entry = KindOf(kind);
    return type == GradeBillType::SubItem ? entry.subItem : entry.section;
}

Currency StandardGradeOf(const QString& code, const QString& bCode)
{
    if (!bCode.trimmed().isEmpty())
        return Currency::FromInteger(2);
    return IsWeightedSection(code.trimmed()) ? Points(1.5) : Currency::FromInteger(1);
}

QString AppendHintText(const QString& hints, const QString& text)
{
    return hints.isEmpty() ? text : hints + kSeparator + text;
}

QString RemoveHintText(const QString& hints, const QString& text)
{
    const qsizetype at = hints.indexOf(text);
    if (at < 0)
        return hints;
    QString rest = hints;
    // The separator in front goes first, so "A；B；C" without B becomes "A；C". The one behind goes
    // when the text leads the string, and a lone text leaves an empty string.
    if (at >= kSeparator.size() && QStringView(hints).sliced(at - kSeparator.size()).startsWith(kSeparator))
        return rest.remove(at - kSeparator.size(), text.size() + kSeparator.size());
    if (QStringView(hints).sliced(at + text.size()).startsWith(kSeparator))
        return rest.remove(at, text.size() + kSeparator.size());
    return rest.remove(at, text.size());
}

// Compares magnitudes: a bill worth 1 with -1.5 deducted ends at -1, while -0.5 stays.
Currency CapDeduction(Currency standardGrade, Currency deducted)
{
    return standardGrade < (deducted < Currency{} ? -deducted : deducted) ? -standardGrade : deducted;
}

// Needs the standard grade already set, as it is the cap. A kind without points still leaves its
// text. Unlike MarkGradeError, this neither raises the standard grade nor stores a count.
void AddGradeError(TKvBillsItem& bill, GradeBillType type, GradeError kind, int count)
{
    TKvBillsRecord& record = bill.Record();
    if (const Currency deduction = DeductionOf(type, kind, count); !deduction.IsZero()) {
        const Currency deducted = Currency::FromFloat(record.DeductGrade()) + deduction;
        record.SetDeductGrade(CapDeduction(Currency::FromFloat(record.StandardGrade()), deducted).ToDouble());
    }
    record.SetErrorHint(AppendHintText(record.ErrorHint(), GradeErrorText(kind, count)));
}

} // namespace kovalt
