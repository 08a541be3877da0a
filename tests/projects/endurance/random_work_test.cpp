/*
 * Works on the example at random and checks that the project stays sound. Each step picks an
 * action by a seeded generator, and the action picks a bill, a ration or a row and edits it as a
 * user would. Snapshots of the tables, taken as maps from place to text, are then compared across
 * a second calculation, a reopening, or an undo and redo. One test runs long mixed rounds; the
 * other takes back and repeats each edit on its own. The steps taken are kept as numbers, which a
 * failure shows.
 */
#include "projects/endurance/example_sections.h"

#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/exprs_data.h"
#include "model/project/fixed_bill.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <random>

namespace kovalt {
namespace {

constexpr int kRounds = 12;
constexpr int kStepsPerRound = 12;
constexpr int kRetracedEdits = 30;
// Bills with smaller IDs are left alone by the random picks, and their formulas are not checked
// for an owner.
constexpr int kFirstUserBillID = 1000;

/// A long day's work on the example, made up at random.
class RandomWork : public ExampleSections, public testing::WithParamInterface<std::tuple<ProjectType, unsigned>>
{
protected:
    using Cells = std::map<QString, QString>;

    void SetUp() override
    {
        OpenProject(SectionFile(std::get<ProjectType>(GetParam())));
        // Collected before the first step, so that new and recoded rations take codes that the
        // example already uses.
        for (const TKvRationRecord& row : Rations().lmsRations().Records()) {
            if (row.IsRation())
                m_codes << row.Code();
        }
    }

    enum class Among { Everything, BillsAndRations };

    void Step(Among among = Among::Everything)
    {
        using Action = void (RandomWork::*)();
        // The order matters in two ways: a step number in a failure message is an index into this
        // list, and the first nine entries are those that a step on bills and rations may take.
        // Adjust stands twice to come up twice as often.
        static constexpr Action kActions[] = {
            &RandomWork::AddLeaf,   &RandomWork::EditBill,   &RandomWork::MoveBill,   &RandomWork::DeleteBill,
            &RandomWork::AddRation, &RandomWork::EditRation, &RandomWork::DropRation, &RandomWork::Adjust,
            &RandomWork::Adjust,    &RandomWork::EditPrice,  &RandomWork::EditRate,   &RandomWork::UndoSome,
            &RandomWork::RedoOnce,
        };
        // Picks indexes 0 to 8, up to the second Adjust. Prices, rates, undo and redo lie beyond;
        // a new action on bills or rations must go before them and raise this number.
        constexpr std::size_t kOnBillsAndRations = 9;
        const int action = Below(among == Among::Everything ? std::size(kActions) : kOnBillsAndRations);
        // Noted before the action runs, so that a step that is refused is listed too.
        steps += u' ' + QString::number(action);
        try {
            (this->*kActions[action])();
        } catch (const Abort&) {
            // A refusal, which the user has read.
        }
    }

    /// Every cell of every table that undo knows, by table, key and column.
    Cells Tables(Among among = Among::Everything) const
    {
        Cells cells;
        for (const TlmDataSet* table : Project().OpManager().DataSets()) {
            if (among == Among::BillsAndRations && !HoldsBillsOrRations(table))
                continue;
            for (const TlmDataRecord& row : table->Records()) {
                // A cell's place reads as table, key and column. KeyOf begins with a space, which
                // parts the key from the table's name.
                const QString place = table->Name() + KeyOf(*table, row);
                for (int field = 0; field < row.ValueCount(); ++field) {
                    // Null cells are left out, so a row that holds nothing but nulls and false
                    // does not show. Text is appended rather than set: two equal rows of a table
                    // without a key share their places, and a 5 in both becomes 55, so that losing
                    // one of them is noticed.
                    const TlmValue value = row.GetValue(field);
                    // A Boolean that was never set is stored as false.
                    if (value.GetDataType() == FieldType::Boolean ? value.GetAsBoolean() : !value.GetIsNull())
                        cells[place + u' ' + value.GetFieldName()] += value.GetAsString();
                }
            }
        }
        return cells;
    }

