/*
 * Copies the rows of a recycle bin entry back into a project next to a target bill, under new IDs
 * for bills, rations and drawing lines. RestoreAt drives one BillRestorer through a fixed series
 * of steps that share ID maps: a step that hands out IDs records old and new ones, and later steps
 * use them to relink the rows that refer to them. Rows whose owner was not restored are left out.
 * Once the rows are in, the target is removed if requested, and the new rations and leaf bills are
 * recalculated.
 */
#include "model/recycle/bill_restorer.h"

#include "libraries/resource_lookup.h"
#include "model/adjustments/adjust_data.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycled_rows.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <QHash>
#include <QRegularExpression>

namespace kovalt {

namespace {

using IdMap = QHash<int, int>; // from the IDs in the file to the new ones

// Copies by column index, so source and copy need the same column layout. The relink callback runs
// after the copying, so what it sets wins over the saved values.
template <typename Record, typename Relink>
Record* AddCopy(RecordTable<Record>& table, const Record& source, Relink relink)
{
    return table.AddRecord([&](Record& copy) {
        for (int column = 0; column < source.ValueCount(); ++column)
            copy.GetValue(column).Assign(source.GetValue(column));
        relink(copy);
    });
}

// Decides how Remove takes away a replaced target. A child bill, a code, a name, a total, a ration
// of its own, a formula or a drawing line is each enough to make the bill count as filled.
bool HoldsNothing(const TKvBillsItem& item)
{
    const TKvProject& project = item.Project();
    return item.IsLeaf() && item.GetCode().isEmpty() && item.GetName().isEmpty() && item.Totals() == BillTotals{} &&
           !item.HasOwnRations() && !project.ExprsData().FindExprRecord(ExprOwner::Bill, item.ID()) &&
           project.BillsData().DrawingQuantities().LinesOfBill(item.ID()).empty();
}

class BillRestorer
{
public:
    BillRestorer(TKvProject& project, const RecycledRows& rows, RestoreOptions options)
        : m_project(project)
        , m_bills(project.BillsData())
        , m_rations(project.RationData())
        , m_rows(rows)
        , m_options(options)
    {
    }

    // Needs a fresh BillRestorer, because the maps and lists are filled here but never cleared.
    // Without saved bills it returns before changing the project.
    TKvBillsItem* RestoreAt(TKvBillsItem& target)
    {
        if (m_rows.bills.RecordCount() == 0)
            return nullptr;
        {
            // Both locks end with this block, before the target is removed and the current bill is
            // set.
            const TKvBillsData::CurrentChangeLock currentLock(m_bills);
            const TKvBillsModule::EventsLock eventsLock(m_project.BillsModule());
            // The order matters: AddRations looks up shares under the new bill IDs, AddLines needs
            // the ration IDs, AddAdjustments needs the resource IDs gathered by AddLines, and
            // AddFormulas needs the bill, ration and drawing line IDs.
            AddBills(target);
            AddShares();
            AddRations();
            AddLines();
            AddAdjustments();
            AddDrawingLines();
            // Runs before the saved formulas are added, so it sees only those already in the
            // project. AddFormulas translates the saved ones itself.
            RelinkWaitingFormulas();
            AddFormulas();
        }
        m_bills.FollowHistory();
        // The target gives the new bills their parent and position, so it can go only after they
        // are in place.
        if (m_options.replace)
            Remove(target);
        Recalculate();
        // AddBills takes the first saved record as a root in any case, so m_items has at least one
        // element here.
        m_items.back()->MakeCurrent();
        m_bills.CurrentBillChanged(m_bills.GetCurrentBillID());
        return m_items.front();
    }

private:
    // Relies on parents standing before their children in the saved rows. A bill whose parent is
    // neither restored yet nor the parent of the first record is left out.
    void AddBills(const TKvBillsItem& target)
    {
        const int oldRootParentId = m_rows.bills.GetRecord(0)->ParentID();
        // Read once before inserting, as the first new bill becomes the target's next sibling.
        // With target 5 followed by 9, two saved roots A and B both go in before 9, giving 5, A,
        // B, 9.
        const int afterTargetId = target.NextSiblingID();
        for (const TKvBillsRecord& saved : m_rows.bills.Records()) {
            if (m_billIds.contains(saved.ID()))
                continue;
            if (m_billIds.contains(saved.ParentID())) {
                AddBill(saved, m_billIds.value(saved.ParentID()), kNoNode);
            } else if (saved.ParentID() == oldRootParentId) {
                // Only roots add their totals to a parent, because that parent was in the project
                // before and does not know them yet. Bills further down belong to parents that are
                // restored with them.
                const TKvBillsItem& root = AddBill(saved, target.ParentID(), afterTargetId);
                if (root.Parent())
                    root.Parent()->AddToTotals(Side::Budget, root.Totals());
            }
        }
        // Needs a second pass, since a related bill may stand later in the rows and have no new ID
        // during the first. A relation to a bill outside the restored set keeps its ID.
        for (const TKvBillsItem* item : m_items) {
            if (const int related = item->Record().RelateBillID(); m_billIds.contains(related))
                item->Record().SetRelateBillID(m_billIds.value(related));
        }
    }

