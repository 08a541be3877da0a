/*
 * Puts figures into bills, runs a gather over all sections of the construction project and finds
 * the gathered rows by code. The gather module is made on first use and then kept, so later calls
 * in a test read the sheets that the last run left.
 */
#include "gather_fixture.h"

#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"

#include <gtest/gtest.h>

namespace kovalt {

void GatherFixture::SetFigures(TKvBillsItem& bill, const Figures& figures)
{
    TKvBillsRecord& record = bill.Record();
    // A budget keeps its quantity in the design quantity, a project of another type in the plain
    // one.
    const bool design = bill.Project().IsBudgetType();
    record.SetTotalPrice(Currency::FromFloat(figures.total));
    record.SetTenderTotalPrice(Currency::FromFloat(figures.tenderTotal));
    if (design)
        record.SetDesignQuantity(figures.quantity);
    else
        record.SetQuantity(figures.quantity);
}

TKvBillsItem& GatherFixture::AddFigured(const QString& code, const Figures& figures, std::optional<int> parentId)
{
    // The name is derived from the code, so bills with the same code also agree in name.
    TKvBillsItem& bill = AddBill({.code = code, .name = u"项目"_s + code, .units = u"m3"_s, .parentId = parentId});
    SetFigures(bill, figures);
    return bill;
}

TKvProjGatherDM& GatherFixture::Module()
{
    if (!m_module)
        m_module = std::make_unique<TKvProjGatherDM>(GetWorkspace().Catalogue());
    return *m_module;
}

SectionList GatherFixture::AllSections()
{
    return Module().OfferedSections(BuildProjectID());
}

void GatherFixture::RunGather(GatherKind kind, GatherLevel level, int base)
{
    Module().SetBaseSection(base);
    GatherRun run{.kind = kind, .level = level, .baseSection = base};
    ASSERT_TRUE(Module().Gather(BuildProjectID(), AllSections(), run));
}

TlmDataRecord& GatherFixture::RowOf(const QString& code)
{
    GatherTable& sheet = Module().ProjGather();
    for (TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Text(*row, u"Num"_s) == code)
            return *row;
    }
    // A reference cannot stand for a missing row, so a wrong code ends the test here with its
    // number.
    throw Error(u"No gathered row for %1"_s.arg(code));
}

Variant GatherFixture::Value(const QString& code, const QString& field)
{
    return Module().ProjGather().Get(RowOf(code), field);
}

} // namespace kovalt
