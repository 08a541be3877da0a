/*
 * Grades a stretch of the bills with a GradeWalk and books the errors that a user marks or ignores
 * by hand. The two meet in the record's UserModified flag: edits of certain grading columns and
 * hand marks set it, and the walk then passes the bill by until ClearUserFlags lifts it.
 * Activation links the grading tree to the bills tree, links it anew on TreeAttached and loads the
 * stored statistics. Grading does not touch those statistics; CalculateStatistics has to run for
 * them to follow.
 */
#include "model/grading/bills_grade_data.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/grading/grade_walk.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"

#include <array>

namespace kovalt {
namespace {

using Col = TKvBillsRecord::Col;

const TKvBillsRecord& BillOf(const TlmDataRecord& record)
{
    return static_cast<const TKvBillsRecord&>(record);
}

bool ShowsEmptyForZero(int column)
{
    return column == Col::StandardGrade || column == Col::Quantity || column == Col::DesignQuantity ||
           column == Col::DesignQuantity2 || column == Col::DeductGrade;
}

// An edit of these columns sets UserModified, so that the next run keeps what was typed; otherwise
// GradeWalk would reset the bill and grade it afresh.
bool LocksOnEdit(int column)
{
    return column == Col::IsSuperscale || column == Col::StandardGrade || column == Col::DeductGrade ||
           column == Col::ErrorHint;
}

// A sub-item takes a quantity just at the leaves, while a bill without a sub-item code takes
// design quantities instead. The other columns accept text on either kind.
bool AcceptsText(const TlmDataRecord& record, int column)
{
    const TKvBillsRecord& bill = BillOf(record);
    const bool subItem = !bill.B_Code().isEmpty();
    if (column == Col::Quantity)
        return subItem && bill.IsLeaf();
    if (column == Col::DesignQuantity || column == Col::DesignQuantity2)
        return !subItem;
    return true;
}

/// The pre-order range of a run: all bills before fixed bill 4, or to the end when it is missing.
std::pair<int, int> RangeOf(const TKvBillsTree& tree, bool all, const TKvBillsItem* current)
{
    if (!all) {
        // Without a current bill the range is empty, its last position before its first, and
        // GradeBills succeeds without grading anything.
        if (!current)
            return {0, -1};
        // In pre-order a bill and its descendants are consecutive: a bill at 10 whose last
        // descendant is at 14 gives 10 to 14, a leaf at 10 gives 10 to 10.
        return {current->FlatIndex(),
                current->LastDescendant() ? current->LastDescendant()->FlatIndex() : current->FlatIndex()};
    }
    const TKvBillsItem* dayWork = tree.FindItem(FixedBill::DayWork);
    return {0, dayWork ? dayWork->FlatIndex() - 1 : tree.Count() - 1};
}

Currency CountOf(TKvBillsRecord& record, GradeError kind)
{
    switch (kind) {
    case GradeError::MissingChildren:
        return Currency::FromInteger(record.LostChildrenCount());
    case GradeError::MissingBefore:
        return Currency::FromInteger(record.LostPreSiblingCount());
    default:
        return Currency::FromInteger(record.LostNextSiblingCount());
    }
}

// Expects a missing-line kind, as CountOf does: another kind would fall into the default and reach
// the count of MissingAfter.
IntegerColumn CountColumnOf(GradeError kind)
{
    switch (kind) {
    case GradeError::MissingChildren:
        return Col::LostChildrenCount;
    case GradeError::MissingBefore:
        return Col::LostPreSiblingCount;
    default:
        return Col::LostNextSiblingCount;
    }
}

Currency Graded(double points)
{
    return Currency::FromFloat(points);
}

// The cap is read from the record, so a new standard grade has to be written before this call.
void SetCappedDeduction(TKvBillsRecord& record, Currency deducted)
{
    record.SetDeductGrade(CapDeduction(Graded(record.StandardGrade()), deducted).ToDouble());
}

} // namespace

int GradeGroupOf(const TKvBillsItem& bill)
{
    const TKvBillsItem* parent = bill.Parent();
    if (!parent)
        return bill.ID() >= FixedBill::BuildingWorks && bill.ID() <= FixedBill::Reserve ? bill.ID()
                                                                                        : FixedBill::FourParts;
    static constexpr std::array kSummaryParts = {5, 6, 7, 8, 12, 13};
    // `below` trails one step behind `parent`. Under BuildingWorks it is therefore the ancestor
    // directly beneath that bill, or the bill itself, which makes every such child a group of its
    // own.
    for (const TKvBillsItem* below = &bill; parent; below = parent, parent = parent->Parent()) {
        const int id = parent->ID();
        if (id == FixedBill::BuildingWorks)
            return below->ID();
        if (id >= FixedBill::Land && id <= FixedBill::Reserve)
            return id;
        if (std::ranges::count(kSummaryParts, id) > 0)
            return FixedBill::FourParts;
    }
    return -1;
}

TKvBillsGradeData::TKvBillsGradeData(TKvProject& project)
    : m_project(project)
    , m_view(project.BillsModule().lmsBills(), u"idxID"_s)
{
    // Blanks a zero for display alone; text asked for another purpose keeps it.
    m_view.OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose purpose) {
        if (purpose == TextPurpose::Display && value && ShowsEmptyForZero(value.GetFieldIndex()) &&
            value.GetAsFloat() == 0)
            text.clear();
    };
    m_view.OnSetText = [](QString&, TlmDataRecord& record, TlmValue value, const TlmViewColumn&) {
        return !value || AcceptsText(record, value.GetFieldIndex());
    };
    m_view.AfterValueChanged = [](TlmValue value) {
        auto& bill = static_cast<TKvBillsRecord&>(value.GetRecord());
        if (LocksOnEdit(value.GetFieldIndex()) && !bill.UserModified())
            bill.SetUserModified(true);
    };
    m_tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_tree.SetExpandNewNodes(true);
    // The tree is given a pointer to the view. m_view is declared before m_tree in the class, so
    // the tree is destroyed first.
    m_tree.SetDataView(&m_view);
}

