/*
 * Walks the project's bills from the top level down, in step with a second bills tree, and stores
 * the other side's quantity, unit price and the resulting changes in each bill's own record. The
 * counterpart found for a parent decides where its children look for theirs, so one missing match
 * leaves the whole branch below it without figures. The later query reads those stored columns
 * alone and needs no access to the other tree.
 */
#include "model/bills/page/comparison_source.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/strings.h"

#include <optional>

namespace kovalt {
namespace {

using Col = TKvBillsRecord::Col;

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class Pairing
{
public:
    explicit Pairing(bool byListCode)
        : m_byListCode(byListCode)
    {
    }

    /// The bill and everything below it.
    void Compare(TKvBillsItem& bill, const TKvBillsItem* counterpart) const
    {
        // Runs for a null counterpart too, which clears figures left by an earlier comparison.
        Fill(bill, counterpart);
        for (TKvBillsItem* child : bill.Children())
            Compare(*child, counterpart ? FirstMatch(*child, *counterpart) : nullptr);
    }

private:
    const TKvBillsItem* FirstMatch(const TKvBillsItem& bill, const TKvBillsItem& parent) const
    {
        // A match is not used up: two siblings with equal texts both get the first candidate.
        for (const TKvBillsItem* candidate : parent.Children()) {
            if (SameText(candidate->GetCode(), bill.GetCode()) && SameText(candidate->GetName(), bill.GetName()) &&
                (!m_byListCode || SameText(candidate->GetB_Code(), bill.GetB_Code())))
                return candidate;
        }
        return nullptr;
    }

    /// The counterpart's figure; its 0 is none, and shows as blank as the bill's own 0 does.
    static std::optional<double> FigureOf(const TKvBillsItem* counterpart, double (TKvBillsItem::*figure)() const)
    {
        // Turning 0 into no value also keeps PercentAbove from dividing by zero.
        const double value = counterpart ? (counterpart->*figure)() : 0;
        return value == 0 ? std::nullopt : std::optional(value);
    }

    /// How many per cent `own` lies above `compared`.
    static std::optional<double> PercentAbove(double own, std::optional<double> compared)
    {
        if (!compared)
            return std::nullopt;
        // Own 110 against 100 gives 10; own 0 against 100 gives -100.
        return RoundToDigits((own - *compared) / *compared * 100, kComparisonPercentDecimals);
    }

    static void Store(TKvBillsRecord& record, DecimalColumn column, std::optional<double> value)
    {
        if (value)
            record.Set(column, *value);
        else
            record.Clear(column);
    }

    static void Fill(TKvBillsItem& bill, const TKvBillsItem* counterpart)
    {
        TKvBillsRecord& record = bill.Record();
        const std::optional<double> quantity = FigureOf(counterpart, &TKvBillsItem::GetCalcQuantity);
        const std::optional<double> unitPrice = FigureOf(counterpart, &TKvBillsItem::GetCalcUnitPrice);
        Store(record, Col::SourceQuantity, quantity);
        Store(record, Col::SourceUnitPrice, unitPrice);
        Store(record, Col::QuantityPercent, PercentAbove(bill.GetCalcQuantity(), quantity));
        Store(record, Col::UnitPricePercent, PercentAbove(bill.GetCalcUnitPrice(), unitPrice));
    }

    bool m_byListCode;
};

} // namespace

void LoadComparisonSource(TKvProject& project, const TKvBillsTree& source)
{
    const UndoStep step(project.OpManager(), u"选择对照项目"_s);
    // Declared after the undo step, so the bulk update ends while that step is still open.
    const BulkUpdate bulk(project.BillsModule().lmsBills());
    const Pairing pairing(project.GetProjType() == ProjectType::BillsBudget);
    for (TKvBillsItem* top : project.BillsTree().TopLevelNodes())
        pairing.Compare(*top, source.FindItem(top->ID()));
}

bool HasComparisonSource(const TKvProject& project)
{
    const auto& bills = project.BillsModule().lmsBills().Records();
    // The percentages need no test, as Fill stores one only beside its source figure.
    return std::ranges::any_of(bills, [](const TKvBillsRecord& bill) {
        return !bill.IsNull(Col::SourceQuantity) || !bill.IsNull(Col::SourceUnitPrice);
    });
}

} // namespace kovalt
