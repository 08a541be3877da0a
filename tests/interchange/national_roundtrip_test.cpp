#include "data/dataset/guards.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/digit_config.h"
#include "interchange/ebid/build_project_xml.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/tender/ztb_port.h"
#include "interchange/xml/national_port.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/loans/loan_fixture.h"
#include "model/machines/machine_data.h"
#include "model/model_fixture.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "national_fixture.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "support/agreeing_prompts.h"
#include "support/printers.h"

#include <QFile>

#include <gtest/gtest.h>

// The shipped example's sections through a national file and back into the same user folder, as a user exports the
// open section and imports the file as a new construction project: every bill keeps its total to the fen, a cell that
// was empty stays empty, and every ration consumes what it did.

namespace kovalt {
namespace {

/// "code name unit price total", in tree order, of every bill.
QStringList BillTotals(const TKvProject& project)
{
    QStringList totals;
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        const TKvBillsRecord& record = bill->Record();
        // An empty price reads as none.
        QString price = record.ValueByName(project.IsBillsProject() ? u"UnitPrice" : u"DesignPrice").GetAsString();
        if (price.isEmpty())
            price = u"0"_s;
        totals += u"%1 %2 %3 %4"_s.arg(bill->GetCode(), bill->GetName(), price, bill->GetTotalPriceValue().ToString());
    }
    return totals;
}

/// "bill ration quantity [adjustments]: code=consumption …" of every ration, in tree order: what the resource
/// totals are gathered from.
QStringList RationConsumption(const TKvProject& project)
{
    QStringList rations;
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        for (const TKvRationRecord& ration : project.RationData().ListBillRations(bill->ID())) {
            QString text = u"%1 %2 %3 [%4]:"_s.arg(bill->GetCode(), ration.Code(), FloatToStr(ration.Quantity()),
                                                   ration.AdjustState());
            for (const TKvGLJRecord& line : project.GLJData().GetLinesOfRation(ration.ID()))
                text += u" %1=%2"_s.arg(line.Code(), FloatToStr(line.Quantity()));
            rations += text;
        }
    }
    return rations;
}

/// "code name quantity total" of every bill as the bills page shows them, where an empty cell stays empty.
QStringList ShownQuantitiesAndTotals(const TKvProject& project)
{
    const QString quantity = project.IsBillsProject() ? u"Quantity"_s : u"DesignQuantity"_s;
    QStringList rows;
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        const TKvBillsRecord& record = bill->Record();
        rows += QStringList{bill->GetCode(), bill->GetName(), record.ValueByName(quantity).GetAsString(),
                            record.ValueByName(u"TotalPrice").GetAsString()}
                    .join(u' ');
    }
    return rows;
}

/// The bills whose line differs, as "before → after"; when bills came or went, those that either side lacks.
QStringList Differences(const QStringList& before, const QStringList& after)
{
    QStringList differences;
    if (before.size() != after.size()) {
        for (const QString& line : before) {
            if (before.count(line) > after.count(line))
                differences += line + u" → "_s;
        }
        for (const QString& line : after) {
            if (after.count(line) > before.count(line))
                differences += u" → "_s + line;
        }
        return differences;
    }
    for (qsizetype row = 0; row < before.size(); ++row) {
        if (before[row] != after[row])
            differences += before[row] + u" → "_s + after[row];
    }
    return differences;
}

class ExampleRoundTrip : public ModelFixture
{
protected:
    ExampleRoundTrip()
    {
        CloseWorkspace();
        QFile::remove(TKvConfigInfo::GetProjectsDatabaseFileName());
        ListExampleAtFirstStart();
        OpenWorkspace();
    }

    std::vector<QString> SectionFiles() const
    {
        const TManageProjects& catalogue = GetWorkspace().Catalogue();
        std::vector<QString> files;
        for (const TProjChapterSum& section :
             catalogue.ListSectionSums(catalogue.FindBuildProjectByName(u"示例公路"_s)->ID()))
            files.push_back(section.fileName);
        return files;
    }

