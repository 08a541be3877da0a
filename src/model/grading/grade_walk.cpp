/*
 * Grades one bill at a time against the standard libraries. Grade wipes the old result, sets what
 * the bill is worth, then looks for repeated and too deep lines, compares code, name and unit with
 * the standard, and checks the quantities last. Bills must come parent first, since repeat marks
 * and the superscale flag are handed down from parent to child. Within one bill, the checks share
 * the unit text and whether the bill lies in the summary group.
 */
#include "model/grading/grade_walk.h"

#include "foundation/codes/code_parts.h"
#include "libraries/bills/custom_step.h"
#include "libraries/grading/std_item_libs.h"
#include "model/bills/bills_item.h"
#include "model/grading/grade_errors.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kSummaryGroup = 5;

// Tells whether the library divides a node into further sections. Children with just a sub-item
// code do not count.
bool AnyChildHasCode(const TStdBillNode& node)
{
    return std::ranges::any_of(node.Children(),
                               [](const TStdBillNode* child) { return !child->GetText(StdBillText::Code).isEmpty(); });
}

bool SameCodes(const TStdBillNode& node, const TKvBillsItem& bill)
{
    return node.GetText(StdBillText::Code) == bill.GetCode() && node.GetText(StdBillText::B_Code) == bill.GetB_Code();
}

const TStdBillNode* FindChild(const TStdBillNode& parent, const TKvBillsItem& bill)
{
    for (const TStdBillNode* child : parent.Children()) {
        if (SameCodes(*child, bill))
            return child;
    }
    return nullptr;
}

// Looks at the directly preceding sibling alone, so of the lines A, B, A none is a repeat.
bool RepeatsPrevious(const TKvBillsItem& bill)
{
    const TKvBillsItem* previous = bill.PrevSibling();
    return previous && previous->GetCode() == bill.GetCode() && previous->GetB_Code() == bill.GetB_Code() &&
           previous->GetName() == bill.GetName();
}

bool HasNoUnit(const TKvBillsItem& bill)
{
    return bill.Record().Units().trimmed().isEmpty();
}

} // namespace

// Follows the bill's path down the library tree, the top bill by ID and the levels below by their
// two codes. `node` is set when the bill itself is found; `anchor` is the deepest node reached
// when a level was last not found. Both stay null when the top bill has no counterpart.
StdItemMatch MatchStdItem(const TKvStdItemLibData& libraries, const TKvBillsItem& bill)
{
    std::vector<const TKvBillsItem*> path;
    for (const TKvBillsItem* item = &bill; item; item = item->Parent())
        path.push_back(item);
    const TKvBillsItem& top = *path.back();
    const TStdBillNode* cur = nullptr;
    for (const TStdBillNode* node : libraries.ItemTree().TopLevelNodes()) {
        if (node->ID() == top.ID()) {
            cur = node;
            break;
        }
    }
    if (!cur)
        return {};
    if (&top == &bill)
        return {.node = cur};

    StdItemMatch match;
    for (auto level = path.rbegin() + 1; level != path.rend(); ++level) {
        if (const TStdBillNode* child = FindChild(*cur, **level)) {
            cur = child;
            if (*level == &bill)
                match.node = child;
        } else {
            // `cur` stays where it is, so an unlisted level is skipped and the next one is sought
            // under the same node.
            match.anchor = cur;
        }
    }
    return match;
}

// Replaces the number after the prefix by 1, so that numbered items share one library entry: with
// prefix "1-4", "1-4-7-2" becomes "1-4-1-2". The first matching prefix wins, and the bare prefix
// itself does not match.
QString ResolveXXCode(const QStringList& prefixes, const QString& code)
{
    for (const QString& prefix : prefixes) {
        if (!code.startsWith(prefix + u'-'))
            continue;
        const QString rest = code.mid(prefix.size() + 1);
        const qsizetype dash = rest.indexOf(u'-');
        return prefix + u"-1"_s + (dash < 0 ? QString() : rest.mid(dash));
    }
    return {};
}

XXCodeClass ClassifyXXCode(const TKvStdItemLibData& libraries, const QString& mapped)
{
    if (libraries.FindByCode(mapped, {}))
        return XXCodeClass::Listed;
    const TStdBillNode* parent = libraries.FindByCode(ExtractBeforeLastDash(mapped), {});
    // A listed parent that has no sections below it ends the standard there, so the code goes too
    // deep. If the parent is unknown or has sections, the code counts as new.
    return !parent || AnyChildHasCode(*parent) ? XXCodeClass::New : XXCodeClass::TooDeep;
}

