#include "interchange/tender/check_code.h"
#include "interchange/tender/tender_rules.h"
#include "interchange/tender/ztb_port.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/ration_fixture.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"
#include "model/resources/project_glj_record.h"
#include "platform/machine_identity.h"
#include "platform/xml.h"
#include "projects/catalogue/manage_projects.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovalt {
namespace {

class TenderFile : public RationProject
{
protected:
    TKvProject& NewSection(const QString& title, const QString& file)
    {
        TKvProject* section =
            GetWorkspace().NewProject({.title = title, .buildProjectId = BuildProjectID(), .fileName = HomePath(file)});
        if (!section)
            throw Error(u"no section"_s);
        m_sections.push_back(
            {.fileName = section->BaseData().FileName(), .buildProjectId = BuildProjectID(), .title = title});
        return *section;
    }

    void SetProperty(const QString& key, const QString& value)
    {
        GetWorkspace().Catalogue().SetBuildProjectProperty(BuildProjectID(), key, value);
    }

    XmlDocument Export(ExportKind kind)
    {
        m_port = std::make_unique<TZTBXMLPort>();
        TZTBXMLPort& port = *m_port;
        port.SetExportKind(kind);
        port.SetBuildProjectID(BuildProjectID());
        for (const PortSection& section : m_sections)
            port.AddSection(section);
        port.SetRootName(u"公路工程"_s);
        port.SetFileName(HomePath(u"out/tender.xml"_s));
        port.Export(false);
        return XmlDocument::Load(HomePath(u"out/tender.xml"_s));
    }

    static const XmlElement& Find(const XmlDocument& document, QStringView name)
    {
        const XmlElement* element = document.Root().FindDescendant(name);
        if (!element)
            throw Error(name.toString() + u" is missing"_s);
        return *element;
    }

