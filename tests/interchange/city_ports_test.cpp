/*
 * Checks the exchange formats of several cities in both directions. Exports of the open section
 * are read back from the written archive, mostly by comparing attributes of main.xml with the
 * model; imports take hand-written XML into the open section and inspect the resulting bill tree.
 * Many tests set tender against bid, since a tender must show quantities without prices while a
 * bid carries both. The fixture sets prices and fees directly on the records, each change inside a
 * RecordEdit, so that the expected figures can be worked out by hand.
 */
#include "foundation/settings/config_info.h"
#include "interchange/cities/exchange_exports.h"
#include "interchange/cities/kunming_port.h"
#include "interchange/cities/wuhu_port.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/fixed_bill.h"
#include "model/ration_fixture.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/machine_identity.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class CityFile : public RationProject
{
protected:
    // Works for any port with these setters. The document is parsed from the archive on disk and
    // not taken from the port's tree, so the tests judge the file a recipient would open.
    template <typename Port>
    XmlDocument Export(ExportKind kind, const QString& name)
    {
        Port port;
        port.SetExportKind(kind);
        port.SetProject(Project());
        port.SetFileName(HomePath(name));
        port.Export(true);
        return XmlDocument::Parse(ZipReader::Open(HomePath(name)).Read(u"main.xml"));
    }

    /// The earthwork at quantity 3, its ration at tender labour 10 and a second row at 0.01.
    void PriceTheEarthwork(double quantity)
    {
        // Both rations are applied before the calculation and the fees are typed in after it, so
        // the export meets these figures and not calculated ones. The quantity is the caller's.
        TKvRationRecord& ration = ApplyRation(u"1-1-1-1"_s);
        TKvRationRecord& second = ApplyRation(u"1-1-1-2"_s);
        Calculate();
        {
            // The block ends this edit before the next record is opened for change.
            const RecordEdit edit(ration);
            ration.SetLabourFee(Side::Tender, Currency::FromInteger(10));
        }
        {
            const RecordEdit edit(second);
            // The raw value counts ten-thousandths, so 100 is 0.01.
            second.SetLabourFee(Side::Tender, Currency::FromRaw(100));
        }
        TKvBillsRecord& bill = Earthwork().Record();
        const RecordEdit edit(bill);
        bill.SetQuantity(quantity);
    }

    /// Every QdMx of the document, at any depth.
    static std::vector<const XmlElement*> BillRows(const XmlElement& parent)
    {
        // The parent itself is not tested. Rows inside rows are found as well, because every child
        // is searched further. Deeper rows come in no document order, so callers look a row up by
        // name.
        std::vector<const XmlElement*> rows;
        std::vector<const XmlElement*> pending{&parent};
        while (!pending.empty()) {
            const XmlElement* element = pending.back();
            pending.pop_back();
            for (const XmlElement& child : element->Children()) {
                if (child.Name() == u"QdMx")
                    rows.push_back(&child);
                pending.push_back(&child);
            }
        }
        return rows;
    }

    // Looks only at the items directly under the titles of the first BQTable. The result is null
    // if there is no table or no item of that name, and it points into the document, which must
    // outlive it.
    static const XmlElement* FindItem(const XmlElement& root, const QString& name)
    {
        const XmlElement* list = root.FindDescendant(u"BQTable");
        if (!list)
            return nullptr;
        for (const XmlElement& title : list->Children()) {
            for (const XmlElement* item : title.ChildrenNamed(u"BQItem")) {
                if (item->Attribute(u"Name") == name)
                    return item;
            }
        }
        return nullptr;
    }
};

