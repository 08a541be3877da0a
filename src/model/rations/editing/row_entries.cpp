/*
 * Fills a row from a library code and builds the texts that go with it: once the lookup succeeds,
 * the report codes are made from that library's prefix and the code the row then holds.
 */
#include "model/rations/editing/row_entries.h"

#include "model/adjustments/ration_expert.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {

const TKvBillsItem* BillOfEntry(const TKvProject& project, const TKvRationRecord& row)
{
    return row.IsApportioned() ? project.BillsData().GetCurrentBill() : project.BillsTree().FindItem(row.BillsItemID());
}

void SetReportCodes(TKvRationRecord& row, const QString& prefix, const QString& code)
{
    // Prefix "A" with code "1-2" gives "A1～2" here, while the second report code keeps the hyphen
    // as "A1-2".
    row.SetCodeForReport(prefix + QString(code).replace(u'-', u'～'));
    row.SetCodeForReport2(prefix + code);
}

bool LoadFromLibrary(TKvProject& project, TKvRationRecord& row, const QString& code, int libId)
{
    if (!project.RationData().RationExpert().ApplyRationCode(row, code, libId))
        return false;
    row.SetLibID(libId);
    // A type set earlier is kept, so this settles just rows that were added without one.
    if (row.IsNull(TKvRationRecord::Col::Type))
        row.SetType(RowType::Ration);
    SetReportCodes(row, project.RationLibs().LibByID(libId)->GetCodePrefix(), row.Code());
    return true;
}

QString AddedRationCaption(const QString& code)
{
    return u"套定额"_s + code;
}

QString ReplacedRationCaption(const QString& code)
{
    return u"替换定额为"_s + code;
}

} // namespace kovalt