TKvBillsGradeData::~TKvBillsGradeData() = default;

void TKvBillsGradeData::SetActive(bool active)
{
    // Dropping the old connection first keeps a repeated activation from linking the tree twice
    // per signal.
    disconnect(m_followingBills);
    if (!active) {
        m_tree.SetActive(false);
        m_view.Close();
        return;
    }
    LinkToBills();
    m_followingBills =
        connect(&m_project.BillsData(), &TKvBillsData::TreeAttached, this, &TKvBillsGradeData::LinkToBills);
    LoadStatistics();
    emit StatChanged();
}

void TKvBillsGradeData::LinkToBills()
{
    m_tree.SetActive(false);
    m_tree.SetActive(true);
    m_tree.LinkTree(m_project.BillsTree(), TlmIDTree::Structure::Copy);
}

void TKvBillsGradeData::LoadXXItems()
{
    // When no list comes back, the prefixes set before stay in force.
    if (std::optional<QStringList> prefixes = LoadXXPrefixes(static_cast<int>(m_project.GetProjType())))
        m_xxPrefixes = std::move(*prefixes);
}

bool TKvBillsGradeData::GradeBills(bool all, TKvBillsItem* current)
{
    if (!m_libraries.LibrariesOpen() && !m_libraries.OpenLibraries())
        return false;
    TKvBillsTree& tree = m_project.BillsTree();
    const auto [first, last] = RangeOf(tree, all, current);
    const ProgressScope progress(last + 40, u"正在评分，请稍候>>>"_s);
    SetProgressTimeEstimate(last - first);
    if (last < first)
        return true;

    // Declared before the two guards below, the undo step is closed after them, once the bulk
    // change has ended.
    const UndoStep step(m_project.OpManager(), u"清单评分"_s);
    const TKvBillsModule::EventsLock events(m_project.BillsModule());
    const BulkUpdate bulk(m_project.BillsModule().lmsBills());
    GradeWalk walk(m_libraries, m_xxPrefixes);
    // Ascending pre-order grades a parent before its children, which the walk needs because a
    // child reads the parent's repeat mark and superscale flag.
    for (int position = first; position <= last; ++position) {
        TKvBillsItem& bill = *tree.GetItem(position);
        StepProgress(1, bill.GetCode() + bill.GetB_Code() + u' ' + bill.GetName());
        const RecordEdit edit(bill.Record());
        walk.Grade(bill);
    }
    return true;
}