    std::vector<PortSection> m_sections;
    /// The port of the last export, with what is left of its tree.
    std::unique_ptr<TZTBXMLPort> m_port;
};

TEST_F(TenderFile, TheCheckCodeCoversTheTenderInformationAndTheSectionSummary)
{
    SetProperty(u"ZhaoBiaoRen"_s, u"甲局"_s);
    SetProperty(u"EditDate"_s, u"2026-01-05"_s);
    SetProperty(u"ZhaoBiaoAgent"_s, u"乙代理"_s);
    SetProperty(u"ZhaoBiaoCalendarDay"_s, u"300"_s);
    TKvProject& section = NewSection(u"一标"_s, u"{ABC}.zvp"_s);
    const XmlDocument tender = Export(ExportKind::Tender);

    const XmlElement& info = Find(tender, u"工程信息");
    EXPECT_EQ(info.Attribute(u"文件类型"), u"1"_s);
    EXPECT_EQ(CheckCodeText(Find(tender, u"招标信息"), Find(tender, u"公路工程汇总标题")),
              u"甲局2026-01-05乙代理3001一标0ABC"_s);
    EXPECT_EQ(info.Attribute(u"数据校验码"), u"b7a3411e3c6075983e80219fcf55032b"_s);
    EXPECT_EQ(Find(tender, u"公路标段工程").Attribute(u"金额"), u"0"_s);

    // The bills are not covered.
    SetCurrentProject(section);
    AddBill({.code = u"101-1"_s, .name = u"保险费"_s, .units = u"总额"_s, .quantity = u"1"_s});
    const XmlDocument changed = Export(ExportKind::Tender);
    EXPECT_EQ(Find(changed, u"工程信息").Attribute(u"数据校验码"), u"b7a3411e3c6075983e80219fcf55032b"_s);
}

TEST_F(TenderFile, ABidStatesItsTotalAndTheMachineItWasMadeOn)
{
    const MachineIdentityOverride machine([] {
        return MachineIdentity{.processorId = u"CPU"_s, .diskSerial = u"DISK"_s, .macAddress = u"mac not found"_s};
    });
    m_sections.push_back(
        {.fileName = Project().BaseData().FileName(), .buildProjectId = BuildProjectID(), .title = u"A标"_s});
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    Save();
    NewSection(u"二标"_s, u"{B2}.zvp"_s);
    const XmlDocument bid = Export(ExportKind::Bid);

    const XmlElement& info = Find(bid, u"投标信息");
    EXPECT_EQ(info.Attribute(u"投标总价"), GrandTotal().ToString());
    EXPECT_EQ(info.Attribute(u"计算机硬件信息"), u"CPUDISKmac not found"_s);
    const XmlElement& title = Find(bid, u"公路工程汇总标题");
    ASSERT_EQ(title.ChildCount(), 2);
    EXPECT_EQ(title.Child(0).Attribute(u"金额"), GrandTotal().ToString());
    EXPECT_EQ(Find(bid, u"工程信息").Attribute(u"数据校验码"), ComputeCheckCode(info, title));

    // A bid lists the main materials of a priced leaf before its rations.
    const XmlElement* leaf = nullptr;
    for (const XmlElement* row = &Find(bid, u"工程量清单明细"); row; row = row->FindDescendant(u"工程量清单明细")) {
        if (row->Attribute(u"子目名称") == Earthwork().GetName()) {
            leaf = row;
            break;
        }
    }
    ASSERT_TRUE(leaf);
    ASSERT_GE(leaf->ChildCount(), 2);
    EXPECT_EQ(leaf->Child(0).Name(), u"清单主材表"_s);
    EXPECT_EQ(leaf->Child(1).Name(), u"定额信息表"_s);
    EXPECT_EQ(leaf->Child(1).Attribute(u"定额编号"), u"1-1-1-1"_s);
    // Each bill under a chapter went into the text once it was written, and no longer takes room as a tree.
    EXPECT_FALSE(m_port->Root().FindDescendant(u"定额信息表"));
}

TEST_F(TenderFile, AControlPriceCarriesPricesButNoRations)
{
    m_sections.push_back(
        {.fileName = Project().BaseData().FileName(), .buildProjectId = BuildProjectID(), .title = u"A标"_s});
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    Save();
    const XmlDocument control = Export(ExportKind::ControlPrice);
    EXPECT_EQ(Find(control, u"工程信息").Attribute(u"文件类型"), u"2"_s);
    EXPECT_TRUE(Find(control, u"招标控制价").Attributes().empty());
    EXPECT_FALSE(control.Root().FindDescendant(u"定额信息表"));
    EXPECT_FALSE(control.Root().FindDescendant(u"清单主材表"));
    EXPECT_EQ(Find(control, u"公路工程汇总明细").Attribute(u"金额"), GrandTotal().ToString());
}

TEST_F(TenderFile, ATenderHandsOverNoFigureOfTheOwnersButTheProvisionalPrices)
{
    m_sections.push_back(
        {.fileName = Project().BaseData().FileName(), .buildProjectId = BuildProjectID(), .title = u"A标"_s});
    ApplyRation(u"1-1-1-1"_s);
    // Cement at its evaluated price, straight under the bill, as the resource picker adds it: the tender lists it.
    TKvProjectGLJRecord& cement = Resource(kCement);
    {
        const RecordEdit edit(cement);
        cement.SetIsEvaluate(true);
    }
    Rations().lmvRations().AppendRecord([&](TKvRationRecord& row) {
        const TKvRationData::RuleSuspension notTyped(Rations());
        row.SetType(RowType::Item);
        row.SetCountPriceType(2);
        row.SetGetFeeKind(1);
        row.SetGLJID(cement.ID());
        row.SetCode(cement.Code());
        row.SetName(cement.Name());
        row.SetUnit(cement.Unit());
        row.SetQuantity(5);
        row.SetUnitDirectFee(cement.BudgetPrice());
        row.SetRationUnitDirectFee(cement.BasePrice());
    });
    TKvBillsItem& works = AddBill(
        {.code = u"103-1"_s, .name = u"专业工程"_s, .units = u"总额"_s, .quantity = u"1"_s, .unitPrice = u"3000"_s});
    Type(works, u"IsSpecialInterim", u"True"_s);
    TKvBillsItem& chapter = *Earthwork().Parent();
    Type(chapter, u"MemoStr", u"业主说明"_s);
    Type(Bill(FixedBill::ProvisionalSum), u"TotalPrice", u"={各章清单合计}*0.05"_s);
    Calculate();
    ASSERT_FALSE(Bill(FixedBill::ProvisionalSum).Record().MemoStr().isEmpty());
    Save();
    const XmlDocument tender = Export(ExportKind::Tender);

    static constexpr QStringView kMoney[] = {u"单价",    u"合价",       u"人工费", u"主材费", u"机械使用费", u"措施费1",
                                             u"措施费2", u"企业管理费", u"规费",   u"利润",   u"税金"};
    const auto figures = [](const XmlElement& row) {
        QStringList found;
        for (const QStringView name : kMoney) {
            if (row.HasAttribute(name) && row.Attribute(name) != u"0")
                found << name.toString() + u"="_s + row.Attribute(name);
        }
        return found.join(u' ');
    };
    int bills = 0;
    int rations = 0;
    std::vector<const XmlElement*> pending{&Find(tender, u"工程量清单表")};
    while (!pending.empty()) {
        const XmlElement& element = *pending.back();
        pending.pop_back();
        for (const XmlElement& child : element.Children())
            pending.push_back(&child);
        if (element.Name() != u"工程量清单明细" && element.Name() != u"定额信息表")
            continue;
        ++(element.Name() == u"定额信息表" ? rations : bills);
        const bool provisional = element.Attribute(u"子目名称") == u"专业工程";
        EXPECT_EQ(figures(element), provisional ? u"单价=3000 合价=3000"_s : QString())
            << element.Attribute(u"子目名称").toStdString();
    }
    EXPECT_GE(bills, 3);
    EXPECT_EQ(rations, 1);

    // The provisional sum is handed over, but not the owner's total that its remark works it out from.
    const XmlElement& summary = Find(tender, u"造价汇总表");
    QStringList remarks;
    for (const XmlElement& row : summary.Children()) {
        if (!row.Attribute(u"备注").isEmpty())
            remarks << row.Attribute(u"名称") + u':' + row.Attribute(u"备注");
    }
    EXPECT_EQ(remarks, QStringList{chapter.GetName() + u":业主说明"_s});
}

TEST(TenderRules, DataTypesOfBillsAndRations)
{
    struct Case
    {
        TenderBillFacts bill;
        int dataType;
    };
    const Case cases[] = {
        {{.code = u"102-3"_s, .specialInterim = true}, 21},
        {{.code = u"102-3"_s}, 22},
        {{.code = u"101-1-1"_s}, 23},
        {{.code = u"101-1-2"_s}, 24},
        {{.name = u"人身意外伤害险"_s}, 25},
        {{.name = u"工伤保险费"_s}, 26},
        {{.name = u"其它保险"_s}, 27},
        {{.code = u"203-1"_s}, 20},
        {{.code = u"203"_s, .leaf = false}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TenderBillDataType(c.bill), c.dataType) << c.bill.code.toStdString();
    EXPECT_EQ(RationDataType(2, 1), 1);
    EXPECT_EQ(RationDataType(2, 0), 4);
    EXPECT_EQ(RationDataType(3, 0), 2);
    EXPECT_EQ(RationDataType(1, 0), 3);
}

TEST(TenderRules, ARepeatedChapterGoesBeyondTheHighest)
{
    const ChapterTable::Chapter chapters[] = {
        {11, u"第100章 总则"_s}, {12, u"第200章 路基"_s}, {13, u"第700章 绿化"_s}, {14, u"第200章 路基(二)"_s}};
    const ChapterTable table(chapters);
    EXPECT_EQ(table.MapID(12), 200);
    EXPECT_EQ(table.MapID(14), 800);
    EXPECT_EQ(table.MapID(99), 0);

    const ChapterTable::Chapter nameless[] = {{11, u"总则"_s}};
    try {
        const ChapterTable refused(nameless);
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.Message().contains(u"总则"));
    }
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

constexpr char kSection[] = R"(<?xml version="1.0" encoding="utf-8"?>
<公路标段工程 序号="1" 标段名称="一标">
  <工程量清单表>
    <工程量清单明细 GUID="g1" 清单章节="100" 子目号="" 子目名称="第100章 总则" 单位="" 数量="0" 单价="0" 合价="0" 数据类型="1">
      <工程量清单明细 GUID="g2" 清单章节="100" 子目号="101-1" 子目名称="保险费" 单位="总额" 数量="1" 单价="0" 合价="0" 数据类型="20"/>
      <工程量清单明细 GUID="g3" 清单章节="100" 子目号="102-3" 子目名称="安全生产费" 单位="总额" 数量="1" 单价="5000" 合价="5000" 数据类型="21"/>
    </工程量清单明细>
  </工程量清单表>
  <计日工信息表>
    <计日工信息标题 序号="4" 名称="计日工合计" 数据类型="0" 合价="0"/>
    <计日工信息标题 序号="5" 名称="劳务" 数据类型="1" 合价="0">
      <计日工信息明细 编号="101" 名称="普工" 数据类型="4" 单位="工日" 暂定数量="20" 单价="0" 合价="0"/>
    </计日工信息标题>%1
  </计日工信息表>
  <造价汇总表>
    <造价汇总明细 序号="1" 章次="100" 名称="第100章 总则" 金额="0" 类别="100" 备注=""/>
    <造价汇总明细 序号="2" 章次="" 名称="清单合计" 金额="0" 类别="1" 备注=""/>
  </造价汇总表>
</公路标段工程>)";

class TenderImport : public TenderFile
{
protected:
    void Import(const QString& extraDayWork = {})
    {
        const XmlDocument document = XmlDocument::ParseText(QString::fromUtf8(kSection).arg(extraDayWork));
        TZTBXMLPort port;
        port.ImportSection(Project(), document.Root());
    }

