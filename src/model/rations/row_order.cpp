/*
 * Numbers the rows of a bill and brings loaded rows up to the layout the program works with.
 * UpgradeLoadedRows compares the stored file version with fixed thresholds, repairs specs, base
 * prices and equipment kinds row by row, and for the oldest files ends in RenumberAllSerialNos and
 * a save. The other methods keep the numbers of one view or one bill in order while rows are
 * edited.
 */
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"

#include <algorithm>

// Serial numbers, and the repairs that rows from older files need.

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;

constexpr QStringView kFirstWithSpecs = u"10.0.2.0";
constexpr QStringView kFirstWithOneSequence = u"10.0.3.0";
constexpr QStringView kLastWithoutItemBasePrices = u"10.1.3.958";

// A resource that is found overwrites the row's base price; without one, only a null base price is
// filled, from the row's own unit price.
void FillBasePrice(TKvRationRecord& item, TProjectGLJ& resources)
{
    if (const TKvProjectGLJRecord* resource = item.IsBound() ? resources.FindByID(item.GLJID()) : nullptr)
        item.SetRationUnitDirectFee(resource->BasePrice());
    else if (item.IsNull(Col::RationUnitDirectFee))
        item.SetRationUnitDirectFee(item.UnitDirectFee());
}

void DropPlaceholderCode(TKvRationRecord& item)
{
    if (item.Code() == u"-1")
        item.Clear(Col::Code);
    // Tested after the code "-1" has been cleared, so such a row loses its resource ID as well.
    if (item.Code().isEmpty())
        item.Clear(Col::GLJID);
}

} // namespace

int TKvRationData::NextSerialNo(int billId) const
{
    const TKvRationRecord* last = m_bySerialNo.GetRecord(m_bySerialNo->FindLast(billId));
    return last ? last->SerialNo() + 1 : 1;
}

// Strictly rising numbers are left alone even with gaps: 1, 3, 7 stays, while 1, 3, 3 becomes 1,
// 2, 3.
void TKvRationData::CheckSerialOrder(View& view)
{
    const Rows rows = view.Records();
    if (std::ranges::adjacent_find(rows, std::greater_equal(), &TKvRationRecord::SerialNo) == rows.end())
        return;
    int number = 0;
    for (TKvRationRecord& row : rows)
        row.SetSerialNo(++number);
}

void TKvRationData::RenumberBillRows(int billId)
{
    const bool countsItems = GetConfigInfo().GetRationDisplayMode() == 0;
    int number = 1;
    for (TKvRationRecord& row : ListBillRations(billId)) {
        if (row.IsEquipment())
            continue;
        row.SetSerialNo(number);
        // When items are not counted, an item shares the number of the ration after it: ration,
        // item, ration gives 1, 2, 2.
        if (countsItems || row.IsRation())
            ++number;
    }
}

void TKvRationData::RenumberAllSerialNos()
{
    const Rows rows = m_bySerialNo.Records();
    const BulkUpdate bulk(m_rows);
    QHash<int, int> lastOfBill;
    for (TKvRationRecord& row : rows) {
        if (row.IsRation())
            row.SetSerialNo(++lastOfBill[row.BillsItemID()]);
    }
    // Items carry on from the bill's last ration, so two rations and an item get 1, 2 and 3
    // wherever the item stood before.
    for (TKvRationRecord& row : rows) {
        if (row.IsQuantityPriceItem()) {
            row.SetSerialNo(++lastOfBill[row.BillsItemID()]);
            DropPlaceholderCode(row);
        }
    }
}

void TKvRationData::UpgradeLoadedRows()
{
    if (m_rows.RecordCount() == 0)
        return;
    const QString& version = m_project.BaseData().StoredFileVersion();
    const bool hasOldSpecs = CompareVersionText(version, kFirstWithSpecs, 3) < 0;
    const bool lacksBasePrices = CompareVersionText(version, kLastWithoutItemBasePrices) <= 0;
    for (TKvRationRecord& row : m_rows.Records()) {
        if (hasOldSpecs && row.Specs().isEmpty())
            row.SetSpecs(row.Spec());
        if (lacksBasePrices && row.IsQuantityPriceItem())
            FillBasePrice(row, m_project.ProjectGLJ());
        if (row.IsEquipment())
            row.SetCountPriceType(ItemKind::Machine);
    }
    if (CompareVersionText(version, kFirstWithOneSequence, 3) >= 0)
        return;
    RenumberAllSerialNos();
    if (m_rows.HasChanges()) {
        m_rows.Save();
        m_project.BaseData().SaveArchive();
    }
}

} // namespace kovalt