    void ExpectTables(const Cells& expected, const char* after, Among among = Among::Everything) const
    {
        const Cells actual = Tables(among);
        std::vector<std::pair<QString, QString>> differing;
        // Both maps are sorted by place, as the algorithm requires. A changed cell comes out
        // twice, with its text before and its text now; an added or lost cell comes out once. The
        // eight entries shown can thus cover as few as four cells.
        std::ranges::set_symmetric_difference(expected, actual, std::back_inserter(differing),
                                              std::less<Cells::value_type>());
        QString shown;
        for (const auto& [place, text] : differing | std::views::take(8))
            shown += u"\n%1 = %2 (%3)"_s.arg(
                place, text, expected.contains(place) && expected.at(place) == text ? u"before"_s : u"now"_s);
        EXPECT_TRUE(differing.empty()) << differing.size() << " after " << after << shown.toStdString();
    }

    void ExpectSound() const
    {
        TKvBillsTree& tree = Project().BillsTree();
        // A record that the tree could not place would make the tree smaller than the table.
        EXPECT_EQ(tree.Count(), Project().BillsModule().lmsBills().RecordCount());
        // The check must find nothing to mend.
        EXPECT_EQ(tree.CheckAndRepair(), 0);
        for (const TKvRationRecord& row : Rations().lmsRations().Records())
            EXPECT_TRUE(tree.FindItem(row.BillsItemID())) << "ration " << row.ID();
        // Each resource line needs both its ends: the ration it belongs to and the project's
        // resource it names.
        for (const TKvGLJRecord& line : Project().GLJData().lmsGLJ().Records()) {
            EXPECT_TRUE(Rations().FindRation(line.RationID())) << "line of ration " << line.RationID();
            EXPECT_TRUE(Project().ProjectGLJ().FindByID(line.GLJID())) << "line of resource " << line.GLJID();
        }
        for (const TKvExprsRecord& formula : Project().ExprsData().lmsExprs().Records()) {
            // Formulas of other owners, and of bills below the first user ID, are passed over.
            if (formula.MajorID() == static_cast<int>(ExprOwner::Bill) && formula.RecdID() >= kFirstUserBillID) {
                EXPECT_TRUE(tree.FindItem(formula.RecdID())) << "formula of bill " << formula.RecdID();
            }
        }
    }

    QString steps;

private:
    // Not the resources: those that a ration has brought into the project stay when it is undone.
    bool HoldsBillsOrRations(const TlmDataSet* table) const
    {
        const auto adjustments = Project().AdjustData().DataSets();
        return table == &Project().BillsModule().lmsBills() || table == &Rations().lmsRations() ||
               table == &Project().GLJData().lmsGLJ() || table == &Project().ExprsData().lmsExprs() ||
               std::ranges::count(adjustments, table) > 0;
    }

    static QString KeyOf(const TlmDataSet& table, const TlmDataRecord& row)
    {
        // Without key columns the whole row serves as the key, so that a change to one cell moves
        // all the cells of that row to new places.
        QString key;
        QString wholeRow;
        for (int field = 0; field < row.ValueCount(); ++field)
            (table.Fields().GetField(field)->IsKey() ? key : wholeRow) += u' ' + row.GetValue(field).GetAsString();
        return key.isEmpty() ? wholeRow : key;
    }

    TKvRationData& Rations() const { return Project().RationData(); }
    // Gives 0 to limit - 1. The limit must not be 0, which is why the pickers test for an empty
    // list first.
    int Below(std::size_t limit) { return static_cast<int>(m_random() % limit); }
    // From 0.01 up to the limit in steps of 0.01: for a limit of 9 the draw is 1 to 900, divided
    // by 100.
    QString Number(int limit) { return QString::number((1 + Below(limit * 100)) / 100.0); }