    const TKvBillsItem* FindByCode(const QString& code) const
    {
        for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
            if (bill->GetCode() == code)
                return bill;
        }
        return nullptr;
    }
};

TEST_F(TenderImport, TheOwnersListComesInLocked)
{
    Import();
    const TKvBillsItem* chapters = Project().BillsTree().FindItem(FixedBill::Chapters);
    ASSERT_TRUE(chapters);
    ASSERT_EQ(chapters->ChildCount(), 1);
    const TKvBillsItem& chapter = *chapters->FirstChild();
    EXPECT_EQ(chapter.GetName(), u"第100章 总则"_s);
    EXPECT_EQ(chapter.Record().Category(), 100);
    EXPECT_TRUE(chapter.Record().Locked());
    EXPECT_TRUE(chapters->Record().Locked());

    const TKvBillsItem* insurance = FindByCode(u"101-1"_s);
    ASSERT_TRUE(insurance);
    EXPECT_EQ(insurance->Record().Units(), u"总额"_s);
    EXPECT_EQ(insurance->Record().Quantity(), 1);
    EXPECT_EQ(insurance->Record().GUIDstr(), u"g2"_s);

    const TKvBillsItem* safety = FindByCode(u"102-3"_s);
    ASSERT_TRUE(safety);
    EXPECT_TRUE(safety->Record().IsSpecialInterim());
    EXPECT_EQ(safety->Record().InterimType(), static_cast<int>(InterimKind::SpecialistWorks));

    const TKvBillsItem* labour = Project().BillsTree().FindItem(FixedBill::DayWorkLabour);
    ASSERT_TRUE(labour);
    EXPECT_EQ(labour->Parent()->ID(), FixedBill::DayWork);
    ASSERT_EQ(labour->ChildCount(), 1);
    EXPECT_EQ(labour->FirstChild()->GetName(), u"普工"_s);
    EXPECT_EQ(labour->FirstChild()->Record().Quantity(), 20);
}