bool IsNameExempt(const QString& standardName)
{
    return standardName.startsWith(u'K', Qt::CaseInsensitive) || standardName.contains(u"××") ||
           standardName.contains(u"…×…");
}

bool SameNameIgnoringBrackets(const QString& a, const QString& b)
{
    // Full-width brackets become plain ones, so "（a）" equals "(a)"; the words inside still count.
    const auto plain = [](const QString& name) { return name.trimmed().replace(u'（', u'(').replace(u'）', u')'); };
    return SameText(plain(a), plain(b));
}

GradeWalk::GradeWalk(const TKvStdItemLibData& libraries, const QStringList& xxPrefixes)
    : m_libraries(libraries)
    , m_xxPrefixes(xxPrefixes)
{
}

void GradeWalk::AddUnitMissing(TKvBillsItem& bill) const
{
    if (HasNoUnit(bill))
        AddGradeError(bill, GradeTypeOf(bill), GradeError::UnitMissing);
}

// The flag passes the mark on to the children through CheckRepeatsAndDepth and feeds the
// superscale counts of the statistics. The error itself costs no points.
void GradeWalk::MarkTooDeep(TKvBillsItem& bill) const
{
    bill.Record().SetIsSuperscale(true);
    AddGradeError(bill, GradeBillType::Neutral, GradeError::TooDeep);
}

void GradeWalk::Grade(TKvBillsItem& bill)
{
    TKvBillsRecord& record = bill.Record();
    m_inSummary = record.GradeID() == kSummaryGroup;
    // The bill's own unit is the starting value; CheckStdUnit replaces it when a standard is
    // found.
    m_unitText = record.Units();
    if (record.UserModified())
        return;
    // Clears the last run's result, as errors are appended and would otherwise pile up. Bills
    // changed by hand have already returned.
    Reset(bill);
    // Must precede the checks, because AddGradeError caps each deduction at this grade.
    record.SetStandardGrade(StandardGradeOf(record.Code(), record.B_Code()).ToDouble());
    // An ignored bill keeps its standard grade but gets no errors. The totals and group queries
    // leave it out, while the part-one query includes it.
    if (record.IsIgNore()) {
        record.SetUserModified(false);
        return;
    }
    CheckRepeatsAndDepth(bill);
    if (bill.NeedsGradingCheck()) {
        if (GradeTypeOf(bill) == GradeBillType::Section)
            CheckSection(bill);
        else
            CheckSubItem(bill);
    }
    if (!m_inSummary)
        CheckQuantities(bill);
}

void GradeWalk::Reset(TKvBillsItem& bill) const
{
    TKvBillsRecord& record = bill.Record();
    record.SetErrorHint({});
    record.SetDeductGrade(0);
    record.SetIsSuperscale(false);
    record.SetLostPreSiblingCount(0);
    record.SetLostChildrenCount(0);
    record.SetLostNextSiblingCount(0);
    record.SetNameErrorFlag(0);
    record.SetUnitsErrorFlag(0);
    record.SetRightName({});
    record.SetRightUnits({});
}

void GradeWalk::CheckRepeatsAndDepth(TKvBillsItem& bill)
{
    const TKvBillsItem* parent = bill.Parent();
    if (!parent) {
        bill.SetGradingMark(false);
        bill.Record().SetIsSuperscale(false);
        return;
    }
    // A repeated parent makes its children repeated too, whatever their own codes are.
    const bool repeated = parent->GradingMark() || RepeatsPrevious(bill);
    bill.SetGradingMark(repeated);
    if (repeated)
        AddGradeError(bill, GradeBillType::Neutral, GradeError::RepeatedLine);
    if (parent->Record().IsSuperscale()) {
        MarkTooDeep(bill);
        if (GradeTypeOf(bill) == GradeBillType::Section)
            AddUnitMissing(bill);
    }
}