    /// Reads the file's one section into a new section of a construction project of its own, and calculates it.
    TKvProject& Import(const QString& exported, const QString& title)
    {
        TQGXMLPort port;
        port.SetFileName(exported);
        port.Import();
        const std::vector<NationalSection> sections = NationalSections(port.Root());
        EXPECT_EQ(sections.size(), 1u);
        const int owner = GetWorkspace().Catalogue().FindOrCreateBuildProject(u"读回"_s + title).ID();
        TKvProject* copy = GetWorkspace().NewProject(
            {.title = title, .buildProjectId = owner, .type = ProjTypeOfCprjType(port.Root().Attribute(u"CprjType"))});
        if (!copy)
            throw Error(u"no new section"_s);
        port.ImportProject(*copy, sections.front());
        SetCurrentProject(*copy);
        Calculate();
        return *copy;
    }

    AgreeingPrompts user;
};

TEST_F(ExampleRoundTrip, AZhejiangBidOfTheExampleTellsOfTheBudgetPartsItCannotCarry)
{
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    const int example = catalogue.FindBuildProjectByName(u"示例公路"_s)->ID();
    TZTBXMLPort port;
    port.SetExportKind(ExportKind::Bid);
    port.SetBuildProjectID(example);
    for (const TProjChapterSum& section : catalogue.ListSectionSums(example))
        port.AddSection({.fileName = section.fileName, .buildProjectId = example, .title = section.name});
    port.SetRootName(u"浙江交通建设工程"_s);
    port.SetFileName(HomePath(u"out/示例投标.xml"_s));
    port.Export(false);

    // The budget section states 33,221,696: part 1 22,416,643, which its works add up to, and parts 2 to 4
    // 10,805,053 that only the summary holds. The bills section made of it prices part 1 by quantity and unit price,
    // where the site and safety fees have no quantity. That is told, and the bid total, which counts the section as
    // the file states it, agrees: no bill is reported as falling short.
    user.messages.clear();
    ASSERT_TRUE(TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(port.FileName(), u"读回"_s));
    EXPECT_EQ(user.messages,
              QStringList{u"标段“示例预算分段”是概预算分段，清单分段容不下它的全部金额："
                          "第二至四部分共 10,805,053.00 只在汇总表中，没有导入；"
                          "第一部分的清单按数量 × 单价计算（没有数量的费用为 0），由 22,416,643.00 变为 21,252,602.00；"
                          "导入后分段金额为 21,252,602.00，文件所写为 33,221,696.00，相差 11,969,094.00。"_s});

    // A work of part 1 taken out of the file is a shortfall, of part 1 and of the bid total alike.
    XmlDocument bid = XmlDocument::Load(port.FileName());
    XmlElement* budget = nullptr;
    for (XmlElement* section : bid.Root().FindChild(u"公路工程数据")->ChildrenNamed(u"公路标段工程")) {
        if (section->Attribute(u"标段名称") == u"示例预算分段")
            budget = section;
    }
    ASSERT_TRUE(budget);
    XmlElement& temporary = *budget->FindChild(u"工程量清单表")->ChildrenNamed(u"工程量清单明细").front();
    const XmlElement& road = *temporary.ChildrenNamed(u"工程量清单明细").front();
    ASSERT_EQ(road.Attribute(u"子目名称"), u"临时道路"_s);
    ASSERT_EQ(road.Attribute(u"合价"), u"84035"_s);
    temporary.RemoveChild(road);
    bid.Save(port.FileName());
    user.messages.clear();
    ASSERT_TRUE(TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(port.FileName(), u"改过"_s));
    ASSERT_EQ(user.messages.size(), 2) << user.messages.join(u'\n').toStdString();
    EXPECT_EQ(user.messages.back(), u"文件中的清单与它所写的金额不符，清单已照文件导入，请核对：\n"
                                    "标段“示例预算分段”第一部分的金额为 22,416,643.00，清单合计为 22,332,608.00，"
                                    "相差 84,035.00。\n"
                                    "投标总价为 71,313,450.00，清单合计为 71,229,415.00，相差 84,035.00。"_s);
}