TEST_F(TenderImport, AllThreeDayWorkGroupsComeInOnce)
{
    Import(uR"(
    <计日工信息标题 序号="6" 名称="材料" 数据类型="2" 合价="0">
      <计日工信息明细 编号="201" 名称="水泥" 数据类型="5" 单位="t" 暂定数量="5" 单价="0" 合价="0"/>
    </计日工信息标题>
    <计日工信息标题 序号="7" 名称="机械" 数据类型="3" 合价="0"/>)"_s);
    const TKvBillsItem* dayWork = Project().BillsTree().FindItem(FixedBill::DayWork);
    ASSERT_TRUE(dayWork);
    std::vector<int> groups;
    for (const TKvBillsItem* group : dayWork->Children())
        groups.push_back(group->ID());
    EXPECT_EQ(groups, (std::vector{FixedBill::DayWorkLabour, FixedBill::DayWorkMaterial, FixedBill::DayWorkMachine}));
    // As stored, too: the last group ends the list.
    const auto next = [this](int id) { return Project().BillsModule().FindRecordByID(id)->NextSiblingID(); };
    EXPECT_EQ(next(FixedBill::DayWorkLabour), FixedBill::DayWorkMaterial);
    EXPECT_EQ(next(FixedBill::DayWorkMaterial), FixedBill::DayWorkMachine);
    EXPECT_EQ(next(FixedBill::DayWorkMachine), kNoNode);
    EXPECT_EQ(Project().BillsTree().FindItem(FixedBill::DayWorkMaterial)->FirstChild()->GetName(), u"水泥"_s);
}