    // Picks evenly among the user's bills below the building works that fit, and makes the pick
    // current. With none to pick it throws Abort, which Step takes as a refusal.
    TKvBillsItem& GotoAnyBill(const std::function<bool(const TKvBillsItem&)>& fits)
    {
        std::vector<TKvBillsItem*> bills;
        for (TKvBillsItem* bill : Bill(FixedBill::BuildingWorks).Descendants()) {
            if (bill->ID() >= kFirstUserBillID && fits(*bill))
                bills.push_back(bill);
        }
        if (bills.empty())
            throw Abort();
        TKvBillsItem& bill = *bills[Below(bills.size())];
        bill.MakeCurrent();
        return bill;
    }

    TKvBillsItem& GotoAnyLeaf() { return GotoAnyBill(&TKvBillsItem::IsLeaf); }

    TlmDataRecord& GotoAnyRow(TlmDataView& view)
    {
        if (view.RecordCount() == 0)
            throw Abort();
        view.SetCurrentIndex(Below(view.RecordCount()));
        return *view.CurrentRecord();
    }

    TKvRationRecord& GotoAnyRation()
    {
        // The bill comes first: the row is then picked from the rations view as it stands with
        // that bill current.
        GotoAnyBill(&TKvBillsItem::HasOwnRations);
        GotoAnyRow(Rations().lmvRations());
        return *Rations().CurrentRation();
    }

    void TypeIntoAnyRow(TlmDataView& view, QStringView field, const QString& text)
    {
        Type(view, GotoAnyRow(view), field, text);
    }

    void AddLeaf()
    {
        // The new bill becomes a sibling of a leaf that is already there. Where the tree allows no
        // insertion, the step does nothing.
        const int parentId = GotoAnyLeaf().Parent()->ID();
        if (Project().BillsTree().CanInsert(parentId))
            AddBill({.units = u"m3"_s,
                     .quantity = Number(900),
                     .unitPrice = Below(2) ? Number(90) : QString(),
                     .parentId = parentId});
    }

    void EditBill()
    {
        const QStringView fields[] = {Project().IsBudgetType() ? u"DesignQuantity" : u"Quantity", u"TotalPrice"};
        // A plain number, a formula such as 12.5*3, an unfinished formula and an empty cell.
        const QString texts[] = {Number(900), Number(30) + u"*3"_s, u"1+"_s, QString()};
        Type(GotoAnyLeaf(), fields[Below(2)], texts[Below(4)]);
    }

    void MoveBill()
    {
        TKvBillsItem& bill = GotoAnyBill([](const TKvBillsItem&) { return true; });
        // Opened after the pick, so that a pick that throws leaves no step behind.
        const UndoStep step(Project().OpManager(), u"移动"_s);
        const std::function<bool()> moves[] = {[&] { return bill.MoveUp(); }, [&] { return bill.MoveDown(); },
                                               [&] { return bill.UpLevel(); }, [&] { return bill.DownLevel(); }};
        moves[Below(4)]();
    }

    void DeleteBill()
    {
        // At most three descendants, so that one step does not clear away much of the work.
        const int id = GotoAnyBill([](const TKvBillsItem& bill) { return bill.Descendants().size() < 4; }).ID();
        const UndoStep step(Project().OpManager(), u"删除"_s);
        Project().BillsData().DeleteNodeByID(id);
    }

    void AddRation()
    {
        if (Project().BillsData().CanAddRation(GotoAnyLeaf().ID()))
            Rations().AddRation(m_codes[Below(m_codes.size())]);
    }

    void EditRation()
    {
        // One time in three the ration gets another code, otherwise another quantity.
        const bool recode = Below(3) == 0;
        const QString text = recode ? m_codes[Below(m_codes.size())] : Number(500);
        Type(Rations().lmvRations(), GotoAnyRation(), recode ? u"Code" : u"Quantity", text);
    }