TEST_F(ExampleRoundTrip, EverySectionComesBackWithItsTotalsEmptyCellsAndConsumption)
{
    const std::vector<QString> files = SectionFiles();
    ASSERT_EQ(files.size(), 3u);
    for (const QString& file : files) {
        TKvProject& source = OpenProject(file);
        const QString title = source.BaseData().GetProjectName();
        SCOPED_TRACE(title.toStdString());
        const QStringList before = BillTotals(source);
        const QStringList rationsBefore = RationConsumption(source);
        const QStringList shownBefore = ShownQuantitiesAndTotals(source);
        const QString exported = ExportNationalFile(source, HomePath(title));
        const TKvProject& copy = Import(exported, title);
        EXPECT_EQ(Differences(before, BillTotals(copy)), QStringList());
        EXPECT_EQ(Differences(rationsBefore, RationConsumption(copy)), QStringList());
        EXPECT_EQ(Differences(shownBefore, ShownQuantitiesAndTotals(copy)), QStringList());
        EXPECT_EQ(user.messages, QStringList());
    }
}

/// The ration project through a national file into a new bills section of the same user.
class SectionRoundTrip : public NationalProject
{
protected:
    enum class Library { Attached, NotAttached };

    /// The new section, calculated. Without the library attached, the rations find it among the user's libraries.
    TKvProject& ReadBack(Library library = Library::Attached)
    {
        Calculate();
        m_before = BillTotals(Project());
        TQGXMLPort port;
        port.SetFileName(Export());
        port.Import();
        const std::vector<NationalSection> sections = NationalSections(port.Root());
        if (sections.size() != 1)
            throw Error(u"the file holds %1 sections"_s.arg(sections.size()));
        TKvProject& copy = NewProject(ProjectType::Bills, u"读回"_s);
        if (library == Library::Attached) {
            const int libId = copy.RationLibs().AddLib(u"试验定额"_s);
            copy.RationLibs().OpenLib(libId);
            copy.RationLibs().SetActiveLib(libId);
        }
        port.ImportProject(copy, sections.front());
        Calculate();
        return copy;
    }

    /// What the source's bills were before it was exported, against the copy's.
    QStringList ChangedBills(const TKvProject& copy) const { return Differences(m_before, BillTotals(copy)); }

private:
    QStringList m_before;
};

TEST_F(SectionRoundTrip, MachineShiftsComeBackWhereTheLibraryIsNotAttached)
{
    ApplyRation(u"1-1-1-1"_s);
    const TKvProject& copy = ReadBack(Library::NotAttached);
    EXPECT_EQ(ChangedBills(copy), QStringList());
    const TKvProjectGLJRecord* bulldozer = copy.ProjectGLJ().FindByCode(kBulldozer);
    ASSERT_TRUE(bulldozer);
    const TKvMachinePriceRecord* shift = copy.ProjectGLJ().MachineData().FindMachine(bulldozer->ID());
    ASSERT_TRUE(shift);
    // 2 operators at 110 and 50 kg of diesel at 7 on fixed costs of 150 + 50 + 40 + 10.
    EXPECT_EQ(shift->RG(), 2_yuan);
    EXPECT_EQ(shift->CY(), 50_yuan);
    EXPECT_EQ(shift->BBFee(), 250_yuan);
    EXPECT_EQ(shift->Price(), 820_yuan);
}