void GradeWalk::CheckSection(TKvBillsItem& bill)
{
    const StdItemMatch match = MatchStdItem(m_libraries, bill);
    if (match.node) {
        CheckStdName(bill, match.node->GetText(StdBillText::Name));
        CheckStdUnit(bill, match.node->GetText(StdBillText::Unit));
        return;
    }
    // Tried after the direct match, so a numbered item that the library lists under its own code
    // is compared with that entry.
    if (const QString mapped = ResolveXXCode(m_xxPrefixes, bill.GetCode()); !mapped.isEmpty()) {
        switch (ClassifyXXCode(m_libraries, mapped)) {
        case XXCodeClass::Listed:
            if (const StdBillRecord* item = m_libraries.FindItem(mapped)) {
                CheckStdName(bill, item->Name());
                CheckStdUnit(bill, item->Unit());
            }
            break;
        case XXCodeClass::TooDeep:
            MarkTooDeep(bill);
            AddUnitMissing(bill);
            break;
        case XXCodeClass::New:
            AddGradeError(bill, GradeBillType::Section, GradeError::NewSection);
            AddUnitMissing(bill);
            break;
        }
        return;
    }
    // The library ends at the anchor, so the bill is deeper than the standard. In the summary
    // group neither depth nor a new section is marked, though here a missing unit still is.
    if (match.anchor && !AnyChildHasCode(*match.anchor)) {
        if (!m_inSummary)
            MarkTooDeep(bill);
        AddUnitMissing(bill);
    } else if (!m_inSummary) {
        AddGradeError(bill, GradeBillType::Section, GradeError::NewSection);
        AddUnitMissing(bill);
    }
}

void GradeWalk::CheckSubItem(TKvBillsItem& bill)
{
    if (const StdBillRecord* item = m_libraries.FindBQItem(bill.GetB_Code())) {
        CheckStdName(bill, item->Name());
        CheckStdUnit(bill, item->Unit());
        return;
    }
    // A code that is not in the library may still be known to the custom steps. That costs no
    // points, and their unit serves as the standard.
    if (QString units; GetCustomStepDM().FindUnits(bill.GetB_Code(), units)) {
        AddGradeError(bill, GradeBillType::SubItem, GradeError::CodeCarriedOn);
        CheckStdUnit(bill, units);
        return;
    }
    AddGradeError(bill, GradeBillType::SubItem, GradeError::NewSubItem);
    // An unlisted sub-item with children needs no unit of its own.
    if (bill.IsLeaf())
        AddUnitMissing(bill);
}

void GradeWalk::CheckStdName(TKvBillsItem& bill, const QString& standardName) const
{
    const QString& name = bill.GetName();
    if (SameText(name, standardName) || IsNameExempt(standardName) || SameNameIgnoringBrackets(name, standardName))
        return;
    AddGradeError(bill, GradeTypeOf(bill), GradeError::Name);
    bill.Record().SetNameErrorFlag(1);
    bill.Record().SetRightName(standardName);
}

void GradeWalk::CheckStdUnit(TKvBillsItem& bill, const QString& standardUnit)
{
    // Set before the comparison, because CheckQuantities goes by the standard unit: a bill in "m3"
    // whose standard is "m3/m" is still asked for two design quantities.
    m_unitText = standardUnit;
    if (SameText(bill.Record().Units(), standardUnit))
        return;
    AddGradeError(bill, GradeTypeOf(bill), GradeError::Unit);
    bill.Record().SetUnitsErrorFlag(1);
    bill.Record().SetRightUnits(standardUnit);
}

void GradeWalk::CheckQuantities(TKvBillsItem& bill) const
{
    const TKvBillsRecord& record = bill.Record();
    const GradeBillType type = GradeTypeOf(bill);
    if (type == GradeBillType::SubItem) {
        // Quantities are expected at the leaves alone, the same sub-items for which the grading
        // view lets one be typed.
        if (bill.IsLeaf() && record.Quantity() == 0)
            AddGradeError(bill, type, GradeError::QuantityMissing);
        return;
    }
    const bool noFirst = record.DesignQuantity() == 0;
    const bool noSecond = record.DesignQuantity2() == 0;
    // A unit such as "m3/m" asks for two design quantities.
    if (m_unitText.indexOf(u'/') > 0) {
        if (noFirst)
            AddGradeError(bill, type, GradeError::DesignQuantity1Missing);
        if (noSecond)
            AddGradeError(bill, type, GradeError::DesignQuantity2Missing);
    } else if (noFirst && noSecond) {
        AddGradeError(bill, type, GradeError::DesignQuantity1Missing);
    } else if (noFirst) {
        // Just the second quantity is filled in although the unit asks for one, so it stands in
        // the wrong column. This costs 0.5, where a missing quantity costs 1. The first one alone
        // is right.
        AddGradeError(bill, type, GradeError::DesignQuantityPlace);
    }
}

} // namespace kovalt