TEST_F(TenderImport, AGroupThatComesTwiceLeavesTheSectionAsItWas)
{
    const int before = static_cast<int>(std::ranges::distance(Project().BillsTree().Nodes()));
    try {
        Import(u"<计日工信息标题 序号=\"9\" 名称=\"劳务二\" 数据类型=\"1\" 合价=\"0\"/>"_s);
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.Message().contains(u"劳务二"));
    }
    EXPECT_EQ(std::ranges::distance(Project().BillsTree().Nodes()), before);
    EXPECT_TRUE(Project().BillsTree().FindItem(Earthwork().ID()));
}

TEST_F(TenderImport, ANumberThatIsNoNumberNamesItsBill)
{
    const XmlDocument document = XmlDocument::ParseText(
        uR"(<公路标段工程><工程量清单表><工程量清单明细 子目号="203-1" 子目名称="挖土方" 数量="abc"/></工程量清单表></公路标段工程>)"_s);
    TZTBXMLPort port;
    try {
        port.ImportSection(Project(), document.Root());
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.Message().contains(u"挖土方")) << error.Message().toStdString();
    }
}

// A tender's bill 203-1 with one item row, whose quantity and price are given in the place of the marks.
constexpr char16_t kRationRows[] = uR"(<公路标段工程><工程量清单表>
  <工程量清单明细 子目号="203-1" 子目名称="挖土方" 单位="m3" 数量="100" 单价="0" 合价="0" 数据类型="1">
    <定额信息表 定额编号="2001001" 定额名称="32.5级水泥" 单位="t" 数量="%1" 单价="%2" 数据类型="1"/>
  </工程量清单明细>
</工程量清单表></公路标段工程>)";

TEST_F(TenderImport, RationRowsComeInWithTheirQuantities)
{
    const XmlDocument document = XmlDocument::ParseText(QString::fromUtf16(kRationRows).arg(u"2.5", u"320"));
    TZTBXMLPort port;
    port.ImportSection(Project(), document.Root());
    const TKvBillsItem* bill = FindByCode(u"203-1"_s);
    ASSERT_TRUE(bill);
    std::vector<double> quantities;
    for (const TKvRationRecord& row : Project().RationData().lmsRations().Records()) {
        if (row.BillsItemID() == bill->ID())
            quantities.push_back(row.Quantity());
    }
    EXPECT_EQ(quantities, std::vector{2.5});
}

TEST_F(TenderImport, ARationFigureInWordsNamesTheRowAndLeavesTheSectionAsItWas)
{
    const struct
    {
        const char16_t* quantity;
        const char16_t* price;
        QStringView named;
    } cases[] = {
        {u"二点五", u"320", u"“数量”不是数字：二点五"},
        {u"2.5", u"三百二十元", u"“单价”不是数字：三百二十元"},
    };
    const int before = static_cast<int>(std::ranges::distance(Project().BillsTree().Nodes()));
    for (const auto& figures : cases) {
        const XmlDocument document =
            XmlDocument::ParseText(QString::fromUtf16(kRationRows).arg(figures.quantity, figures.price));
        TZTBXMLPort port;
        try {
            port.ImportSection(Project(), document.Root());
            ADD_FAILURE() << "imported " << figures.named.toString().toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.Message().contains(u"清单“203-1 挖土方”中“2001001 32.5级水泥”"))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(figures.named)) << error.Message().toStdString();
        }
        EXPECT_EQ(std::ranges::distance(Project().BillsTree().Nodes()), before);
        EXPECT_TRUE(Project().BillsTree().FindItem(Earthwork().ID()));
    }
}

} // namespace
} // namespace kovalt