void TKvBillsGradeData::MarkGradeError(TKvBillsItem& bill, GradeError kind, int count)
{
    TKvBillsRecord& record = bill.Record();
    const GradeBillType type = GradeTypeOf(bill);
    const bool missingLines = IsMissingLines(kind);
    // A count below 1, or the one already stored, changes nothing; a different count replaces the
    // earlier mark.
    if (missingLines && (count < 1 || CountOf(record, kind) == Currency::FromInteger(count)))
        return;
    if (!missingLines && record.ErrorHint().contains(GradeErrorText(kind)))
        return;

    const UndoStep step(m_project.OpManager(), u"指定评分错误"_s);
    // Replacing 2 missing lines by 3 on a sub-item first takes its grades from 4 and -2 back to 2
    // and 0, then on to 5 and -3. Without this step both hints and both deductions would add up.
    if (missingLines)
        IgnoreGradeError(bill, kind); // the old mark goes first
    const Currency deduction = missingLines ? Currency::FromInteger(-count) : DeductionOf(type, kind);
    const RecordEdit edit(record);
    record.SetErrorHint(AppendHintText(record.ErrorHint(), GradeErrorText(kind, count)));
    if (kind == GradeError::TooDeep)
        record.SetIsSuperscale(true);
    if (missingLines) {
        // The missing lines are worth their points.
        record.SetStandardGrade((Graded(record.StandardGrade()) + Currency::FromInteger(count)).ToDouble());
        record.Set(CountColumnOf(kind), count);
    }
    // Has to follow the raise of the standard grade: 3 missing lines on a sub-item worth 2 give a
    // cap of 5, so -3 stands, whereas a cap of 2 would cut it to -2.
    SetCappedDeduction(record, Graded(record.DeductGrade()) + deduction);
    record.SetUserModified(true);
}

void TKvBillsGradeData::IgnoreGradeError(TKvBillsItem& bill, GradeError kind)
{
    TKvBillsRecord& record = bill.Record();
    const bool missingLines = IsMissingLines(kind);
    int count = 1;
    if (missingLines) {
        // The stored count rebuilds the very text and points that were added, so it must be read
        // before the column is cleared.
        count = record.Get(CountColumnOf(kind));
        if (count < 1)
            return;
    } else if (!record.ErrorHint().contains(GradeErrorText(kind))) {
        return;
    }
    const Currency deduction = missingLines ? Currency::FromInteger(-count) : DeductionOf(GradeTypeOf(bill), kind);

    const UndoStep step(m_project.OpManager(), u"忽略评分错误"_s);
    const RecordEdit edit(record);
    record.SetErrorHint(RemoveHintText(record.ErrorHint(), GradeErrorText(kind, count)));
    // Capping forgets the excess, so removal can overshoot zero. A section worth 1 with errors of
    // -0.5 and -1 holds -1; ignoring the second leaves 0, ignoring the first then gives +0.5, and
    // the field is cleared.
    if (const Currency deducted = Graded(record.DeductGrade()) - deduction; deducted > Currency{})
        record.Clear(Col::DeductGrade);
    else
        record.SetDeductGrade(deducted.ToDouble());
    if (missingLines) {
        record.Clear(CountColumnOf(kind));
        record.SetStandardGrade((Graded(record.StandardGrade()) + deduction).ToDouble());
    }
    if (kind == GradeError::TooDeep)
        record.SetIsSuperscale(false);
    record.SetUserModified(true);
}

void TKvBillsGradeData::ClearUserFlags()
{
    const UndoStep step(m_project.OpManager(), u"清除锁定"_s);
    const BulkUpdate bulk(m_project.BillsModule().lmsBills());
    for (TKvBillsRecord& bill : m_view.Records()) {
        if (bill.UserModified())
            bill.SetUserModified(false);
    }
}

} // namespace kovalt