TEST_F(SectionRoundTrip, FixedBillsAfterTheChaptersAndProvisionalSumsComeBack)
{
    ApplyRation(u"1-1-1-3"_s);
    Project().ProjectGLJ().SetIsEvaluate(Resource(kCement).ID(), true);
    AddBill({.code = u"101"_s,
             .name = u"普工"_s,
             .units = u"h"_s,
             .quantity = u"10"_s,
             .unitPrice = u"20"_s,
             .parentId = FixedBill::DayWorkLabour});
    AddBill({.code = u"1"_s,
             .name = u"暂列"_s,
             .units = u"总额"_s,
             .quantity = u"1"_s,
             .unitPrice = u"5000"_s,
             .parentId = FixedBill::ProvisionalSum});
    AddBill({.code = u"102-1"_s, .name = u"竣工文件"_s, .units = u"总额"_s, .amount = u"800"_s});
    TKvBillsItem& works = AddBill(
        {.code = u"706-1"_s, .name = u"专业工程"_s, .units = u"总额"_s, .quantity = u"1"_s, .unitPrice = u"3000"_s});
    {
        const RecordEdit edit(works.Record());
        works.Record().SetInterimType(static_cast<int>(InterimKind::SpecialistWorks));
        works.Record().SetIsSpecialInterim(true);
    }
    const TKvProject& copy = ReadBack();
    EXPECT_EQ(ChangedBills(copy), QStringList());
    // 1000 t of cement at 400 and the specialist works.
    EXPECT_EQ(copy.BillsTree().FindItem(FixedBill::SpecialInterim)->GetTotalPriceValue(), 403'000_yuan);
}

TEST_F(SectionRoundTrip, TheSectionsOwnDigitsRoundAsBefore)
{
    TKvDigitManager& digits = Project().Digits();
    std::array<int, kAllDigits.size()> own{};
    for (const Digit kind : kAllDigits)
        own[static_cast<std::size_t>(kind)] = digits.GetDigit(kind);
    for (const auto& [kind, count] : {std::pair{Digit::UnitPrice, 1},
                                      {Digit::TotalPrice, 0},
                                      {Digit::RationFees, 0},
                                      {Digit::BudgetPrice, 3},
                                      {Digit::GLJQuantity, 2}}) {
        own[static_cast<std::size_t>(kind)] = count;
    }
    digits.SetIsAlone(true);
    for (const Digit kind : kAllDigits)
        digits.SetDigit(kind, own[static_cast<std::size_t>(kind)]);
    ApplyRation(u"1-1-1-1"_s);
    AddBill({.code = u"304-1"_s, .name = u"水泥"_s, .units = u"t"_s, .quantity = u"12.345"_s});
    ApplyRation(u"1-1-1-3"_s);
    const TKvProject& copy = ReadBack();
    EXPECT_EQ(ChangedBills(copy), QStringList());
    for (const Digit kind : kAllDigits) {
        // The standard has no place for the bill quantities' digits.
        if (kind != Digit::BillQuantity) {
            EXPECT_EQ(copy.Digits().GetDigit(kind), own[static_cast<std::size_t>(kind)])
                << DigitKeyName(kind).toStdString();
        }
    }
}

/// A budget of 10,000,000, of which a tenth is borrowed over two years at 6 %: 15,000 of interest in the first year
/// and 6 % of 515,000 + 500,000 / 2 in the second.
class LoanRoundTrip : public LoanBudget
{
protected:
    static constexpr Currency kInterest = 60'900_yuan;
    static constexpr Currency kAddedCosts = kBase;

    void SetUp() override
    {
        LoanBudget::SetUp();
        BorrowATenthOverTwoYears(u"6"_s);
    }

    /// The loans in the mode, made into the interest bill as the dialog's OK does it.
    void LendIn(LoanMode mode)
    {
        Loan().SetCalcMode(mode);
        ASSERT_TRUE(Bill(FixedBill::LoanInterest).MakeCurrent());
        ASSERT_TRUE(Loan().Confirm());
        Calculate();
    }

    /// The current section through a national file into a new budget, which becomes the current project.
    TKvProject& ReadBack(const QString& title)
    {
        TQGXMLPort port;
        port.SetFileName(ExportNationalFile(Project(), HomePath(title)));
        port.Import();
        TKvProject& copy = NewProject(ProjectType::Budget, title);
        port.ImportProject(copy, NationalSections(port.Root()).front());
        Calculate();
        return copy;
    }
};

TEST_F(LoanRoundTrip, TheInterestComesBackToTheFenInEitherMode)
{
    TKvProject& source = Project();
    for (const LoanMode mode : {LoanMode::BaseProportion, LoanMode::FixedAmount}) {
        SCOPED_TRACE(static_cast<int>(mode));
        SetCurrentProject(source);
        LendIn(mode);
        ASSERT_EQ(GrandTotal(), kAddedCosts + kInterest);

        const TKvProject& copy = ReadBack(u"读回%1"_s.arg(static_cast<int>(mode)));
        EXPECT_EQ(Bill(FixedBill::LoanInterest).GetTotalPriceValue(), kInterest);
        EXPECT_EQ(Bill(FixedBill::AddedCosts).GetTotalPriceValue(), kAddedCosts);
        EXPECT_EQ(copy.BillsData().GetProjectTotal(), kAddedCosts + kInterest);
    }
}

TEST_F(LoanRoundTrip, TheBillsOfAFixedAmountLoanAreOneEach)
{
    const TKvProject& source = Project();
    LendIn(LoanMode::FixedAmount);
    const auto loanBills = [](const TKvProject& project) {
        std::vector<const TKvBillsItem*> bills;
        for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
            if (bill->ID() != FixedBill::LoanInterest && bill->IsUnderBill(FixedBill::LoanInterest))
                bills.push_back(bill);
        }
        return bills;
    };
    // The bank and its two years.
    ASSERT_EQ(loanBills(source).size(), 3u);

    const TKvProject& copy = ReadBack(u"读回"_s);
    for (const TKvProject* project : {&source, &copy}) {
        for (const TKvBillsItem* bill : loanBills(*project)) {
            SCOPED_TRACE(bill->GetName().toStdString());
            EXPECT_EQ(bill->Record().DesignQuantity(), 1);
        }
    }
    EXPECT_EQ(copy.BillsData().GetProjectTotal(), kAddedCosts + kInterest);
}

