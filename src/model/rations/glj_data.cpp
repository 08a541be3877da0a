/*
 * Keeps the table of resource lines, which say what one unit of a ration consumes, and offers
 * lookups, sums and bulk rewrites over it. Four indexes order the lines by resource, library
 * resource, bill and ration, and the searches walk ranges of them. A write to a line passes
 * through ValueChanged, which marks the line if a key column changed. The table's
 * AfterRecordChanged then runs CheckDuplicate, which takes the mark and throws if the ration
 * already holds that library resource. Project totals multiply a line's quantity by
 * RationItemQuantity; SumRationBasePrice, being per unit of ration, does not.
 */
#include "model/rations/glj_data.h"

#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/calculation/fee_chain.h"
#include "model/rations/calculation/resource_summer.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <QSet>

#include <algorithm>

namespace kovalt {
namespace {

using Col = TKvGLJRecord::Col;

const QString kTableName = u"GLJList"_s;
// Beyond this, bulk work is not checked for duplicates.
constexpr int kLargeTable = 30000;

// A project holds a line for each resource of each ration; its own flag fits in the record's last bytes.
static_assert(sizeof(TKvGLJRecord) <= sizeof(TlmDataRecord));

// The result points to the record itself, not into the range, so callers can pass a temporary
// range. With several matches the order of the index decides.
template <typename Test>
TKvGLJRecord* FirstOf(const TKvGLJData::Lines& lines, Test matches)
{
    const auto found = std::ranges::find_if(lines, matches);
    return found != lines.end() ? &*found : nullptr;
}

} // namespace

void TKvGLJRecord::ValueChanged(TlmValue value)
{
    // Or-ing keeps the mark through later changes of other columns, such as Quantity, until
    // CheckDuplicate takes it.
    m_keyChanged |= value.GetFieldIndex() == Col::RationID || value.GetFieldIndex() == Col::RGLJID;
    TlmDataRecord::ValueChanged(value);
}

// The indexes are added to m_lines while the members are initialised, so m_lines has to stay
// declared before them. The callback captures this, so the object must not move.
TKvGLJData::TKvGLJData(TKvProject& project)
    : m_project(project)
    , m_lines(kTableName)
    , m_byResource(m_lines.AddIndex(u"idxGLJID", u"GLJID"))
    , m_byLibraryResource(m_lines.AddIndex(u"idxRGLJID", u"RGLJID"))
    , m_byBill(m_lines.AddIndex(u"idxBillsID", u"BillsItemID"))
    , m_byRation(m_lines.AddIndex(u"idxRationID", u"RationID;Type;Code"))
{
    BindTable(m_lines, project.GetConnection(), kTableName);
    m_lines.AfterRecordChanged = ForRecord<TKvGLJRecord>([this](TKvGLJRecord& line) { CheckDuplicate(line); });
    project.OpManager().AddDataSet(m_lines);
}

void TKvGLJData::SetActive(bool active)
{
    m_lines.SetActive(active);
}

void TKvGLJData::Save()
{
    m_lines.Save();
}

void TKvGLJData::CheckDuplicate(TKvGLJRecord& line) const
{
    // The mark is cleared before the other tests, so a line passed over here is not looked at
    // again until a key column changes once more.
    if (!std::exchange(line.m_keyChanged, false) || line.IsNull(Col::RationID) || line.IsNull(Col::RGLJID))
        return;
    // Both parts must hold. With 30000 lines the check still runs during bulk work; with 30001 it
    // is skipped while the table is updating or the check is suppressed.
    if (LineCount() > kLargeTable && (m_lines.IsUpdating() || m_duplicateCheckSuppressed))
        return;
    // The line is left out by address, because it belongs to the same ration and would match its
    // own RGLJID.
    const TKvGLJRecord* twin = FirstOf(GetLinesOfRation(line.RationID()), [&](const TKvGLJRecord& other) {
        return &other != &line && other.RGLJID() == line.RGLJID();
    });
    if (!twin)
        return;
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(line.BillsItemID());
    const TKvRationRecord* ration = m_project.RationData().FindRation(line.RationID());
    throw EKvGLJData(
        u"造价书第%1行，定额%2，工料机[%3 - %4]重复。\r\n请与Tarnex软件联系，或删除该定额，重新套用。"_s.arg(
            QString::number(bill ? bill->FlatIndex() + 1 : 0), ration ? ration->Code() : QString(), line.Code(),
            twin->Name()));
}

TKvProjectGLJRecord* TKvGLJData::ResourceOf(const TKvGLJRecord& line) const
{
    return m_project.ProjectGLJ().FindByID(line.GLJID());
}

TKvGLJRecord* TKvGLJData::FindLineByGLJ(int rationId, int gljId) const
{
    return FirstOf(GetLinesOfRation(rationId), [gljId](const TKvGLJRecord& line) { return line.GLJID() == gljId; });
}

TKvGLJRecord* TKvGLJData::FindLineByRGLJ(int rationId, int rgljId) const
{
    return FirstOf(GetLinesOfRation(rationId), [rgljId](const TKvGLJRecord& line) { return line.RGLJID() == rgljId; });
}

TKvGLJRecord* TKvGLJData::FindLineByCode(int rationId, const QString& code) const
{
    return FirstOf(GetLinesOfRation(rationId),
                   [&](const TKvGLJRecord& line) { return m_project.ProjectGLJ().GetCode(line.GLJID()) == code; });
}

// Compares the code of the prescribed resource. If a line prescribes A but now uses B, this finds
// it under A and FindLineByCode finds it under B.
TKvGLJRecord* TKvGLJData::FindLineByOrgCode(int rationId, const QString& code) const
{
    return FirstOf(GetLinesOfRation(rationId),
                   [&](const TKvGLJRecord& line) { return m_project.ProjectGLJ().GetCode(line.RGLJID()) == code; });
}

TKvGLJRecord* TKvGLJData::FindLineByName(int rationId, const QString& name) const
{
    return FirstOf(GetLinesOfRation(rationId),
                   [&](const TKvGLJRecord& line) { return m_project.ProjectGLJ().GetName(line.GLJID()) == name; });
}

bool TKvGLJData::IsGLJUsed(int gljId) const
{
    return m_byResource.FindRecord(gljId) || m_byLibraryResource.FindRecord(gljId);
}

// Goes by the resource used now. For one that lines merely prescribe the list is empty, although
// IsGLJUsed returns true.
std::vector<int> TKvGLJData::GetRationIDsUsingGLJ(int gljId) const
{
    std::vector<int> ids;
    QSet<int> seen;
    for (const TKvGLJRecord& line : GetLinesOfGLJ(gljId)) {
        if (!seen.contains(line.RationID())) {
            seen.insert(line.RationID());
            ids.push_back(line.RationID());
        }
    }
    return ids;
}

TKvRationResourceSums TKvGLJData::SumRationResourcesByID(int rationId, Side side) const
{
    return ResourceSummer(m_project, side).Sum(rationId);
}

double TKvGLJData::SumRationBasePrice(int rationId) const
{
    const TKvDigitManager& digits = m_project.Digits();
    double sum = 0;
    for (const TKvGLJRecord& line : GetLinesOfRation(rationId)) {
        const ResourceType type = line.GetResourceType();
        if (type == ResourceType::Labour || type == ResourceType::Material || type == ResourceType::Machine) {
            // Both factors are rounded before they are multiplied. With 2 price digits and 3
            // quantity digits, 2.346 × 1.2344 counts as 2.35 × 1.234 = 2.8999. The sum is not
            // rounded again.
            sum += RoundToDigits(line.RationPrice().ToDouble(), digits.GetBudgetPriceDigit()) *
                   RoundToDigits(line.Quantity(), digits.GetGLJQuantityDigit());
        }
    }
    return sum;
}

// For a ration quantity of 100, a labour line of 0.5 gives 50 days, and a machine line of 0.2 with
// 2 operator days gives 100 × 0.2 × 2 = 40, together 90.
double TKvGLJData::TotalLabourDays() const
{
    ResourceSummer summer(m_project, Side::Budget);
    double labour = 0;
    double operators = 0;
    for (const TKvGLJRecord& line : m_lines.Records()) {
        if (line.GetResourceType() == ResourceType::Labour)
            labour += line.RationItemQuantity() * summer.QuantityOf(line);
        else if (line.GetResourceType() == ResourceType::Machine)
            operators +=
                line.RationItemQuantity() * summer.QuantityOf(line) * summer.InputsOf(line.GLJID()).operatorDays;
    }
    return labour + operators;
}

double TKvGLJData::TotalElectricity() const
{
    ResourceSummer summer(m_project, Side::Budget);
    Currency total;
    // Going by resource asks for the electricity figure once per resource and skips the lines of
    // those that use none.
    for (const TKvProjectGLJRecord& resource : m_project.ProjectGLJ().Records()) {
        const Extended perShift = summer.InputsOf(resource.ID()).electricity;
        if (perShift == 0)
            continue;
        for (const TKvGLJRecord& line : GetLinesOfGLJ(resource.ID()))
            total += Currency::FromFloat(perShift * summer.QuantityOf(line) * line.RationItemQuantity());
    }
    return total.ToDouble();
}

Currency TKvGLJData::TotalBudgetAmount() const
{
    Currency total;
    for (const TKvGLJRecord& line : m_lines.Records())
        total += Times(line.BudgetPrice(), Extended(line.Quantity()) * line.RationItemQuantity());
    return total;
}

Currency TKvGLJData::GetBillConcreteQuantity(int billId) const
{
    const int digits = m_project.Digits().GetGLJQuantityDigit();
    Currency total;
    for (const TKvGLJRecord& line : GetLinesOfBill(billId)) {
        if (line.GetResourceType() == ResourceType::SemiFinished)
            total += Currency::FromFloat(Extended(RoundToDigits(line.Quantity(), digits)) * line.RationItemQuantity());
    }
    return total;
}

void TKvGLJData::DeleteRationLines(int rationId, Recycle recycle)
{
    for (TKvGLJRecord& line : GetLinesOfRation(rationId)) {
        if (recycle == Recycle::Yes)
            m_project.RecycleBin().AddGLJ(line);
        line.Delete();
    }
}

void TKvGLJData::DeleteLineByRGLJ(int rationId, int rgljId)
{
    m_lines.DeleteRecord(FindLineByRGLJ(rationId, rgljId));
}

bool TKvGLJData::SetRationItemQuantity(int rationId, double quantity)
{
    bool changed = false;
    for (TKvGLJRecord& line : GetLinesOfRation(rationId)) {
        // Compared before the write, which would make both sides equal. The comparison is exact,
        // so even a tiny difference counts as a change.
        changed |= line.RationItemQuantity() != quantity;
        line.SetRationItemQuantity(quantity);
    }
    return changed;
}

void TKvGLJData::SetAllRationItemQuantities(double quantity)
{
    const BulkUpdate bulk(m_lines);
    for (TKvGLJRecord& line : m_lines.Records())
        line.SetRationItemQuantity(quantity);
}

// The order matters: ResourceOf reads GLJID, so the library's ID is set before the prices are
// fetched, and Quantity copies the RQuantity just rounded. With 3 digits, an OrgRQuantity of
// 1.2346 gives 1.235 in both. Without a project resource the two prices stay as they were.
void TKvGLJData::ResetLineToLibrary(TKvGLJRecord& line)
{
    const RecordEdit edit(line);
    line.SetGLJID(line.RGLJID());
    line.SetCode(line.RCode());
    line.SetName(line.RName());
    line.SetSpecs(line.RSpecs());
    line.SetUnit(line.RUnit());
    line.SetRQuantity(RoundToDigits(line.OrgRQuantity(), m_project.Digits().GetGLJQuantityDigit()));
    line.SetQuantity(line.RQuantity());
    // Cleared to null rather than set to 0, because 0 would mark the line as deleted by the user.
    line.Clear(Col::CustomQuantity);
    if (const TKvProjectGLJRecord* resource = ResourceOf(line)) {
        line.SetRationPrice(resource->BasePrice());
        line.SetBudgetPrice(resource->BudgetPrice());
    }
    line.SetTenderPrice({});
    line.SetTenderQuantity(0);
}

void TKvGLJData::RecalcBasePriceLines()
{
    const BulkUpdate bulk(m_lines);
    // This index keeps the lines of a ration together, which lets one pass total each ration.
    const Lines lines = m_byRation.Records();
    // The inner loop does the advancing. It takes its ration from the current line, so it moves at
    // least one line each time.
    for (auto line = lines.begin(); line != lines.end();) {
        Currency sum;
        TKvGLJRecord* basePriceLine = nullptr;
        for (const int rationId = line->RationID(); line != lines.end() && line->RationID() == rationId; ++line) {
            if (line->GetResourceType() == ResourceType::RationBasePrice)
                basePriceLine = &*line;
            else
                sum += Times(line->RationPrice(), line->Quantity());
        }
        // Written only after the whole ration is summed, since lines may follow the base price
        // line. Lines of 10.4 × 2 and 3.5 × 4 sum to 34.8, so its quantity becomes 35.
        if (basePriceLine)
            basePriceLine->SetQuantity(RoundToDigits(sum.ToDouble(), 0));
    }
}

} // namespace kovalt
