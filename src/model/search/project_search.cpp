/*
 * Searches the bills, rations and resources of a project and copies the matches into result tables
 * of its own. A search walks the project's records, sorts the matches and fills one result row for
 * each. The current row of the resource results decides which rations are listed as its uses. Rows
 * keep the ids of their records, and ReplaceNames finds the records again through these.
 * StraysFromAverage relies on the sums that the last SearchBills left.
 */
#include "model/search/project_search.h"

#include "data/history/operation_manager.h"
#include "foundation/codes/ration_code.h"
#include "model/adjustments/line_values.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/search/resource_uses.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

template <typename Record>
const QString& SearchedText(const Record& record, SearchMode mode)
{
    // Modes that are not listed here search the name, among them QuantityPriceItems and Equipment.
    const bool byCode =
        mode == SearchMode::BillCode || mode == SearchMode::RationCode || mode == SearchMode::ResourceCode;
    return byCode ? record.Code() : record.Name();
}

// Modes without a kind of their own, such as RationCode, fall through to plain rations.
bool IsOfKind(const TKvRationRecord& row, SearchMode mode)
{
    if (mode == SearchMode::QuantityPriceItems)
        return row.IsQuantityPriceItem();
    if (mode == SearchMode::Equipment)
        return row.IsItem() && row.IsEquipment();
    return row.IsRation();
}

// Both ends are left out: with flat indexes 3 and 8 the result is the bills 4 to 7. The span must
// hold the whole tree in flat order, since the indexes serve as positions. A missing end or a
// reversed pair gives an empty span.
std::span<TKvBillsItem* const> Between(std::span<TKvBillsItem* const> bills, const TKvBillsItem* first,
                                       const TKvBillsItem* last)
{
    if (!first || !last || last->FlatIndex() < first->FlatIndex())
        return {};
    return bills.subspan(first->FlatIndex() + 1, last->FlatIndex() - first->FlatIndex() - 1);
}

// A zero leaves the column unset instead of storing 0.
void SetUnlessZero(FoundBill& row, DecimalColumn column, double value)
{
    if (value != 0)
        row.Set(column, value);
}

void FillBill(FoundBill& row, const TKvBillsRecord* bill)
{
    row.SetID(bill->ID());
    row.SetCode(bill->Code());
    row.SetName(bill->Name());
    row.SetUnits(bill->Units());
    SetUnlessZero(row, FoundBill::Col::Quantity, bill->Quantity());
    SetUnlessZero(row, FoundBill::Col::UnitPrice, bill->UnitPrice().ToDouble());
    SetUnlessZero(row, FoundBill::Col::DesignQuantity, bill->DesignQuantity());
    SetUnlessZero(row, FoundBill::Col::DesignPrice, bill->DesignPrice());
    row.SetTotalPrice(bill->TotalPrice());
}

void FillRation(FoundRation& row, const TKvRationRecord& ration, const TKvGLJData& lines)
{
    row.SetID(ration.ID());
    row.SetBillsItemID(ration.BillsItemID());
    row.SetCode(ration.Code());
    row.SetName(ration.Name());
    row.SetUnit(ration.Unit());
    row.SetQuantity(ration.Quantity());
    row.SetUnitPrice(ration.IsItem() ? ration.UnitDirectFee() : ration.BuildingUnitPrice());
    row.SetAdjustState(ration.AdjustState());
    // Equipment takes its direct fee as base price. For other rows the price stands in the
    // quantity of the line coded kBasePriceCode; without that line the column stays unset.
    if (ration.IsEquipment())
        row.SetBasePrice(ration.UnitDirectFee().ToDouble());
    else if (const TKvGLJRecord* line = lines.FindLineByCode(ration.ID(), kBasePriceCode))
        row.SetBasePrice(line->Quantity());
}

void FillResource(FoundResource& row, const TKvProjectGLJRecord* resource)
{
    row.SetID(resource->ID());
    row.SetCode(resource->Code());
    row.SetName(resource->Name());
    row.SetSpecs(resource->Specs());
    row.SetUnit(resource->Unit());
    row.SetBudgetPrice(resource->BudgetPrice());
}

template <typename Record>
void SortBySearchedText(std::vector<const Record*>& records, SearchMode mode)
{
    // Ordinal order puts 10 before 9. The sort is stable, so equal texts keep the order in which
    // they were found.
    std::ranges::stable_sort(records, [mode](const Record* a, const Record* b) {
        return CompareOrdinal(SearchedText(*a, mode), SearchedText(*b, mode)) < 0;
    });
}

} // namespace