using IndicatorRoundTrip = BudgetProject;

TEST_F(IndicatorRoundTrip, AnIndicatorComesBackAsTypedAndNotFromTheRoundedAmount)
{
    // 73,333.33 on 7 comes to 513,333 in whole yuan, which over 7 would be 73,333.29.
    Project().Digits().SetIsAlone(true);
    Project().Digits().SetDigit(Digit::TotalPrice, 0);
    Project().Digits().SetDigit(Digit::UnitPrice, 2);
    TKvBillsItem& bill = AddBill({.code = u"301"_s, .name = u"临时道路"_s, .units = u"km"_s, .quantity = u"7"_s});
    Type(bill, u"DesignPrice", u"73333.33"_s);
    Calculate();
    ASSERT_EQ(bill.GetTotalPriceValue(), 513'333_yuan);

    TQGXMLPort port;
    port.SetFileName(ExportNationalFile(Project(), HomePath(u"读回"_s)));
    port.Import();
    TKvProject& copy = NewProject(ProjectType::Budget, u"读回"_s);
    port.ImportProject(copy, NationalSections(port.Root()).front());
    Calculate();
    const TKvBillsItem* read = nullptr;
    for (const TKvBillsItem* each : copy.BillsTree().Nodes())
        read = each->GetCode() == u"301" && each->GetName() == u"临时道路" ? each : read;
    ASSERT_TRUE(read);
    EXPECT_EQ(copy.Digits().GetTotalPriceDigit(), 0);
    EXPECT_EQ(read->Record().DesignPrice(), 73333.33);
    EXPECT_EQ(read->GetTotalPriceValue(), 513'333_yuan);
}

/// A budget or estimate whose parts an owner's table 08-1 filled: part 1 without the template's 专项费用, part 2 with a
/// 拆迁补偿费 of its own and part 3 without the template's 建设项目前期工作费. Every bill is an amount typed by hand.
class SummaryTableReadBack : public ModelFixture
{
protected:
    using Row = std::vector<SheetValue>;

    static Row Item(const QString& code, const QString& name, const SheetValue& quantity = {})
    {
        return {{}, code, {}, {}, {}, name, {}, quantity};
    }

    QString WriteTable() const
    {
        const std::vector<Row> rows = {
            {u"08-1表"_s},
            {u"标识"_s, u"项"_s, u"目"_s, u"节"_s, u"细目"_s, u"名称"_s, u"单位"_s, u"工程量"_s, u"费率号"_s,
             u"备注"_s},
            Item(u"1"_s, u"第一部分 建筑安装工程费"_s),
            Item(u"101"_s, u"临时工程"_s),
            Item(u"10101"_s, u"临时道路"_s, 3.0),
            Item(u"102"_s, u"路基工程"_s),
            Item(u"10202"_s, u"路基挖方"_s, 1200.0),
            Item(u"103"_s, u"路面工程"_s, 4.2),
            Item(u"2"_s, u"第二部分 土地使用及拆迁补偿费"_s),
            Item(u"202"_s, u"拆迁补偿费"_s, 12.0),
            Item(u"3"_s, u"第三部分 工程建设其他费用"_s),
            Item(u"302"_s, u"研究试验费"_s),
        };
        Workbook workbook;
        Worksheet& sheet = workbook.AddSheet(u"08-1表"_s);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column)
                sheet.SetCell(row, column, rows[row][column]);
        }
        const QString path = HomePath(u"08-1.xlsx"_s);
        SaveWorkbook(workbook, path, WorkbookKind::Xlsx);
        return path;
    }

    TKvBillsItem& BillCoded(const QString& code) const
    {
        for (TKvBillsItem* bill : Project().BillsTree().Nodes()) {
            if (bill->GetCode() == code)
                return *bill;
        }
        throw Error(u"no bill "_s + code);
    }

    /// The section as the owner's table leaves it, priced.
    void BuildFromTheTable(ProjectType type)
    {
        NewProject(type, u"八一"_s);
        ASSERT_TRUE(ImportExcelFile(Project(), WriteTable(), ExcelLayout::Budget08_1));
        for (const auto& [code, amount] : {std::pair{u"10101"_s, u"1200000"_s},
                                           {u"10202"_s, u"2400000"_s},
                                           {u"103"_s, u"80413"_s},
                                           {u"202"_s, u"420000"_s},
                                           {u"302"_s, u"35000.25"_s}})
            Type(BillCoded(code), u"TotalPrice", amount);
        Calculate();
    }

    TKvProject& ReadBack(ProjectType type)
    {
        TQGXMLPort port;
        port.SetFileName(ExportNationalFile(Project(), HomePath(u"八一"_s)));
        port.Import();
        TKvProject& copy = NewProject(type, u"读回"_s);
        port.ImportProject(copy, NationalSections(port.Root()).front());
        Calculate();
        return copy;
    }

    AgreeingPrompts user;
};

