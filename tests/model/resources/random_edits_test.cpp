/*
 * Edits a project at random and checks that a calculated state is stable. SetUp builds chains in
 * which prices depend on each other: materials made from other materials, haulage that burns the
 * diesel it carries, and electricity from a diesel generator. EditAnything then changes
 * quantities, rates, coefficients and prices through the grids. Figures takes a snapshot of the
 * numeric cells, and ExpectFigures compares it after gathering, recalculating and reopening. The
 * engine is seeded by the test parameter, so each seed is a run of its own.
 */
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/machines/machine_data.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/resource_fixture.h"

#include <random>

namespace kovalt {
namespace {

/// A project with quarried and hauled materials and a generator set, edited at random.
class RandomEdits : public ResourceProject, public testing::WithParamInterface<unsigned>
{
protected:
    // The order matters: the rations bring in the resources that are then calculated, and the
    // electricity mix can be edited only once a ration uses electricity.
    void SetUp() override
    {
        ResourceProject::SetUp();
        ApplyRation();
        ApplyRation(u"1-1-1-7"_s);
        // The codes in the loop below are looked up in this library, so it has to be active before
        // they are applied.
        Project().RationLibs().SetActiveLib(Project().RationLibs().LibByName(u"示例预算定额"_s)->ID());
        for (const QString& code : {u"4-6-2-2"_s, u"1-1-11-1"_s, u"1-4-16-2"_s, u"4-11-11-15"_s, u"2-1-4-1"_s}) {
            // IDs are kept instead of references because the test reopens the project between its
            // rounds of edits.
            m_billIds.push_back(AddBill({.units = u"m3"_s, .quantity = u"350"_s}).ID());
            Type(ApplyRation(code), u"Quantity", u"12.5"_s);
        }
        // Crushed stone is made of rubble, which is quarried too.
        ProduceOnSite(u"5505005"_s, u"8-1-5-1"_s, u"1"_s);
        ProduceOnSite(u"5505013"_s, u"8-1-5-2"_s, u"1"_s);
        // The haul goes to the current material, which ProduceOnSite has just made 5505013.
        Append(Materials().lmvMtTransPrice(), u"Locations", u"料场-工地"_s);
        auto& hauling = Materials().lmvMtTransRations();
        Type(hauling, Append(hauling, u"Code", u"9-1-6-1"_s), u"Quantity", u"1"_s);
        // Diesel is hauled by lorries that burn it.
        Type(Materials().lmvMtPrice(), CalculateMaterial(kDiesel), u"OrgPrice", u"7"_s);
        Append(Materials().lmvMtTransPrice(), u"Locations", u"油库-工地"_s);
        Type(hauling, Append(hauling, u"Code", u"9-1-6-1"_s), u"Quantity", u"0.1"_s);
        ComposeElectricity();
    }

    // Draws from 0 to limit - 1. The limit is a divisor and must be above zero.
    int Below(int limit) { return static_cast<int>(m_random() % limit); }
    // Draws in steps of 0.001 from low up to just under high, which must be the greater: Number(1,
    // 2) gives 1 to 1.999.
    QString Number(int low, int high) { return QString::number((low * 1000 + Below((high - low) * 1000)) / 1000.0); }
    template <typename Range>
    auto& AnyOf(const Range& rows)
    {
        // An empty range would make the limit zero, so callers must pass at least one row.
        return rows[Below(static_cast<int>(rows.size()))];
    }

    // Each of these bills has one ration, so making the bill current is enough to make its ration
    // current too.
    TKvRationRecord& GotoAnyRation()
    {
        Bill(AnyOf(m_billIds)).MakeCurrent();
        return *Rations().CurrentRation();
    }

    void EditPrice()
    {
        // The composite electricity price and the prices of calculated materials are left out,
        // because typing them is refused with a hint.
        const auto& resource = AnyOf(Resources().lmsProjectGLJ().Select([&](const TKvProjectGLJRecord& each) {
            return (each.Is(ResourceType::Labour) || each.Is(ResourceType::Material)) &&
                   each.Code() != kElectricityCode && each.Code() != u"3005005" && !Materials().HasMaterial(each.ID());
        }));
        // Labour and operators are drawn at least two times in three, so prices shared by many
        // lines change often.
        const std::array common = {kLabour, kOperator, resource.Code()};
        TypePrice(AnyOf(common), Number(1, 200));
    }