ProjectSearch::ProjectSearch(TKvProject& project)
    : m_project(project)
{
    Resources().OnCurrentChanged = [this](TlmDataRecord* resource) {
        ListRationsOfResource(resource ? static_cast<FoundResource*>(resource)->ID() : -1);
    };
}

SearchTotals ProjectSearch::SearchBills(const QString& text, SearchMode mode, BillScope scope)
{
    const TKvBillsTree& tree = m_project.BillsTree();
    std::vector<TKvBillsItem*> all;
    for (TKvBillsItem* bill : tree.Nodes())
        all.push_back(bill);
    // If one of the two fixed bills is missing, nothing is searched.
    const auto searched = scope == BillScope::All
                              ? std::span<TKvBillsItem* const>(all)
                              : Between(all, tree.FindItem(FixedBill::Land), tree.FindItem(FixedBill::OtherCosts));

    SearchTotals totals;
    std::vector<const TKvBillsRecord*> found;
    for (const TKvBillsItem* item : searched) {
        // An empty text is contained in every text and so finds all the searched bills. Each match
        // adds to the totals, parents and children alike.
        if (const TKvBillsRecord& bill = item->Record(); SearchedText(bill, mode).contains(text)) {
            found.push_back(&bill);
            totals.amount += bill.TotalPrice();
            totals.quantity += bill.Quantity();
        }
    }
    SortBySearchedText(found, mode);
    m_bills.Assign(found, FillBill);

    // The sums cover only the bills just found, so the averages in StraysFromAverage shift with
    // the search. Clearing first keeps out the codes of an earlier one.
    m_pricesByCode.clear();
    for (const FoundBill& bill : Bills().Records()) {
        PriceSum& prices = m_pricesByCode[bill.Code()];
        prices.sum += PriceOf(bill);
        ++prices.count;
    }
    return totals;
}

SearchTotals ProjectSearch::SearchRations(const QString& text, SearchMode mode)
{
    SearchTotals totals;
    std::vector<const TKvRationRecord*> found;
    for (const TKvRationRecord& row : m_project.RationData().idxSN().Records()) {
        // Rows that are apportioned or have no quantity are not listed, whatever the text.
        if (!row.IsApportioned() && row.Quantity() != 0 && IsOfKind(row, mode) &&
            SearchedText(row, mode).contains(text)) {
            found.push_back(&row);
            totals.amount += row.BuildingFee();
            totals.quantity += row.Quantity();
        }
    }
    // Sorted by code in every mode, also when names were searched.
    SortBySearchedText(found, SearchMode::RationCode);
    m_rations.Assign(found, [this](FoundRation& row, const TKvRationRecord* ration) {
        FillRation(row, *ration, m_project.GLJData());
    });
    return totals;
}

void ProjectSearch::SearchResources(const QString& text, SearchMode mode)
{
    std::vector<const TKvProjectGLJRecord*> found;
    for (const TKvProjectGLJRecord& resource : m_project.ProjectGLJ().Records()) {
        if (SearchedText(resource, mode).contains(text))
            found.push_back(&resource);
    }
    SortBySearchedText(found, SearchMode::ResourceCode);
    m_resources.Assign(found, FillResource);
    Resources().FindColumn(u"BudgetPrice")->SetDisplayFormat(u"0.###"_s);
    // An empty result may bring no change of the current row, so the uses of the last resource are
    // replaced here.
    if (found.empty())
        ListRationsOfResource(-1);
}

void ProjectSearch::ListRationsOfResource(int resourceId)
{
    FillResourceUses(m_uses, m_project, resourceId);
}

double ProjectSearch::PriceOf(const FoundBill& bill) const
{
    // Used for the sums as well as for the comparison, so a bill is measured against an average of
    // the same kind of price.
    return m_project.IsBudgetType() ? bill.DesignPrice() : bill.UnitPrice();
}