    void DropRation()
    {
        TKvRationRecord& row = GotoAnyRation();
        const UndoStep step(Project().OpManager(), u"删除定额"_s);
        Rations().lmvRations().DeleteRecord(&row);
    }

    void Adjust()
    {
        // Makes a ration current before one of the four adjustment views is used; a view without
        // rows ends the step through Abort.
        GotoAnyRation();
        TKvRAdjustData& adjust = Project().AdjustData();
        switch (Below(4)) {
        case 0:
            return TypeIntoAnyRow(adjust.lmvXSAdjust(), u"Selected", Below(3) ? u"True"_s : u"False"_s);
        case 1:
            return TypeIntoAnyRow(adjust.lmvFZAdjust(), u"NewValue", Number(20));
        case 2:
            return TypeIntoAnyRow(adjust.lmvPBAdjust(), u"Proportion", Number(20));
        default:
            return TypeIntoAnyRow(adjust.lmvGLJAdjust(), u"CustomQuantity", Number(9));
        }
    }

    void EditPrice() { TypeIntoAnyRow(Project().ProjectGLJ().lmvProjectGLJ(), u"BudgetPrice", Number(300)); }
    void EditRate() { TypeIntoAnyRow(Project().FeeRates().lmvFees(), u"Value101", Number(3)); }

    void UndoSome()
    {
        for (int count = 1 + Below(3); count > 0; --count)
            Undo();
    }

    void RedoOnce() { Redo(); }

    std::mt19937 m_random{std::get<unsigned>(GetParam())};
    QStringList m_codes;
};

TEST_P(RandomWork, LeavesASoundProjectThatSavesAsItIs)
{
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        // The trace lists the steps of this round alone.
        steps.clear();
        for (int step = 0; step < kStepsPerRound; ++step)
            Step();
        SCOPED_TRACE(u"round %1, steps%2"_s.arg(round).arg(steps).toStdString());
        ExpectSound();

        Calculate();
        // Taken after the first calculation, so that only what a second one changes counts as a
        // difference.
        const Cells calculated = Tables();
        Calculate();
        ExpectTables(calculated, "a second calculation");

        // Every other round goes on with the history that it has.
        Save();
        // Rounds 1, 3, 5 and so on reopen the file. The snapshot is taken after saving, so that it
        // includes whatever saving itself changed.
        if (round % 2 == 1) {
            const Cells saved = Tables();
            Reopen();
            ExpectTables(saved, "reopening");
        }
    }
}

TEST_P(RandomWork, UndoAndRedoRetraceEachEdit)
{
    constexpr Among among = Among::BillsAndRations;
    // The number of the newest step that can be undone, or -1 without any. It tells whether an
    // edit was recorded, even when two steps in a row have the same caption.
    const auto newestStep = [this] {
        const auto list = Project().OpManager().GetOperationList(TlmOperationManager::Direction::Undo);
        return list.empty() ? -1 : list.front().number;
    };
    for (int edit = 0; edit < kRetracedEdits && !HasFailure(); ++edit) {
        const Cells before = Tables(among);
        const int stepBefore = newestStep();
        Step(among);
        SCOPED_TRACE(steps.toStdString());
        // No new step means that the edit was refused or had nothing to do, so the tables must be
        // untouched. An undo here would take back an earlier edit instead.
        if (newestStep() == stepBefore) {
            ExpectTables(before, "a refusal", among);
            continue;
        }
        const Cells after = Tables(among);
        Undo();
        ExpectTables(before, "undo", among);
        ExpectSound();
        // The redo also leaves the edit in place, so that the next one builds on it.
        Redo();
        ExpectTables(after, "redo", among);
    }
}

// Two kinds of project with three seeds each: six runs of either test.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomWork,
                         testing::Combine(testing::Values(ProjectType::Bills, ProjectType::Budget),
                                          testing::Values(1u, 2u, 3u)));

} // namespace
} // namespace kovalt