    void EditAnything()
    {
        auto& machines = Resources().MachineData().lmvMachinePrice();
        auto& materials = Materials().lmvMtPrice();
        auto& fees = Project().FeeRates().lmvFees();
        TKvRAdjustData& adjust = Project().AdjustData();
        // Nine outcomes for seven cases: 7 and 8 fall to the default, so two edits in nine are
        // typed prices.
        switch (Below(9)) {
        case 0:
            return Type(GotoAnyRation(), u"Quantity", Number(1, 50));
        case 1:
            return Type(Bill(AnyOf(m_billIds)), u"Quantity", Number(10, 900));
        case 2: {
            const int rationId = GotoAnyRation().ID();
            adjust.TypeCoefFactor(*adjust.FindRationCoef(rationId, RationCoef::Custom), FactorPart::Labour,
                                  Number(1, 2));
            return;
        }
        case 3:
            return Type(fees, AnyOf(fees.Records()), Below(2) ? u"Value101" : u"Value301", Number(0, 5));
        case 4:
            return Type(machines, AnyOf(machines.Records()), Below(2) ? u"CY" : u"ZJ", Number(1, 90));
        case 5:
            return Type(materials, AnyOf(materials.Records()), Below(2) ? u"SHRate" : u"BGRate", Number(0, 4));
        case 6:
            return Type(materials, *Materials().FindMaterialPrice(Resource(kDiesel).ID()), u"OrgPrice", Number(5, 9));
        default:
            return EditPrice();
        }
    }

    /// Every money and quantity cell, by table, key and column.
    std::map<QString, double> Figures() const
    {
        // Each table comes with the fields that identify a row; a resource line needs both its
        // ration and its resource for that.
        const std::pair<const TlmDataSet*, QStringView> tables[] = {
            {&Project().BillsModule().lmsBills(), u"ID"},
            {&Rations().lmsRations(), u"ID"},
            {&Project().GLJData().lmsGLJ(), u"RationID;RGLJID"},
            {&Resources().lmsProjectGLJ(), u"ID"},
            {&Resources().MachineData().lmsMachinePrice(), u"ID"},
            {&Materials().lmsMtPrice(), u"ID"},
            {&Materials().lmsMtRations(), u"ID"},
            {&Materials().lmsMtGLJList(), u"RationID;RGLJID"},
        };
        // Figures are keyed by place and not by position, so a different row order after reopening
        // does not count as a change.
        std::map<QString, double> figures;
        for (const auto& [table, keyFields] : tables) {
            for (const TlmDataRecord& row : table->Records()) {
                QString place = table->Name();
                for (const Variant& part : row.GetValues(keyFields))
                    place += u' ' + part.ToString();
                for (int field = 0; field < row.ValueCount(); ++field) {
                    const TlmValue value = row.GetValue(field);
                    if (IsMoneyType(value.GetDataType()) || IsFloatType(value.GetDataType()))
                        figures[place + u' ' + value.GetFieldName()] = value.GetAsFloat();
                }
            }
        }
        return figures;
    }

    void ExpectFigures(const std::map<QString, double>& expected, const char* after) const
    {
        auto figures = Figures();
        // The sizes are compared first because the lookup below inserts a zero for a missing
        // place, which would pass wherever zero is expected. The figures themselves must be
        // exactly equal, with no tolerance.
        EXPECT_EQ(figures.size(), expected.size()) << after;
        for (const auto& [place, figure] : expected)
            EXPECT_EQ(figures[place], figure) << place.toStdString() << " after " << after;
    }

    std::mt19937 m_random{GetParam()};
    std::vector<int> m_billIds;
};

TEST_P(RandomEdits, ACalculatedProjectStaysAsItIs)
{
    for (int round = 0; round < 3; ++round) {
        for (int edit = 0; edit < 25; ++edit)
            EditAnything();
        Calculate();
        const auto figures = Figures();

        // Each step repeats work on data that is already settled, so any difference means that the
        // first calculation stopped short or that saving lost a digit.
        Resources().GatherAmounts();
        ExpectFigures(figures, "gathering again");
        Calculate();
        ExpectFigures(figures, "a second calculation");
        SaveAndReopen();
        Calculate();
        ExpectFigures(figures, "reopening");
        // Gives the reopened project the same page setting that SetUp gave the first one.
        Resources().SetHideUnused(false);
    }

    // With a factor of 1, and each line's tender quantity and price set to match, the tender side
    // has to arrive at the ordinary grand total.
    Resources().SetTenderPrices(1);
    Project().FeeRates().ApplyTenderCoefficient();
    for (TKvGLJRecord& line : Project().GLJData().lmsGLJ().Records()) {
        line.SetTenderQuantity(line.Quantity());
        line.SetTenderPrice(Resources().FindByID(line.GLJID())->TenderPrice());
    }
    Project().BillsData().CalculateAll(Side::Tender);
    // Two totals of zero would also be equal, so the comparison needs a total above zero.
    EXPECT_GT(GrandTotal(), 0_yuan);
    EXPECT_EQ(Project().BillsData().GetProjectTenderTotal(), GrandTotal());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Values(1u, 2u, 3u));

} // namespace
} // namespace kovalt