TEST_F(CityFile, KunmingGivesTheTenderFeesPerUnitOfTheBillInABidOnly)
{
    // The export depends on a linked fee rate file; without one it stops with a warning, as a
    // later test shows.
    ASSERT_TRUE(Project().FeeRateLib().IsLinked());
    ASSERT_TRUE(Project().UnitPriceLib().HasOpenFile());
    PriceTheEarthwork(3);
    {
        TKvBillsRecord& bill = Earthwork().Record();
        const RecordEdit edit(bill);
        // Price and total are set by hand to agree with the quantity: 80 × 3 = 240.
        bill.SetUnitPrice(Side::Tender, Currency::FromInteger(80));
        bill.SetTotalPrice(Side::Tender, Currency::FromInteger(240));
    }
    const XmlDocument bid = Export<TkmXMLPort>(ExportKind::Bid, u"a.YGLT"_s);
    const XmlElement* item = FindItem(bid.Root(), Earthwork().GetName());
    ASSERT_TRUE(item);
    // The fees are added up before the division: (10 + 0.01) / 3 = 3.3367, written as 3.34. The
    // first row alone would give 3.33, so the small second row proves that both are counted.
    EXPECT_EQ(item->Attribute(u"LaborRate"), u"3.34"_s);
    EXPECT_EQ(item->Attribute(u"Total"), u"240"_s);

    // The tender hands the bidders the bills without the owner's prices or fees in them.
    const XmlDocument tender = Export<TkmXMLPort>(ExportKind::Tender, u"a.YGLZ"_s);
    EXPECT_EQ(tender.Root().Name(), u"ConstructProject"_s);
    EXPECT_EQ(tender.Root().Attribute(u"FileType"), u"0"_s);
    item = FindItem(tender.Root(), Earthwork().GetName());
    ASSERT_TRUE(item);
    // The quantity stays, because the bidders need it to price the bill.
    EXPECT_EQ(item->Attribute(u"Quantity"), u"3"_s);
    for (const QStringView figure : {u"Rate", u"Total", u"LaborRate", u"MachineRate", u"OverheadRate", u"TaxRate"})
        EXPECT_EQ(item->Attribute(figure).toDouble(), 0) << figure.toString().toStdString();
    EXPECT_EQ(tender.Root().FindDescendant(u"UnitProject")->Attribute(u"Total"), u"0"_s);
    // The summary, the rations and the resources would give the owner's figures away even with the
    // rates at zero, so these elements must be absent altogether.
    EXPECT_FALSE(tender.Root().FindDescendant(u"Summary"));
    EXPECT_FALSE(tender.Root().FindDescendant(u"Norms"));
    EXPECT_FALSE(tender.Root().FindDescendant(u"Resource"));

    // With quantity 0 a fee per unit has no divisor. The export must write 0.00 and still deliver
    // the summary and the rations.
    PriceTheEarthwork(0);
    const XmlDocument zero = Export<TkmXMLPort>(ExportKind::Bid, u"a.YGLT"_s);
    item = FindItem(zero.Root(), Earthwork().GetName());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Attribute(u"LaborRate"), u"0.00"_s);
    EXPECT_TRUE(zero.Root().FindDescendant(u"Summary"));
    EXPECT_TRUE(zero.Root().FindDescendant(u"NormsItem"));
}

TEST_F(CityFile, KunmingWritesEachBillAsItGoesAndTheFileHoldsThemAll)
{
    PriceTheEarthwork(3);
    // The port is set up here and not through Export, because its own tree is examined once the
    // file is written.
    TkmXMLPort port;
    port.SetExportKind(ExportKind::Bid);
    port.SetProject(Project());
    port.SetFileName(HomePath(u"a.YGLT"_s));
    port.Export(true);
    const XmlDocument bid = XmlDocument::Parse(ZipReader::Open(HomePath(u"a.YGLT"_s)).Read(u"main.xml"));
    const XmlElement* item = FindItem(bid.Root(), Earthwork().GetName());
    ASSERT_TRUE(item);
    // One entry for each of the two rations applied to the earthwork.
    EXPECT_EQ(item->FindChild(u"Norms")->ChildCount(), 2);
    // The bill list went into the text row by row, and no longer takes room as a tree.
    EXPECT_FALSE(port.Root().FindDescendant(u"BQItem"));
    EXPECT_TRUE(port.Root().FindDescendant(u"BQTable"));
}

TEST_F(CityFile, KunmingWithoutFeeRatesWritesNothing)
{
    // Closes the file only if one is linked, so the test starts from the same state either way.
    if (Project().FeeRateLib().IsLinked())
        Project().FeeRateLib().CloseFeeRateFile();
    // One warning: the bid file is not tried after the tender file failed.
    ExpectWarning(u"操作失败：请先选择费率文件然后再导出！"_s);
    // The .YGLZ file is tried first, and its failure ends the whole export by Abort. Hence a
    // single warning, and neither file may exist afterwards.
    EXPECT_THROW(ExportKunmingFiles(Project(), HomePath(u"a"_s)), Abort);
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"a.YGLZ"_s)));
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"a.YGLT"_s)));
}

