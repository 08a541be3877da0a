/*
 * Adds up the concrete that rations consume, splits off the part mixed on site, and writes a
 * volume to be mixed back into rations. Calculate gathers the lines of a bill and its descendants,
 * asks NeedsMixing once per ration, and then works out the loss-free amount ration by ration.
 * NeedsMixing is driven by tables: the library type picks the book, the leading digit of the code
 * the chapter, and the code ranges the answer. The Fill methods turn a volume into a ration's
 * quantity inside an undo step.
 */
#include "model/rations/concrete_volumes.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/codes/code_parts.h"
#include "foundation/codes/ration_code.h"
#include "foundation/numbers/rounding.h"
#include "libraries/rations/standard_libs.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/quantities.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QHash>

#include <algorithm>
#include <span>
#include <vector>

namespace kovalt {
namespace {

constexpr int kMortarPrefix = 1501;
constexpr double kRubbleShare = 0.85;
constexpr double kLossFactor = 1.02; // of a ration that is not measured in cubic metres
constexpr int kVolumeDigits = 3;
constexpr int kLossCoefficientDigits = 4;
constexpr QStringView kRubbleCodes[] = {u"1503001", u"1503002", u"1503003", u"1503004"};
constexpr QStringView kMixingRationCodes[] = {u"4-11-11-12", u"4-11-11-13", u"4-11-11-14", u"4-11-11-15",
                                              u"4-11-11-16", u"4-11-11-17", u"4-11-11-18", u"4-11-11-19"};

// Both ends belong to the range, so a single ration has first equal to last. The codes are plain
// numbers whose leading digit is the chapter.
struct CodeRange
{
    int first;
    int last;
};

// Only: the ranges name the rations that mix. AllBut: they name the exceptions, and the rest of
// the chapter mixes.
enum class Listing { Only, AllBut };

/// Which rations of one chapter of a national norm book have their concrete mixed on site.
struct MixingRule
{
    int libType;
    int chapter;
    Listing listing;
    std::span<const CodeRange> ranges;
};

constexpr CodeRange kBudget2[] = {{20217003, 20217006}, {20217009, 20217012}, {20218001, 20218002}};
constexpr CodeRange kBudget3[] = {{30112007, 30112007}};
constexpr CodeRange kBudget4[] = {
    {41109001, 41109003}, {41110001, 41110003}, {41111007, 41111011}, {41113001, 41113001}, {41114001, 41114001}};
constexpr CodeRange kEstimate2[] = {{2216001, 2216002}, {2215003, 2215006}, {2215009, 2215012}};
constexpr CodeRange kEstimate3[] = {{3112007, 3112007}};
constexpr CodeRange kEstimate4[] = {{4403004, 4403007}, {4404001, 4404006}, {4405001, 4405004},
                                    {4406002, 4406003}, {4407001, 4407002}, {4408001, 4408004},
                                    {4412001, 4412009}, {4601007, 4601011}, {4410002, 4410002}};
constexpr CodeRange kIndices1[] = {{10913, 10914}, {11005, 11005}};
constexpr CodeRange kIndices4[] = {{40301, 40301}, {40303, 40303}, {40305, 40305}, {40501, 40501},
                                   {40503, 40503}, {40505, 40505}, {41410, 41410}};
constexpr CodeRange kIndices6[] = {{60102, 60103}, {60502, 60504}};
constexpr CodeRange kIndices7[] = {{70401, 70410}};

// A chapter without a rule mixes nothing. Under AllBut a code that no range mentions counts as
// mixed, so leaving a ration out of such a table is a decision too.
constexpr MixingRule kMixingRules[] = {
    {0, 2, Listing::Only, kBudget2},   {0, 3, Listing::AllBut, kBudget3},   {0, 4, Listing::AllBut, kBudget4},
    {1, 2, Listing::Only, kEstimate2}, {1, 3, Listing::AllBut, kEstimate3}, {1, 4, Listing::AllBut, kEstimate4},
    {2, 1, Listing::Only, kIndices1},  {2, 4, Listing::Only, kIndices4},    {2, 6, Listing::Only, kIndices6},
    {2, 7, Listing::Only, kIndices7},
};

struct BookOfType
{
    QStringView stage;
    int codeLength;
    StandardLibKind kind;
};

// Indexed by library type, so the order has to agree with the first column of kMixingRules: type 0
// has codes of eight digits, type 1 of seven and type 2 of five.
constexpr BookOfType kBooks[] = {
    {u"预算", 8, StandardLibKind::Budget},
    {u"概算", 7, StandardLibKind::BudgetEstimate},
    {u"估算", 5, StandardLibKind::Estimate},
};

bool IsNationalBook(const QString& name, const BookOfType& book)
{
    // A name qualifies by containing all three marks, the stage among them, or by being one of the
    // standard titles of that kind.
    return (name.contains(u"部颁") && name.contains(book.stage) && name.contains(u"2018")) ||
           StandardLibTitles(book.kind).contains(name);
}

bool IsInRanges(int code, std::span<const CodeRange> ranges)
{
    // A plain scan, so the ranges need not be sorted; those of kEstimate2 are not.
    return std::ranges::any_of(ranges,
                               [code](const CodeRange& range) { return code >= range.first && code <= range.last; });
}

int Power10(int exponent)
{
    int value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

double Rounded(double value, int digits = kVolumeDigits)
{
    return RoundToDigits(value, digits);
}

} // namespace

double ConcreteTotals::LossCoefficient() const
{
    // Calculate has already rounded both volumes to three digits. 10.2 over 10 gives 1.02; the
    // test for 0 avoids a division by zero.
    return mixedWithoutLosses == 0 ? 0 : Rounded(mixedWithLosses / mixedWithoutLosses, kLossCoefficientDigits);
}

ConcreteVolumes::ConcreteVolumes(TKvProject& project)
    : m_project(project)
{
}

bool ConcreteVolumes::IsConcreteLine(const TKvGLJRecord& line)
{
    return line.GetResourceType() == ResourceType::SemiFinished && CodePrefixNumber(line.Code()) != kMortarPrefix;
}

bool ConcreteVolumes::IsRubbleConcrete(const QString& code)
{
    return std::ranges::any_of(kRubbleCodes,
                               [&](QStringView rubble) { return code.compare(rubble, Qt::CaseInsensitive) == 0; });
}

double ConcreteVolumes::UnitConcrete(const QString& rationUnit, double quantity)
{
    const QString unit = rationUnit.trimmed();
    if (!UnitKey(unit).contains(u"m3"))
        return quantity / kLossFactor;
    return std::min(quantity, UnitMultiple(unit));
}

// Every lookup that fails answers no: a missing ration or library, a type without a book, a
// library that is not a national one, a code that cannot be parsed, a chapter without a rule.
bool ConcreteVolumes::NeedsMixing(const TKvGLJRecord& line) const
{
    const TKvRationRecord* ration = m_project.RationData().FindRation(line.RationID());
    const TKvProjectRationLib* lib = ration ? m_project.RationLibs().LibByID(ration->LibID()) : nullptr;
    if (!lib)
        return false;
    const int libType = lib->LibType();
    // The range test has to come first, since libType is used as an index into kBooks in the same
    // condition.
    if (libType < 0 || libType >= std::ssize(kBooks) || !IsNationalBook(lib->GetLibName(), kBooks[libType]))
        return false;

    const int codeLength = kBooks[libType].codeLength;
    const std::optional<RationCode> code = ParseRationCode(ration->Code(), codeLength, libType);
    if (!code)
        return false;
    // Drops all digits but the first: 20217004 has eight digits, so it is divided by 10^7 and
    // gives chapter 2.
    const int chapter = code->code / Power10(codeLength - 1);
    const auto rule = std::ranges::find_if(
        kMixingRules, [&](const MixingRule& rule) { return rule.libType == libType && rule.chapter == chapter; });
    if (rule == std::end(kMixingRules))
        return false;
    // True for a listed code under Only and for an unlisted one under AllBut. For type 0, 20217004
    // lies in a range of an Only rule and mixes; 30112007 is an exception of an AllBut rule and
    // does not.
    return IsInRanges(code->code, rule->ranges) == (rule->listing == Listing::Only);
}

ConcreteTotals ConcreteVolumes::Calculate(int billId) const
{
    ConcreteTotals totals;
    // A QHash has no fixed order. Going through the rations as first met keeps the order of the
    // floating-point sums, and so the result, the same from run to run.
    std::vector<int> rationOrder;
    // Pointers to the records themselves, which hold because nothing here adds or removes lines.
    QHash<int, std::vector<const TKvGLJRecord*>> mixedLines;
    QHash<int, bool> rationMixes; // the rule depends on the ration alone
    const auto add = [&](const TKvGLJRecord& line) {
        if (!IsConcreteLine(line))
            return;
        // Quantity per ration unit times the ration's quantity: 10.2 by 5 is 51. A rubble line
        // adds the full 51 to the total but only 51 * 0.85 = 43.35 to the mixed volume, which is
        // why the share is applied after the total.
        double consumed = line.Quantity() * line.RationItemQuantity();
        totals.total += consumed;
        auto mixes = rationMixes.constFind(line.RationID());
        if (mixes == rationMixes.cend())
            mixes = rationMixes.insert(line.RationID(), NeedsMixing(line));
        if (!*mixes)
            return;
        if (IsRubbleConcrete(line.Code()))
            consumed *= kRubbleShare;
        totals.mixedWithLosses += consumed;
        auto& lines = mixedLines[line.RationID()];
        if (lines.empty())
            rationOrder.push_back(line.RationID());
        lines.push_back(&line);
    };

    // The lines of the bill and of those below it, bill by bill: following the current bill takes no more than that.
    const TKvGLJData& lineData = m_project.GLJData();
    if (const TKvBillsItem* bill = m_project.BillsTree().FindItem(billId)) {
        for (const TKvGLJRecord& line : lineData.GetLinesOfBill(billId))
            add(line);
        for (const TKvBillsItem* below : bill->Descendants()) {
            for (const TKvGLJRecord& line : lineData.GetLinesOfBill(below->ID()))
                add(line);
        }
    } else {
        // Without such a bill every line is looked at, but one whose bill is not in the tree is
        // left out.
        for (const TKvGLJRecord& line : lineData.lmsGLJ().Records()) {
            if (m_project.BillsTree().FindItem(line.BillsItemID()))
                add(line);
        }
    }

    const TKvRationData& rations = m_project.RationData();
    // The loss-free volume needs a second pass, because the cap in UnitConcrete applies to a
    // ration as a whole and all its mixed lines must be known first.
    for (const int rationId : rationOrder) {
        const std::vector<const TKvGLJRecord*>& lines = mixedLines[rationId];
        const TKvRationRecord* ration = rations.FindRation(rationId);
        const QString unit = ration ? ration->Unit() : QString();
        const auto share = [](const TKvGLJRecord& line) { return IsRubbleConcrete(line.Code()) ? kRubbleShare : 1.0; };
        // A single line is capped first and reduced for rubble afterwards: with a unit multiple of
        // 10, a rubble line of 10.2 gives 10 * 0.85 = 8.5.
        if (lines.size() == 1) {
            const TKvGLJRecord& line = *lines.front();
            totals.mixedWithoutLosses += UnitConcrete(unit, line.Quantity()) * share(line) * line.RationItemQuantity();
            continue;
        }
        // Several lines are reduced first and capped as a sum: 6 of concrete and 5 of rubble give
        // 6 + 4.25 = 10.25, capped at 10 for the same unit.
        double perUnit = 0;
        for (const TKvGLJRecord* line : lines)
            perUnit += line->Quantity() * share(*line);
        // The lines belong to one ration, so the first one supplies the ration's quantity for all.
        totals.mixedWithoutLosses += UnitConcrete(unit, perUnit) * lines.front()->RationItemQuantity();
    }
    // Rounded only once everything is summed, so that rounding errors do not add up.
    totals.mixedWithLosses = Rounded(totals.mixedWithLosses);
    totals.mixedWithoutLosses = Rounded(totals.mixedWithoutLosses);
    totals.total = Rounded(totals.total);
    return totals;
}

void ConcreteVolumes::FillRation(TKvRationRecord& ration, double volume)
{
    TKvRationData& rations = m_project.RationData();
    // The quantity counts ration units: a volume of 250 with a unit multiple of 10 is stored as
    // 25.
    const double quantity = volume / UnitMultiple(ration.Unit());
    {
        // The braces end the edit before the formula, the lines and the calculation have their
        // turn.
        const RecordEdit edit(ration);
        ration.SetQuantity(quantity);
    }
    // A formula left behind would no longer belong to the quantity just written.
    rations.ClearQuantityFormula(ration);
    // The lines carry the ration's quantity themselves, and Calculate multiplies by it, so it has
    // to follow.
    m_project.GLJData().SetRationItemQuantity(ration.ID(), quantity);
    if (m_project.IsRealTimeCalc())
        rations.CalculateRationByID(ration.ID());
}

bool ConcreteVolumes::FillCurrentRation(double volume)
{
    TKvRationRecord* ration = m_project.RationData().CurrentRation();
    // Checked before the step is opened, so that nothing is recorded when there is no row to fill.
    if (!ration)
        return false;
    const UndoStep step(m_project.OpManager(), u"填写混凝土需计拌和量"_s);
    FillRation(*ration, volume);
    return true;
}

void ConcreteVolumes::FillMixingRations(double volume)
{
    const UndoStep step(m_project.OpManager(), u"自动填写混凝土需计拌和量"_s);
    const TKvProjectRationLibs& libs = m_project.RationLibs();
    // Collected first and filled afterwards, so that records do not change while the view is being
    // walked.
    std::vector<TKvRationRecord*> mixing;
    for (TKvRationRecord& ration : m_project.RationData().lmvRations().Records()) {
        const bool isMixing = std::ranges::any_of(kMixingRationCodes, [&](QStringView code) {
            return ration.Code().compare(code, Qt::CaseInsensitive) == 0;
        });
        const TKvProjectRationLib* lib = libs.LibByRawID(ration.LibID());
        // The code alone is not enough; the ration's library must also be a national or standard
        // one.
        if (isMixing && lib && (lib->GetLibName().contains(u"部颁") || StandardLibTitles().contains(lib->GetLibName())))
            mixing.push_back(&ration);
    }
    for (TKvRationRecord* ration : mixing)
        FillRation(*ration, volume);
}

} // namespace kovalt