bool ProjectSearch::StraysFromAverage(const FoundBill& bill, double percent) const
{
    const PriceSum prices = m_pricesByCode.value(bill.Code());
    // A code that the last search did not find has no average, and the division below needs a
    // count above zero.
    if (prices.count == 0)
        return false;
    // On the digits that are shown, so that a price exactly at the limit does not stray.
    const Extended average = prices.sum / prices.count;
    // Prices of 80, 100 and 120 average 100. At 10 percent the limits are 90 and 110, so 80 and
    // 120 stray; at 20 percent none does. The absolute value keeps the leeway positive for a
    // negative average: -50 at 10 percent gives -55 to -45.
    const Extended leeway = std::abs(average) * percent / 100;
    return PriceOf(bill) > ToDecimal(average + leeway) || PriceOf(bill) < ToDecimal(average - leeway);
}

QString ProjectSearch::RationContent(int rationId) const
{
    const TKvRationRecord* row = m_project.RationData().FindRation(rationId);
    if (!row)
        return {};
    if (row->IsItem())
        return u"数量单价类"_s;
    const TKvProjectRationLib* library = m_project.RationLibs().LibByID(row->LibID());
    // The library is asked only when it is open and the code can be parsed by its rules; otherwise
    // the content is empty.
    if (!library || !library->IsOpened() || !ParseRationCode(row->Code(), library->CodeLength(), library->LibType()))
        return {};
    return library->GetWorkContent(row->Code());
}

bool ProjectSearch::IsOutdatedBy(const TlmOperationItem& step, SearchMode mode) const
{
    const auto touches = [&step](std::initializer_list<const TlmDataSet*> tables) {
        return std::ranges::any_of(tables, [&step](const TlmDataSet* table) { return step.Touches(*table); });
    };
    TKvBillsModule& bills = m_project.BillsModule();
    // Each search mode names the tables its results depend on, and one touched table is enough. A
    // mode that starts to read another table has to list it here, or its results would go stale
    // unnoticed.
    switch (mode) {
    case SearchMode::BillCode:
    case SearchMode::BillName:
        return touches({&bills.lmsBills()});
    case SearchMode::RationCode:
    case SearchMode::RationName:
    case SearchMode::QuantityPriceItems:
    case SearchMode::Equipment:
        // The base price of a ration is the quantity of one of its lines.
        return touches({&m_project.RationData().lmsRations(), &m_project.GLJData().lmsGLJ()});
    case SearchMode::ResourceCode:
    case SearchMode::ResourceName:
        // The rations that use the current resource, under their bills.
        return touches({&m_project.ProjectGLJ().lmsProjectGLJ(), &m_project.GLJData().lmsGLJ(),
                        &m_project.RationData().lmsRations(), &bills.lmsBills()});
    case SearchMode::Bookmarks:
    case SearchMode::TakeoffComparison:
        break;
    }
    return false;
}

bool ProjectSearch::CanReplaceNames(SearchMode mode) const
{
    // Names in a fixed bills file are not replaced. Both modes need rows from a search first.
    if (mode == SearchMode::BillName)
        return m_bills.View().RecordCount() > 0 && !m_project.Property().IsFixedBillsFile();
    return mode == SearchMode::RationName && m_rations.View().RecordCount() > 0;
}

void ProjectSearch::ReplaceNames(SearchMode mode, const QString& text, const QString& replacement)
{
    // An empty text would match at every position of a name.
    if (text.isEmpty() || !CanReplaceNames(mode))
        return;
    // The names may have been edited since they were found.
    const auto replaced = [&](QString name) { return name.replace(text, replacement, Qt::CaseInsensitive); };
    const UndoStep step(m_project.OpManager(), u"替换“%1”为“%2”"_s.arg(text, replacement));

    if (mode == SearchMode::BillName) {
        const BulkUpdate update(m_project.BillsModule().lmsBills());
        for (const FoundBill& found : Bills().Records()) {
            if (TKvBillsRecord* bill = m_project.BillsModule().FindRecordByID(found.ID()))
                bill->SetName(replaced(bill->Name()));
        }
        return;
    }
    for (const FoundRation& found : Rations().Records()) {
        TKvRationRecord* ration = m_project.RationData().FindRation(found.ID());
        // Names that the replacement leaves unchanged are skipped, so these rations are not marked
        // as named by the user.
        if (!ration || replaced(ration->Name()) == ration->Name())
            continue;
        const RecordEdit edit(*ration);
        ration->SetName(replaced(ration->Name()));
        // Like a typed name, it must survive the next adjustment.
        ration->SetIsUserRationName(true);
    }
}

} // namespace kovalt