TEST_F(CityFile, KunmingImportTakesTheTotalOfABillWithARate)
{
    const QString file = WriteHomeFile(u"in.YGLZ"_s, R"xml(<?xml version="1.0" encoding="utf-8"?>
<ConstructProject Code="0" Name="示范路" FileType="0">
  <SingleProject ProjectID="0"><UnitProject ProjectID="1">
    <BQTable>
      <BQTitle Name="清单 第200章 路基" Remark="">
        <BQItem Code="203" Name="挖方" Unit="m3" Quantity="0" Rate="0" Total="0"/>
        <BQItem Code="203-1" Name="挖土方" Unit="m3" Quantity="10" Rate="12.5" Total="125"/>
        <BQItem Code="203-2" Name="挖石方" Unit="m3" Quantity="10" Rate="0" Total="99"/>
        <BQItem Code="204" Name="填方" Unit="m3" Quantity="5" Rate="12" Total="60"/>
      </BQTitle>
    </BQTable>
    <ProjProvisionalPriceTable><ProjProvisionalPriceItem Name="填方"/></ProjProvisionalPriceTable>
  </UnitProject></SingleProject>
  <ProjectAddInfo><Item Name="招标人(建设单位)" Value="甲局"/></ProjectAddInfo>
</ConstructProject>)xml");
    TkmXMLPort port;
    port.SetProject(Project());
    port.SetFileName(file);
    // The items arrive as a flat list under their title, and the import builds the levels from the
    // codes: 203-1 and 203-2 go below 203, while 204 stands beside it.
    port.ImportIntoSection();

    const TKvBillsItem* chapters = Project().BillsTree().FindItem(FixedBill::Chapters);
    ASSERT_TRUE(chapters);
    ASSERT_EQ(chapters->ChildCount(), 1);
    const TKvBillsItem& title = *chapters->FirstChild();
    ASSERT_EQ(title.ChildCount(), 2);
    const TKvBillsItem& cut = *title.FirstChild();
    EXPECT_EQ(cut.GetCode(), u"203"_s);
    ASSERT_EQ(cut.ChildCount(), 2);
    const TKvBillsItem& earth = *cut.FirstChild();
    EXPECT_EQ(earth.GetName(), u"挖土方"_s);
    // The stated total agrees with the rate: 10 × 12.5 = 125.
    EXPECT_EQ(earth.Record().TotalPrice(), Currency::FromInteger(125));
    // 203-2 states a total of 99 but a rate of 0. Without a rate the total is not taken, so the
    // bill stays at zero.
    EXPECT_EQ(cut.GetChild(1)->Record().TotalPrice(), Currency{});
    const TKvBillsItem& fill = *title.GetChild(1);
    // 填方 is listed by name in ProjProvisionalPriceTable, which is what marks the bill as a sum for
    // specialist works.
    EXPECT_TRUE(fill.Record().IsSpecialInterim());
    EXPECT_EQ(fill.Record().InterimType(), static_cast<int>(InterimKind::SpecialistWorks));
    // The entry in ProjectAddInfo is matched by its name and ends up in the section's property.
    EXPECT_EQ(Project().Property().GetZhaoBiaoRen(), u"甲局"_s);
}

TEST_F(CityFile, KunmingImportNamesTheSummaryTotalsThatTheSectionLacks)
{
    const QString file = WriteHomeFile(u"in.YGLT"_s, R"xml(<?xml version="1.0" encoding="utf-8"?>
<ConstructProject Code="0" Name="示范路" FileType="1">
  <SingleProject ProjectID="0"><UnitProject ProjectID="1">
    <Summary>
      <SummaryItem CostID="1" Name="工程量清单人工费" Total="20" Remark="VZ_RGF"/>
      <SummaryItem CostID="8" Name="工程量清单合计" Total="60" Remark="VZ_HJ"/>
      <SummaryItem CostID="12" Name="不可预见费合价" Total="1112044" Remark="BKYJF_HJ"/>
      <SummaryItem CostID="13" Name="总造价" Total="1112104" Remark="VZ_ZZJ"/>
    </Summary>
    <BQTable>
      <BQTitle Name="清单 第200章 路基" Remark="">
        <BQItem Code="204" Name="填方" Unit="m3" Quantity="5" Rate="12" Total="60"/>
      </BQTitle>
    </BQTable>
  </UnitProject></SingleProject>
</ConstructProject>)xml");
    TkmXMLPort port;
    port.SetProject(Project());
    // The file adds up in itself: 60 + 1,112,044 = 1,112,104. The bills total of 60 agrees with
    // the section and is not mentioned, nor is the labour fee of 20; only the two differing
    // amounts are named.
    port.SetFileName(file);
    // The bill list gives 5 × 12 = 60 and the total; the provisional sum is no row of it.
    ExpectWarning(u"文件的汇总表中有以下金额与导入后的分段不同，请核对（汇总表不导入）：\n"
                  u"不可预见费合价：文件中 1,112,044.00，分段中 0.00\n"
                  u"总造价：文件中 1,112,104.00，分段中 60.00"_s);
    port.ImportIntoSection();
    // Checks here that the warning really came, before the bills are looked at.
    VerifyPrompts();
    // The warning does not undo the import: the bills are in, with the 60 they add up to.
    EXPECT_EQ(Bill(FixedBill::Chapters).Record().TotalPrice(), Currency::FromInteger(60));
}

