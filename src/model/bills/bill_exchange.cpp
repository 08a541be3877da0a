/*
 * Brings one bill from another program into the bills tree and later hands its priced values back
 * in an INI file. ApplyExchangeBill finds the bill by code or adds it, recalculates it, and
 * remembers its ID, file name and section. WriteExchangeFile works from those three members, so it
 * has something to write only after an import has gone through.
 */
#include "model/bills/bill_exchange.h"

#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

// When several bills share a code, the first in node order is taken.
TKvBillsItem* FindByCode(const TKvBillsTree& tree, const QString& code)
{
    for (TKvBillsItem* item : tree.Nodes()) {
        if (SameText(item->Record().Code(), code))
            return item;
    }
    return nullptr;
}

// The quantity that the project's rations read as QDL.
QStringView QuantityField(const TKvProject& project)
{
    // Must choose the same column that ApplyExchangeBill writes the count to, or the other program
    // would get back a different quantity.
    return project.IsBillsProject() ? u"Quantity" : u"DesignQuantity";
}

} // namespace

QString GetCostTempPath()
{
    return WithTrailingSlash(GetConfigInfo().GetCostTempPath());
}

bool TKvBillsData::ApplyExchangeBill(const ExchangeBill& bill)
{
    // Forgotten before anything can fail, so that after a refusal or an exception
    // WriteExchangeFile does not write the bill of an earlier import.
    m_exchangeBillId = kNoNode;
    // Without a code the first summary bill would match, and be renamed.
    if (bill.formId.isEmpty())
        return false;

    const UndoStep step(m_project.OpManager(), u"导入清单\"%1\""_s.arg(bill.formId));
    TKvBillsItem* item = FindByCode(GetBillsTree(), bill.formId);
    const bool isNew = !item;
    if (isNew)
        item = GetBillsTree().AddItemWithID(NewBillID(), kNoNode);
    if (!item)
        throw Error(u"无法添加清单[%1]！"_s.arg(bill.formId));

    TKvBillsRecord& record = item->Record();
    record.SetCode(bill.formId);
    record.SetName(bill.name);
    if (m_project.IsBillsProject())
        record.SetQuantity(bill.count);
    else
        record.SetDesignQuantity(bill.count);
    // Only a new bill takes the incoming price and sum. One that was already there gets the code,
    // name and quantity, and keeps its own pricing.
    if (isNew) {
        record.SetUnitPrice(bill.unitPrice);
        record.SetTotalPrice(bill.sum);
        record.SetPricing(BillPricing::Amount);
        // Pricing the bill passes only the difference from this amount up the tree.
        if (TKvBillsItem* parent = item->Parent())
            parent->AddToTotals(Side::Budget, item->Totals(Side::Budget));
    }
    // Has to follow the addition to the parent: if a sum of 500 is priced at 520, only 20 is
    // passed on, and the parent ends up with 520 more.
    RecalcBill(item->ID());

    m_exchangeBillId = item->ID();
    m_exchangeFileName = bill.changeId;
    m_exchangeSection = bill.formId;
    return true;
}

// Reads the record as it is now, so edits since the import are included. Nothing is written if the
// bill has been deleted meanwhile.
void TKvBillsData::WriteExchangeFile() const
{
    const TKvBillsItem* item = GetBillsTree().FindItem(m_exchangeBillId);
    if (!item || m_exchangeFileName.isEmpty())
        return;

    const std::pair<QStringView, QStringView> kFields[] = {{u"name", u"Name"},
                                                           {u"formid", u"Code"},
                                                           {u"lastcount", QuantityField(m_project)},
                                                           {u"lastunitprice", u"UnitPrice"},
                                                           {u"lastsum", u"TotalPrice"}};
    // The name comes from the other program, so it is made fit for a file name before it joins the
    // path.
    IniFile ini(GetCostTempPath() + SanitizeFileName(m_exchangeFileName) + u".ini"_s);
    // Simplifying turns line breaks and runs of blanks in the code into single spaces, which keeps
    // the section header on one line.
    for (const auto& [key, field] : kFields)
        ini.WriteString(m_exchangeSection.simplified(), key, item->Record().ValueByName(field).GetAsString());
    // The other program reads the system's code page.
    ReplaceFile(ini.Path(), ToGbk(ini.ToText()));
}

} // namespace kovalt
