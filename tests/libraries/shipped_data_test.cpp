/*
 * Checks that the data files shipped with the program agree with one another. The parameterised
 * tests open one sample ration library for each of three standards and follow its rations,
 * machines, mixes and coefficients into the shared tables. The other tests do the same for prices,
 * taxes, fees, default settings and bill libraries. Many checks loop over whole tables under a
 * trace that names the code, key or path concerned.
 */
#include "data/archive/database_archivers.h"
#include "foundation/resources/resource_key.h"
#include "foundation/resources/resource_types.h"
#include "foundation/settings/config_info.h"
#include "libraries/bills/bills_lib.h"
#include "libraries/fees/common_fees.h"
#include "libraries/fees/fee_std_lib.h"
#include "libraries/libraries.h"
#include "libraries/prices/fee_tax_file.h"
#include "libraries/prices/mt_org_price_file.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/rations/standard_libs.h"
#include "libraries/resources/custom_concrete.h"
#include "libraries/resources/custom_machine.h"
#include "libraries/resources/glj_extend.h"
#include "libraries/resources/glj_types.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kSample = u"示例";

// `m_libraries` is constructed before the constructor body fills the user folder. Members of a
// derived fixture come after both, so they can open files in their initialisers.
class ShippedData : public HomeFixture
{
protected:
    ShippedData() { SeedUserFolder(); }

    static TKvRationLib& OpenRationLib(const QString& path)
    {
        TKvRationLib* library = GetRationLibs().FindByHandle(GetRationLibs().Open(path));
        if (!library)
            throw Error(path);
        return *library;
    }

    // Takes the first ration library named in the settings, so the tests using it depend on the
    // default settings too.
    static TKvRationLib& BudgetRations() { return OpenRationLib(GetConfigInfo().GetRationLibs().value(0)); }

private:
    Libraries m_libraries;
};

class ShippedRations : public ShippedData, public testing::WithParamInterface<StandardLibKind>
{
protected:
    // These members initialise in the order written, each from the one before, so they must not be
    // rearranged. `last()` relies on the sample standing at the end of the titles.
    const QString m_title = StandardLibTitles(GetParam()).last();
    TKvRationLib& m_library = OpenRationLib(HomePath(u"定额库/%1.zvr"_s.arg(m_title)));
    const RationBook& m_book = m_library.Book();

    // `rows` is placed right after FROM, so it may carry a WHERE clause as well as a table name.
    int Count(QStringView rows) const
    {
        return m_library.GetConnection().QueryValue(u"SELECT COUNT(*) FROM %1"_s.arg(rows)).ToInt();
    }

    // A null resource fails and leaves only this helper, before it is dereferenced; the calling
    // test goes on.
    void ExpectLine(const LibRation& ration, const TrlGLJListRecord* resource) const
    {
        ASSERT_TRUE(resource);
        EXPECT_TRUE(ration.FindLine(resource->ID())) << resource->Code().toStdString();
    }