    // Creates the record first and then the tree node that refers to it. The old ID enters
    // m_billIds here, which lets later rows find this bill as their parent or owner.
    TKvBillsItem& AddBill(const TKvBillsRecord& saved, int parentId, int nextSiblingId)
    {
        const int id = m_bills.NewBillID();
        TKvBillsRecord* record = AddCopy(m_project.BillsModule().lmsBills(), saved, [&](TKvBillsRecord& bill) {
            bill.SetID(id);
            bill.SetParentID(parentId);
            bill.SetNextSiblingID(nextSiblingId);
            // Leaves only the callback; the tree node is still created with the saved quantities.
            if (!m_options.noQuantities)
                return;
            // Bills restart at 1, unlike rations, lines and drawing lines, which restart at 0.
            bill.SetQuantity(1);
            bill.SetQuantity2(1);
            if (m_project.IsBudgetType()) {
                bill.SetDesignQuantity(1);
                bill.SetDesignQuantity2(1);
            }
        });
        TKvBillsTree& tree = m_project.BillsTree();
        m_billIds.insert(saved.ID(), id);
        return *m_items.emplace_back(tree.ItemOf(tree.InsertNode(id, parentId, nextSiblingId, record, WriteBack::Yes)));
    }

    void AddShares()
    {
        TKvFTBillsData& apportionment = m_project.FTBillsData();
        for (const TKvFTDetailRecord& saved : m_rows.shares.Records()) {
            const int billId = m_billIds.value(saved.BillsID(), kNoNode);
            // A detail row is added only if the apportionment accepts the new bill in place of the
            // old one. Shares refused here make Relink clear the reference in the rations
            // concerned.
            if (billId != kNoNode && apportionment.ReplaceReceiver(saved.BillsItemID(), saved.BillsID(), billId)) {
                apportionment.AddDetailRow(saved.BillsItemID(), billId, saved.FTSum(), saved.FTRate(), saved.Name(),
                                           saved.Code());
            }
        }
    }

    void AddRations()
    {
        // Stays in force until the function returns, so it covers every ration added by the loop.
        const TKvRationData::RuleSuspension asSaved(m_rations);
        for (const TKvRationRecord& saved : m_rows.rations.Records()) {
            if (!m_billIds.contains(saved.BillsItemID()))
                continue;
            const int id = m_rations.NewRationID();
            m_rationIds.insert(saved.ID(), id);
            m_newRations.push_back(AddCopy(m_rations.lmsRations(), saved, [&](TKvRationRecord& row) {
                row.SetID(id);
                row.SetBillsItemID(m_billIds.value(saved.BillsItemID()));
                // Must follow SetBillsItemID, because Relink looks up the share under the new bill
                // ID.
                Relink(row);
                if (m_options.noQuantities) {
                    row.SetQuantity(0);
                    row.SetQuantityXS(0);
                }
            }));
        }
    }

    void Relink(TKvRationRecord& row) const
    {
        using Col = TKvRationRecord::Col;
        // A share of an apportionment that has been cancelled since becomes an item of the bill's own.
        const KeyValues share{row.BillsItemID(), row.FTBillsItemID()};
        if (row.FTBillsItemID() > 0 && !m_project.FTBillsData().lmsFTDetail().Locate(u"BillsID;BillsItemID", share))
            row.Clear(Col::FTBillsItemID);

        if (!row.IsItem() || !row.IsBound() || row.GLJID() < 0)
            return;
        // The key is tried before the saved ID. If the row says 7 and the key is now found under
        // 12, the row gets 12; if neither key nor ID is found, the reference is cleared.
        if (const auto* resource = m_project.ProjectGLJ().FindByKey(GetGLJKeyOfRecord(row)))
            row.SetGLJID(resource->ID());
        else if (!m_project.ProjectGLJ().FindByID(row.GLJID()))
            row.Clear(Col::GLJID);
    }