TEST_F(SummaryTableReadBack, HoldsTheFilesBillsAndNoneOfTheTemplatesThatTheTableReplaced)
{
    for (const ProjectType type : {ProjectType::Budget, ProjectType::BudgetEstimate}) {
        SCOPED_TRACE(static_cast<int>(type));
        BuildFromTheTable(type);
        const QStringList before = BillTotals(Project());
        // 1,200,000 + 2,400,000 + 80,413 in part 1, 420,000 in part 2 and 35,000.25 in part 3.
        ASSERT_EQ(Bill(FixedBill::BuildingWorks).GetTotalPriceValue(), 3'680'413_yuan);
        std::map<int, Currency> parts;
        for (const int id : {FixedBill::BuildingWorks, FixedBill::Land, FixedBill::OtherCosts, FixedBill::Reserve,
                             FixedBill::FourParts, FixedBill::BudgetGrandTotal})
            parts[id] = Bill(id).GetTotalPriceValue();

        const TKvProject& copy = ReadBack(type);
        EXPECT_EQ(Differences(before, BillTotals(copy)), QStringList());
        for (const auto& [id, total] : parts)
            EXPECT_EQ(Bill(id).GetTotalPriceValue(), total) << id;
    }
}

/// The library's 1-1-1-3 has a coefficient whose name reads like a replacement.
class NamedCoefficientRoundTrip : public SectionRoundTrip
{
protected:
    std::map<QString, QString> LibraryTables() const override
    {
        auto tables = SectionRoundTrip::LibraryTables();
        tables[u"Coelist.csv"_s] =
            u"ID,Name,Content,Type,G,L,J,MutexCoeID\n90,用袋装替换散装,用袋装替换散装,*,0,1.5,0,0\n"_s;
        tables[u"Ration_Coe.csv"_s] = u"SectionID,RationID,CoeID,Order\n1,3,90,1\n"_s;
        return tables;
    }
};

TEST_F(NamedCoefficientRoundTrip, ComesBackTicked)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-1-3"_s);
    TKvRAdjustData& adjust = Project().RationData().AdjustData();
    adjust.SetAdjustMode(AdjustPage::Coefficients);
    TlmDataRecord* coefficient = adjust.lmvXSAdjust().FindRecord(u"CoeID", 90);
    ASSERT_TRUE(coefficient);
    Type(adjust.lmvXSAdjust(), *coefficient, u"Selected", u"True"_s);
    ASSERT_EQ(ration.AdjustState(), u"用袋装替换散装"_s);

    const TKvProject& copy = ReadBack();
    EXPECT_EQ(ChangedBills(copy), QStringList());
    const TKvBillsItem* bill = nullptr;
    for (const TKvBillsItem* node : copy.BillsTree().Nodes())
        bill = node->GetCode() == u"203-1" ? node : bill;
    ASSERT_TRUE(bill);
    const auto rows = copy.RationData().ListBillRations(bill->ID());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.begin()->AdjustState(), u"用袋装替换散装"_s);
}

} // namespace
} // namespace kovalt