    // Resource rules name a resource by ID, with 0 for an unused slot, while expressions name it
    // by code in brackets: [1001001]*2 would yield 1001001. Either way the ration must have that
    // line, or the coefficient has nothing to act on.
    void ExpectApplicable(const TrlCoelistRecord& coefficient, const LibRation& ration) const
    {
        for (const auto& rule : coefficient.ResourceRules()) {
            if (rule.glj != 0)
                ExpectLine(ration, m_library.FindGLJByID(rule.glj));
        }
        static const QRegularExpression reference(uR"(\[(\d+)\])"_s);
        for (const auto& rule : coefficient.ExpressionRules()) {
            for (const QRegularExpressionMatch& match : reference.globalMatch(rule.expression))
                ExpectLine(ration, m_library.FindGLJByCode(match.captured(1)));
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Each, ShippedRations,
                         testing::Values(StandardLibKind::Budget, StandardLibKind::BudgetEstimate,
                                         StandardLibKind::Estimate));

bool Is(const TrlGLJListRecord& resource, ResourceType type)
{
    return resource.Type() == static_cast<int>(type);
}

// Recomputes the price of a machine shift: four fixed amounts, labour at the price of key 0, then
// each fuel at the price of the next key. The keys from index 1 on must therefore follow the order
// of `kFuels`.
double ShiftPrice(const MachineCostRecord& machine)
{
    const auto price = [](int input) { return GetCustomMachine().GetFuelPrice(FuelPowerGLJKeys[input]).ToDouble(); };
    double total = (machine.ZJ() + machine.DXL() + machine.JCXL() + machine.AZFZ()).ToDouble();
    total += machine.RG().ToDouble() * price(0);
    int input = 0;
    for (const auto fuel : MachineCostRecord::kFuels)
        total += machine.Get(fuel).ToDouble() * price(++input);
    return total;
}

TEST_P(ShippedRations, EveryRationIsFiledAndCostsTheSumOfItsLines)
{
    EXPECT_TRUE(m_title.contains(kSample));
    EXPECT_EQ(m_library.GetShortName(), QString());
    ASSERT_GE(m_book.Rations().size(), 10U);
    int lineCount = 0;
    for (const LibRation& ration : m_book.Rations()) {
        SCOPED_TRACE(ration.code.toStdString());
        EXPECT_EQ(m_library.FindRation(QString::number(ration.idCode)).value().code, ration.code);
        const LibSection* section = m_book.FindSection(ration.sectionId);
        ASSERT_TRUE(section);
        // A section's code is the ration's without its last part, so 1-1-1-1 is filed under 1-1-1.
        EXPECT_EQ(section->fullCode, ration.code.section(u'-', 0, -2));
        EXPECT_FALSE(m_book.SectionText(section->id).content.isEmpty());

        double cost = 0;
        double basePriceLine = 0;
        double percent = 0;
        for (const LibRationLine& line : ration.lines) {
            EXPECT_EQ(line.type, line.resource->Type());
            percent += line.proportion;
            // This line carries the price itself as its amount. It stays out of the sum, which
            // would otherwise count the price twice, and is compared exactly below.
            if (Is(*line.resource, ResourceType::RationBasePrice))
                basePriceLine = line.amount;
            else
                cost += line.amount * line.resource->BasePrice().ToDouble();
            ++lineCount;
        }
        // Leaves room for a price rounded to a whole number, which can be off by 0.5, plus a
        // little floating-point error.
        EXPECT_NEAR(ration.basePrice.ToDouble(), cost, 0.5001);
        EXPECT_EQ(ration.basePrice.ToDouble(), basePriceLine);
        // Proportions are either unused in a ration or share out the whole.
        EXPECT_TRUE(percent == 0 || percent == 100);
    }
    // The book drops a line whose ration or resource is missing.
    EXPECT_EQ(lineCount, Count(u"Ration_GLJ"));
}

TEST_P(ShippedRations, AdjustmentsReachLinesThatTheRationHas)
{
    int minorCount = 0;
    for (const LibRation& ration : m_book.Rations()) {
        SCOPED_TRACE(ration.code.toStdString());
        for (const LibMinorRation& minor : ration.minors) {
            ++minorCount;
            // The caption holds one placeholder per parameter, so a second auxiliary ration must
            // come with a second %s.
            EXPECT_EQ(ration.caption.count(u"%s"), minor.rations[1] ? 2 : 1);
            EXPECT_GT(minor.params[0].step, 0);
            for (const LibRation* auxiliary : minor.rations) {
                // An empty slot gives an empty vector. Both branches produce a temporary that
                // lives as long as the loop, and the copied lines still point to the library's
                // resources.
                for (const LibRationLine& line : auxiliary ? auxiliary->lines : std::vector<LibRationLine>())
                    ExpectLine(ration, line.resource);
            }
        }
        for (const LibRationCoe& offer : m_book.CoefficientsOf(ration)) {
            const TrlCoelistRecord* coefficient = m_library.FindCoefficient(offer.coeId);
            ASSERT_TRUE(coefficient);
            ExpectApplicable(*coefficient, ration);
            // Zero means no mutually exclusive coefficient, and below no parameter. Any other
            // value must resolve, the parameter as the IDCode of a ration.
            EXPECT_TRUE(coefficient->MutexCoeID() == 0 || m_library.FindCoefficient(coefficient->MutexCoeID()));
            EXPECT_TRUE(offer.param == 0 || m_book.FindByIDCode(offer.param));
        }
        for (const LibRationLine& line : ration.lines) {
            // A ration that uses a mix must also list the mix's components. For other resources
            // the lookup is empty and nothing is checked.
            for (const MixComponentRecord* part : GetCustomConcrete().GetMixByKey(line.resource->Key()))
                ExpectLine(ration, m_library.FindGLJByKey(MakeGLJKey(part->KeyParts())));
        }
    }
    // The book leaves out an auxiliary row whose ration is missing, so the raw row count would
    // reveal a loss.
    EXPECT_EQ(minorCount, Count(u"MinorRation"));
    for (const QStringView column : {u"MinorID1", u"MinorID2", u"MinorID3"})
        EXPECT_EQ(Count(u"MinorRation WHERE %1 NOT IN (SELECT ID FROM RationItems)"_s.arg(column)), 0);
    // RationID -1 offers a coefficient to a whole section and matches no ration, hence the
    // condition above 0.
    EXPECT_EQ(Count(u"Ration_Coe WHERE RationID > 0 AND RationID NOT IN (SELECT ID FROM RationItems)"), 0);
    EXPECT_EQ(Count(u"Ration_Coe WHERE SectionID NOT IN (SELECT SectionID FROM RationItems)"), 0);
}

TEST_P(ShippedRations, MachinesHaveTheirCostsAndMixesTheirComponents)
{
    for (const int code : {1001001, 1051001})
        EXPECT_TRUE(m_library.FindGLJByCode(QString::number(code))) << code;
    for (int generator = 8017001; generator <= 8017011; ++generator)
        EXPECT_TRUE(m_library.FindGLJByCode(QString::number(generator))) << generator;
    // An unknown key is priced at 0, so a price above 0 also proves that the key is present.
    for (const QString& key : FuelPowerGLJKeys)
        EXPECT_GT(GetCustomMachine().GetFuelPrice(key), Currency{}) << key.toStdString();

    for (const TrlGLJListRecord& resource : m_library.GLJList().Records()) {
        const QString key = resource.Key();
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(GetGLJTypeData().GetDetailTypeName(resource.DetailType()).isEmpty());
        // Most of this applies only to fuels: one found in the fuel table must have the same price
        // and type as in the library.
        if (const FuelPriceRecord* fuel = GetCustomMachine().FindFuel(key)) {
            EXPECT_EQ(fuel->Price(), resource.BasePrice());
            EXPECT_EQ(fuel->Type(), resource.Type());
        }
        // Machines counted in 元 are left out. The others need a cost record in the library and in
        // the shared table, and each must add up to the base price within 0.01.
        if (Is(resource, ResourceType::Machine) && resource.Unit() != u"元") {
            const MachineCostRecord* own = m_library.FindMachine(key);
            for (const MachineCostRecord* machine : {own, GetCustomMachine().FindMachine(key)}) {
                ASSERT_TRUE(machine);
                EXPECT_NEAR(ShiftPrice(*machine), resource.BasePrice().ToDouble(), 0.01);
            }
        }
        const MixComponents parts = GetCustomConcrete().GetMixByKey(key);
        // Works both ways: a semi-finished resource must have components, and any other must have
        // none.
        EXPECT_EQ(parts.empty(), !Is(resource, ResourceType::SemiFinished));
        for (const MixComponentRecord* part : parts)
            EXPECT_TRUE(m_library.FindGLJByKey(MakeGLJKey(part->KeyParts())));
    }
}

TEST_F(ShippedData, PriceFilesKnowTheLibrarysResources)
{
    TMtOrgPriceFileDM supplyPrices;
    ASSERT_TRUE(supplyPrices.Open(HomePath(u"材料供应价信息/示例材料供应价.zdat"_s)));
    SqlDatabase materialData(HomePath(u"Data/MaterialData.dat"_s), SqlDatabase::Mode::ReadOnly);
    for (const TrlGLJListRecord& resource : BudgetRations().GLJList().Records()) {
        // Items counted in 元, electricity and water are skipped. Each remaining material must be
        // known to the supply prices, the category table and the material data, the last with a
        // rate above 0.
        const bool delivered = resource.Unit() != u"元" && resource.Name() != u"电" && resource.Name() != u"水";
        if (!Is(resource, ResourceType::Material) || !delivered)
            continue;
        SCOPED_TRACE(resource.Key().toStdString());
        EXPECT_TRUE(supplyPrices.KeyExists(resource.Key()));
        EXPECT_GT(GetGLJExtendDM().GetCategory(resource.Key()), 0);
        EXPECT_TRUE(materialData
                        .Prepare(u"SELECT 1 FROM MaterialDatas JOIN MtDataFile USING (FileID) WHERE FileID = 0 "
                                 u"AND Code = ? AND Name = ? AND Specs = ? AND Unit = ? AND MZRate > 0",
                                 {resource.Code(), resource.Name(), resource.Specs(), resource.Unit()})
                        .Step());
    }

    TFeeTaxDM vehicleTax;
    ASSERT_TRUE(vehicleTax.Open(HomePath(u"养路费车船税标准/示例车船税标准.zdat"_s)));
    // Each vehicle in the tax table must be a machine of the budget library under the same key.
    for (const VehicleTaxRecord& vehicle : vehicleTax.Table().Records())
        EXPECT_TRUE(BudgetRations().FindMachine(vehicle.Key()));
    // 15 t at 60 yuan, over 220 shifts.
    EXPECT_EQ(vehicleTax.GetFeeTax(u"8007017;15t以内自卸汽车;;台班"), 4.09_yuan);
}

TEST_F(ShippedData, ANewUserLibraryOffersTheLibrarysMaterialsForMixes)
{
    TGLJLib& user = GetGLJLib();
    EXPECT_EQ(user.GLJList().RecordCount(), 0);
    // The user's library starts without resources, but its choices for mixes are already filled,
    // and each must exist in the ration library under the same key.
    EXPECT_TRUE(user.ConGLJList().Locate(u"Name", u"32.5级水泥"));
    const TKvRationLib& rations = BudgetRations();
    for (const ResourceKeyRecord& choice : user.ConGLJList().Records())
        EXPECT_TRUE(rations.FindGLJByKey(choice.Key())) << choice.Key().toStdString();
}

TEST_F(ShippedData, EveryFeeParameterHasItsOptionsInEveryStandard)
{
    const TKvFeeStdLibDM& library = GetFeeStdLibDM();
    ASSERT_EQ(library.RegionList().size(), 31U);
    EXPECT_EQ(library.RegionList()[27].id, 27);
    EXPECT_EQ(library.RegionList()[27].name, u"广东"_s);
    EXPECT_GT(library.GetEstimateRates(u"路线工程"_s, u"二级公路"_s, u"山岭重丘区"_s, 27).removeFeeRate, 0);
    for (const FeeStandard& standard : library.StdFileList())
        EXPECT_TRUE(standard.name.contains(kSample) && standard.name.contains(u"全国")) << standard.id;

    // Pairs of a category ID and the number of options it must offer, the same in all three
    // standards below.
    const std::pair<int, int> optionCounts[] = {{101, 11}, {102, 22}, {103, 2}, {104, 8}, {105, 10}, {106, 2}, {107, 9},
                                                {110, 2},  {111, 6},  {201, 1}, {202, 1}, {203, 1},  {204, 1}, {205, 1},
                                                {301, 2},  {302, 11}, {303, 2}, {304, 8}, {305, 2}};
    // Kinds count from 1 and the values from 0, so this one is read at index 13.
    constexpr int kFreeKind = 14;
    for (const int standard : {300, 500, 501}) {
        const auto rows = library.StdList(standard);
        for (const auto& [item, count] : optionCounts)
            EXPECT_EQ(std::ranges::count(rows, item, &FeeStandardRow::categoryId), count) << standard << ' ' << item;
        for (const FeeStandardRow& row : rows) {
            // A row is zero throughout exactly when it is named 不计. A zero row under another name
            // fails, and so does a rate in a 不计 row.
            EXPECT_EQ(std::ranges::max(row.values) == 0, row.name == u"不计") << row.categoryId << ' ' << row.param;
            EXPECT_EQ(row.values[kFreeKind - 1], 0);
        }
    }

    const TKvCommonFeesDM& scales = GetCommonFeesDM();
    EXPECT_EQ(scales.GetDefaultScaleID(), 4);
    // 500 at 4.8 % and 300 at 3.8 %, in ten-thousands.
    EXPECT_EQ(scales.CalcProgressiveFee(4, 2, 8000000_yuan, {}, 1_yuan), 354000_yuan);
    // At 80 million the computed fee must lie above the minimum, so the minimum does not decide
    // the result for any of the six types.
    for (int type = 1; type <= 6; ++type)
        EXPECT_GT(scales.CalcProgressiveFee(4, type, 80000000_yuan, {}, 1_yuan), scales.GetMinFee(4, type));
}

TEST_F(ShippedData, TheSettingsNameFilesThatOpen)
{
    TKvConfigInfo& config = GetConfigInfo();
    EXPECT_TRUE(config.GetUnitList().contains(u"m3"));
    for (const QStringList& list : {config.GetRationLibs(), config.GetRationLibs1(), config.GetRationLibs2(),
                                    config.GetRationLibs3(), config.GetRationLibs4()}) {
        EXPECT_FALSE(list.isEmpty());
        for (const QString& path : list)
            EXPECT_TRUE(OpenRationLib(path).Title().contains(kSample));
    }
    EXPECT_NE(GetUnitPriceLibs().Open(config.GetUnitPrice()), kNoFileHandle);

    TKvFeeRateFileArchiver rates;
    // `Open` runs only if the file name was accepted, and the queries below need both to succeed.
    ASSERT_TRUE(rates.SetFileName(config.GetFeeRate()) && rates.Open());
    EXPECT_EQ(rates.GetConnection().QueryValue(u"SELECT COUNT(*) FROM Fees").ToInt(), 18);
    EXPECT_EQ(rates.GetConnection().QueryValue(u"SELECT COUNT(*) FROM FeeParams").ToInt(), 25);

    // Goes from type to tree node and back, so the enumerator values must equal the type numbers
    // stored in the tree.
    for (const ResourceType type : {ResourceType::Labour, ResourceType::SemiFinished, ResourceType::Material,
                                    ResourceType::Equipment, ResourceType::Machine, ResourceType::RationBasePrice})
        EXPECT_EQ(TGLJTypeData::GetNodeType(GetGLJTypeData().FindTypeNode(type)), static_cast<int>(type));
}

TEST_F(ShippedData, EveryKindOfProjectHasAWholeBillLibrary)
{
    const TKvConfigInfo& config = GetConfigInfo();
    QStringList paths{config.GetBillsLib(), config.GetBudgetLib()};
    for (const QString& kind : {u"Bills"_s, u"Budget"_s, u"BudgetEstimate"_s, u"FeasibilityEstimate"_s,
                                u"ProposalEstimate"_s, u"BillsBudget"_s}) {
        EXPECT_FALSE(config.GetStandardLibs(kind).isEmpty());
        paths += config.GetStandardLibs(kind);
    }
    // One file may serve several kinds of project; each is opened and checked once.
    paths.removeDuplicates();
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(ExtractFileName(path).contains(kSample));
        TBillsLibData library;
        library.SetFileName(path);
        library.Open();
        // Ends the test on a tree that is too small, so the first node read next is sure to exist.
        ASSERT_GT(library.Tree().Count(), 50);
        EXPECT_EQ(library.Tree().FirstNode()->StaticID(), 1);
        for (const StdBillRecord& bill : library.Table().Records()) {
            // A code that came twice would look up the other item.
            if (!bill.Code().isEmpty()) {
                EXPECT_EQ(library.LookupNameUnit(bill.Code()).name, bill.Name());
            }
        }
    }
}

} // namespace
} // namespace kovalt