    // Unused resources may have been removed from the project meanwhile, and their IDs given to others.
    int ResourceID(int oldId, int libId, const QString& key)
    {
        // The first answer for an old ID is kept, so lines that shared a resource still share one,
        // and a missing resource is added once at most.
        if (!m_resourceIds.contains(oldId)) {
            TProjectGLJ& resources = m_project.ProjectGLJ();
            const TKvProjectGLJRecord* resource = resources.FindByKey(key);
            if (!resource)
                resource = resources.AddGLJ(libId, key, ResourceSearch::Everywhere).record;
            // If the resource can be neither found nor added, the old ID stands for itself.
            m_resourceIds.insert(oldId, resource ? resource->ID() : oldId);
        }
        return m_resourceIds.value(oldId);
    }

    void AddLines()
    {
        for (const TKvGLJRecord& saved : m_rows.lines.Records()) {
            const auto rationId = m_rationIds.constFind(saved.RationID());
            if (rationId == m_rationIds.constEnd())
                continue;
            // Both IDs are resolved before the line can be skipped, so m_resourceIds also covers
            // skipped lines when the adjustments are added.
            const int usedId = ResourceID(saved.GLJID(), saved.LibID(), GetGLJKeyOfRecord(saved));
            const int prescribedId = ResourceID(saved.RGLJID(), saved.LibID(), GetRGLJKeyOfRecord(saved));
            // Keeps a ration to one line per prescribed resource, even if two old IDs now lead to
            // the same one.
            if (m_rations.GLJData().FindLineByRGLJ(*rationId, prescribedId))
                continue;
            AddCopy(m_rations.GLJData().lmsGLJ(), saved, [&](TKvGLJRecord& line) {
                line.SetRationID(*rationId);
                line.SetBillsItemID(m_rations.FindRation(*rationId)->BillsItemID());
                line.SetGLJID(usedId);
                line.SetRGLJID(prescribedId);
                // Takes the project's present prices instead of the saved ones. Without a resource
                // record the saved prices remain.
                if (const TKvProjectGLJRecord* resource = m_project.ProjectGLJ().FindByID(usedId)) {
                    line.SetRationPrice(resource->BasePrice());
                    line.SetBudgetPrice(resource->BudgetPrice());
                }
                if (m_options.noQuantities)
                    line.SetRationItemQuantity(0);
            });
        }
    }

    template <typename Record>
    void AddAdjustments(RecordTable<Record>& table, const RecordTable<Record>& savedRows)
    {
        for (const Record& saved : savedRows.Records()) {
            if (!m_rationIds.contains(saved.RationID()))
                continue;
            AddCopy(table, saved, [&](Record& row) {
                row.SetRationID(m_rationIds.value(saved.RationID()));
                // Not every adjustment table has a resource column, so this is decided per record
                // type at compile time. An ID that AddLines did not meet stays as saved.
                if constexpr (requires { row.GLJID(); })
                    row.SetGLJID(m_resourceIds.value(saved.GLJID(), saved.GLJID()));
            });
        }
    }

    void AddAdjustments()
    {
        TKvRAdjustData& adjustments = m_rations.AdjustData();
        AddAdjustments(adjustments.lmsFZAdjust(), m_rows.parameters);
        AddAdjustments(adjustments.lmsPBAdjust(), m_rows.proportions);
        AddAdjustments(adjustments.lmsXSAdjust(), m_rows.coefficients);
        AddAdjustments(adjustments.lmsYSRate(), m_rows.rates);
        AddAdjustments(adjustments.lmsMultiMinorRation(), m_rows.variants);
        AddAdjustments(adjustments.lmsMultiMinorGLJ(), m_rows.variantLines);
    }

    void AddDrawingLines()
    {
        TDrawingQuantityDM& drawings = m_bills.DrawingQuantities();
        for (const TKvDrawingQuantityRecord& saved : m_rows.drawingLines.Records()) {
            if (!m_billIds.contains(saved.BillsID()))
                continue;
            const int id = drawings.GetNextID();
            m_drawingIds.insert(saved.ID(), id);
            AddCopy(drawings.lmsDrawingQuantity(), saved, [&](TKvDrawingQuantityRecord& line) {
                line.SetID(id);
                line.SetBillsID(m_billIds.value(saved.BillsID()));
                // A null ration stays null, and a ration that was not restored keeps its old ID.
                if (!saved.IsNull(TKvDrawingQuantityRecord::Col::RationID))
                    line.SetRationID(m_rationIds.value(saved.RationID(), saved.RationID()));
                if (m_options.noQuantities)
                    line.SetDQuantity1(0);
            });
        }
    }