TEST_F(CityFile, WuhuTenderCarriesNoPricesAndTheBidItsMachine)
{
    // Replaces the identity of the machine for as long as the object lives, so it must last until
    // the bid is exported. The values checked at the end are then the same on every computer.
    const MachineIdentityOverride machine([] {
        return MachineIdentity{.processorId = u"CPU"_s,
                               .diskSerial = u"DISK"_s,
                               .macAddress = u"00-1A-2B-3C-4D-5E"_s,
                               .computerName = u"pc"_s};
    });
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    const XmlDocument tender = Export<TwhXMLPort>(ExportKind::Tender, u"WH_a.WHGLZB"_s);
    EXPECT_EQ(tender.Root().Name(), u"JingJiBiao"_s);
    EXPECT_EQ(tender.Root().Attribute(u"Czzt"), u"招标"_s);
    EXPECT_TRUE(tender.Root().FindChild(u"ZhaoBiaoXx"));
    EXPECT_FALSE(tender.Root().FindDescendant(u"Rcjhz"));
    EXPECT_FALSE(tender.Root().FindDescendant(u"Qdxdezj"));
    const std::vector<const XmlElement*> tenderRows = BillRows(tender.Root());
    // An empty list would let the loop below pass without checking a single row.
    ASSERT_FALSE(tenderRows.empty());
    for (const XmlElement* row : tenderRows) {
        EXPECT_EQ(row->Attribute(u"Zhdj"), u"0"_s) << row->Attribute(u"Name").toStdString();
        EXPECT_EQ(row->Attribute(u"Zhhj"), u"0"_s) << row->Attribute(u"Name").toStdString();
    }
    // Nor the totals of the chapters.
    const XmlElement* chapters = tender.Root().FindDescendant(u"QdBt");
    ASSERT_TRUE(chapters);
    // A chapter total would let a reader infer the prices that the rows leave out.
    EXPECT_EQ(chapters->Attribute(u"Je"), u"0"_s);

    const XmlDocument bid = Export<TwhXMLPort>(ExportKind::Bid, u"WH_a.WHGLTB"_s);
    const std::vector<const XmlElement*> bidRows = BillRows(bid.Root());
    // The row is found by name, since BillRows promises no order.
    const auto earthwork = std::ranges::find_if(
        bidRows, [this](const XmlElement* row) { return row->Attribute(u"Name") == Earthwork().GetName(); });
    ASSERT_NE(earthwork, bidRows.end());
    EXPECT_EQ((*earthwork)->Attribute(u"Zhhj"), Earthwork().Record().TotalPrice().ToString());
    // Guards the comparison above, which would also hold if the bill had no price at all.
    EXPECT_NE((*earthwork)->Attribute(u"Zhhj"), u"0"_s);
    EXPECT_TRUE(bid.Root().FindDescendant(u"Rcjhz"));
    EXPECT_TRUE(bid.Root().FindDescendant(u"QdxdezjMx"));
    const XmlElement* check = bid.Root().FindChild(u"Jyxx");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->Attribute(u"SoftNum"), u"Kovlat10.1"_s);
    EXPECT_EQ(check->Attribute(u"MacAdress"), u"00-1A-2B-3C-4D-5E"_s);
    EXPECT_EQ(check->Attribute(u"CPUSerial"), u"CPU"_s);
    EXPECT_EQ(check->Attribute(u"ComputerName"), u"pc"_s);
    // The total stated for the bid must be the grand total of the section it was exported from.
    EXPECT_EQ(bid.Root().FindChild(u"TouBiaoXx")->Attribute(u"Tbzj"), GrandTotal().ToString());
}

TEST_F(CityFile, TheSoftwareMakerIsTheProductsCompanyInEveryFormat)
{
    // The exports are not handed this object, so the name has to be saved to the ini file before
    // the first of them runs.
    IniFile ini(TKvConfigInfo::GetIniFileName());
    ini.WriteString(u"Product", u"Company", u"示例软件公司"_s);
    ini.Save();
    const XmlDocument wuhu = Export<TwhXMLPort>(ExportKind::Tender, u"WH_a.WHGLZB"_s);
    const XmlElement* single = wuhu.Root().FindChild(u"Dxgcxx");
    ASSERT_TRUE(single);
    // The Wuhu format repeats the maker's name on two levels, in Dxgcbh and in Dwgcbh; the
    // national one states it once, in SystemInfo.
    EXPECT_EQ(single->Attribute(u"Dxgcbh"), u"示例软件公司"_s);
    EXPECT_EQ(single->FindChild(u"Dwgcxx")->Attribute(u"Dwgcbh"), u"示例软件公司"_s);
    const QString national = ExportNationalFile(Project(), HomePath(u"n"_s));
    const XmlDocument document = XmlDocument::Parse(ZipReader::Open(national).Read(u"main.xml"));
    EXPECT_EQ(document.Root().FindChild(u"SystemInfo")->Attribute(u"SoftwareCompany"), u"示例软件公司"_s);
}