    void AddFormulas()
    {
        for (const TKvExprsRecord& saved : m_rows.exprs.Records()) {
            const auto owner = static_cast<ExprOwner>(saved.MajorID());
            const auto kind = static_cast<ExprKind>(saved.MinorID());
            // Owners other than bills and drawing lines are looked up among the rations.
            const IdMap& ids = owner == ExprOwner::Bill          ? m_billIds
                               : owner == ExprOwner::DrawingLine ? m_drawingIds
                                                                 : m_rationIds;
            // Price and amount formulas survive a restore without quantities; those of other kinds
            // are dropped with the quantities they would set.
            const bool isQuantity = kind != ExprKind::UnitPrice && kind != ExprKind::Amount;
            if (!ids.contains(saved.RecdID()) || (isQuantity && m_options.noQuantities))
                continue;
            const int id = ids.value(saved.RecdID());
            // Clears the place first, so that one owner and kind do not end up with two formulas.
            m_project.ExprsData().DeleteExpr({owner, kind, id});
            AddCopy(m_project.ExprsData().lmsExprs(), saved, [&](TKvExprsRecord& formula) {
                formula.SetRecdID(id);
                if (owner == ExprOwner::Bill)
                    formula.SetExprs(WithNewReferences(saved.Exprs(), m_billIds));
            });
        }
    }

    // Formulas that stayed in the project still name the deleted bills.
    void RelinkWaitingFormulas() const
    {
        // Holds only old IDs that are absent from the tree. If a bill with the old ID is still
        // there, the references to it must stay.
        IdMap returned;
        for (auto [oldId, newId] : m_billIds.asKeyValueRange()) {
            if (!m_project.BillsTree().FindItem(oldId))
                returned.insert(oldId, newId);
        }
        for (TKvExprsRecord& formula : m_project.ExprsData().lmsExprs().Records()) {
            if (static_cast<ExprOwner>(formula.MajorID()) == ExprOwner::Bill && formula.Exprs().contains(u'@'))
                formula.SetExprs(WithNewReferences(formula.Exprs(), returned));
        }
    }

    // Replaces in one pass from left to right, so a new ID is not translated again. With 12 mapped
    // to 40, "@12*2+@7" becomes "@40*2+@7"; the unmapped 7 stays.
    static QString WithNewReferences(const QString& formula, const IdMap& billIds)
    {
        // The lookbehind leaves the @ out of the match, so it is copied with the text before the
        // number.
        static const QRegularExpression kReference(uR"((?<=@)\d+)"_s);
        QString result;
        qsizetype copied = 0;
        for (const QRegularExpressionMatch& match : kReference.globalMatch(formula)) {
            const int id = match.captured().toInt();
            result += formula.mid(copied, match.capturedStart() - copied) + QString::number(billIds.value(id, id));
            copied = match.capturedEnd();
        }
        return result + formula.mid(copied);
    }

    void Remove(TKvBillsItem& target) const
    {
        if (HoldsNothing(target) && !target.IsPreDefine())
            target.Delete();
        else
            m_project.BillsTree().DeleteNode(&target);
    }

    // Prices and rates may have changed while the bills lay in the bin.
    void Recalculate() const
    {
        // Rations go first, so that the leaf bills are recalculated from up-to-date rations.
        m_rations.CalculateRations(m_newRations);
        std::vector<int> leaves;
        for (const TKvBillsItem* item : m_items) {
            if (item->IsLeaf())
                leaves.push_back(item->ID());
        }
        m_bills.RecalcBills(leaves);
    }

    TKvProject& m_project;
    TKvBillsData& m_bills;
    TKvRationData& m_rations;
    const RecycledRows& m_rows;
    RestoreOptions m_options;
    // Each map leads from saved to new IDs. A missing key means that the row was not restored, or
    // for m_resourceIds that no line used the resource.
    IdMap m_billIds;
    IdMap m_rationIds;
    IdMap m_drawingIds;
    IdMap m_resourceIds;
    std::vector<TKvBillsItem*> m_items;
    std::vector<TKvRationRecord*> m_newRations;
};

} // namespace

// With the replace option the target has been deleted when this returns, so callers should go on
// with the returned bill.
TKvBillsItem* RestoreBills(const RecycledRows& rows, TKvBillsItem& target, RestoreOptions options)
{
    return BillRestorer(target.Project(), rows, options).RestoreAt(target);
}

} // namespace kovalt