TEST(CityFileNames, FollowTheChosenName)
{
    // An extension that already fits is kept as typed, here in lower case, and replaced only for
    // the other file of the pair. A name without one gets both appended.
    EXPECT_EQ(KunmingFileNames(u"/d/0000_A.yglz"_s), (QStringList{u"/d/0000_A.yglz"_s, u"/d/0000_A.YGLT"_s}));
    EXPECT_EQ(KunmingFileNames(u"/d/A"_s), (QStringList{u"/d/A.YGLZ"_s, u"/d/A.YGLT"_s}));
    EXPECT_EQ(WuhuFileNames(u"/d/WH_A"_s),
              (QStringList{u"/d/WH_A.WHGLZB"_s, u"/d/WH_A.WHGLTB"_s, u"/d/WH_A.WHGLKZJ"_s}));
    // An extension that is not the format's own counts as part of the name: a.xml gets the word
    // for the kind and then the extension. A fitting one, in either case, leaves the name
    // unchanged.
    EXPECT_EQ(ChizhouFileName(u"/d/a.xml"_s, ExportKind::Bid), u"/d/a.xml_投标.czgltb"_s);
    EXPECT_EQ(ChizhouFileName(u"/d/a.CZGLZB"_s, ExportKind::Tender), u"/d/a.CZGLZB"_s);
    EXPECT_EQ(ChizhouFileName(u"/d/a"_s, ExportKind::ControlPrice), u"/d/a_控制价.czglzbkzj"_s);
}

TEST_F(CityFile, DayWorkNeedsItsThreeGroupsOnlyWhenItHasParts)
{
    // The tree is detached while the bills are deleted and attached again afterwards, so the
    // lookups that follow work on what is left.
    const auto remove = [this](std::span<const int> ids) {
        Project().BillsData().DetachTree();
        Project().BillsModule().DeleteBillsByIDs(ids);
        Project().BillsData().AttachTree();
    };
    ASSERT_TRUE(Project().BillsTree().FindItem(FixedBill::DayWorkMaterial));
    EXPECT_FALSE(DayWorkLacksGroups(Project()));

    const int material[] = {FixedBill::DayWorkMaterial};
    remove(material);
    // One group is gone while other parts of the day work remain, so the set is incomplete.
    EXPECT_TRUE(DayWorkLacksGroups(Project()));

    // The ids are gathered first, because the deletion would take away the items being walked.
    std::vector<int> parts;
    for (const TKvBillsItem* part : Project().BillsTree().FindItem(FixedBill::DayWork)->Descendants())
        parts.push_back(part->ID());
    remove(parts);
    // Day work without any parts is complete as it stands: the groups are required only once there
    // is something to divide.
    EXPECT_FALSE(DayWorkLacksGroups(Project()));
}

TEST_F(CityFile, AChizhouBidHoldsTheOpenSection)
{
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    // As the chosen name ends in .xml, the file becomes a.xml_投标.czgltb, so the path is built by
    // the function and not written out here.
    const QString file = ChizhouFileName(HomePath(u"a.xml"_s), ExportKind::Bid);
    ExportChizhouFile(Project(), file, ExportKind::Bid);
    const ZipReader archive = ZipReader::Open(file);
    // The archive holds nothing besides main.xml.
    EXPECT_EQ(archive.Names(), QStringList{u"main.xml"_s});
    const XmlDocument bid = XmlDocument::Parse(archive.Read(u"main.xml"));
    EXPECT_EQ(bid.Root().Name(), u"池州公路工程"_s);
    // The amount of the section has to match the grand total calculated above, so the bid holds
    // the section that is open.
    EXPECT_EQ(bid.Root().FindDescendant(u"公路标段工程")->Attribute(u"金额"), GrandTotal().ToString());
    EXPECT_EQ(bid.Root().FindDescendant(u"工程信息")->Attribute(u"文件类型"), u"3"_s);
}

} // namespace
} // namespace kovalt
