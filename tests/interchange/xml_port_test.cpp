#include "interchange/xml/xml_port.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj_record.h"
#include "platform/files.h"
#include "platform/sqlite.h"
#include "platform/zip.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

/// A format that writes what the test tells it to.
class ProbePort : public TXMLPort
{
public:
    using TXMLPort::Connection;
    using TXMLPort::Document;
    using TXMLPort::GetBillSerialNo;
    using TXMLPort::GetGrandTotal;
    using TXMLPort::GetSectionGUID;
    using TXMLPort::PrepareGLJCodes;
    using TXMLPort::RollUpFees;
    using TXMLPort::SetAside;
    using TXMLPort::WriteQueryElements;

    std::function<void()> nodes;
    bool failToBuild = false;

protected:
    void WriteNodes() override
    {
        if (nodes)
            nodes();
    }
    std::vector<QByteArray> DocumentBlocks() const override
    {
        if (failToBuild)
            throw Error(u"文档无法生成。"_s);
        return TXMLPort::DocumentBlocks();
    }
    void WriteDocument(const PieceSink& write) const override
    {
        if (failToBuild) {
            write("<CprjInfo");
            throw Error(u"文档无法生成。"_s);
        }
        TXMLPort::WriteDocument(write);
    }
};

class XmlPort : public RationProject
{
protected:
    QString Codes(ProbePort& port, int gljId) const
    {
        QStringList codes;
        SqlStatement row = port.Connection().Prepare(
            u"SELECT Code FROM Port_Prj WHERE GLJID = ? ORDER BY Type, CalculateType, RationPrice", {gljId});
        while (row.Step())
            codes += row.TextAt(0);
        return codes.join(u' ');
    }

    /// Another resource line of the first ration that uses the resource at a price or calculation of its own.
    static void AddVariant(ProbePort& port, int gljId, int lineId, int calculateType, double rationPrice)
    {
        port.Connection().Execute(u"INSERT INTO GLJList (BillsItemID, RationID, RGLJID, GLJID, Type, CalculateType, "
                                  "RationPrice) SELECT BillsItemID, RationID, ?, GLJID, Type, ?, ? FROM GLJList "
                                  "WHERE GLJID = ? ORDER BY RationID LIMIT 1",
                                  {lineId, calculateType, rationPrice, gljId});
    }
};

TEST_F(XmlPort, EveryVariantOfAResourceGetsItsOwnCode)
{
    ApplyRation(u"1-1-1-1"_s);
    const int cement = Resource(kCement).ID();
    ProbePort port;
    port.SetProject(Project());
    AddVariant(port, cement, 90001, 0, 360);
    AddVariant(port, cement, 90002, 2, 350);
    port.PrepareGLJCodes();
    EXPECT_EQ(Codes(port, cement), u"5509001 5509001-1 5509001-2"_s);
    EXPECT_EQ(port.GLJKeyCodeMap().filter(u"=5509001-"_s).size(), 2);

    // A code that is taken already is passed over.
    port.Connection().Execute(
        u"INSERT INTO ProjectGLJ (ID, Code, LibID, Name, Type, CalculateType, BasePrice, BudgetPrice) "
        "VALUES (99999, '5509001-1', 0, '另一种水泥', 4, 0, 1, 1)");
    port.PrepareGLJCodes();
    EXPECT_EQ(Codes(port, cement), u"5509001 5509001-2 5509001-3"_s);
    EXPECT_EQ(Codes(port, 99999), u"5509001-1"_s);
}

TEST_F(XmlPort, NumberingGoesOnFromADashedCodeAndKeepsNegativePricesApart)
{
    ApplyRation(u"1-1-1-1"_s);
    TKvProjectGLJRecord& cement = Resource(kCement);
    ProbePort port;
    port.SetProject(Project());
    port.Connection().Execute(u"UPDATE ProjectGLJ SET Code = 'B-3' WHERE ID = ?", {cement.ID()});
    AddVariant(port, cement.ID(), 90001, 2, -5);
    port.PrepareGLJCodes();
    EXPECT_EQ(Codes(port, cement.ID()), u"B-3 B-4"_s);
    EXPECT_TRUE(port.GLJKeyCodeMap().contains(u"%1-4-2--5=B-4"_s.arg(cement.ID())));
    EXPECT_TRUE(ReadTextFile(HomePath(u"UserData/GljKeyCodeMap.txt"_s)).contains(u"-4-2--5=B-4"));
}

TEST_F(XmlPort, TheWorkTablesLeaveTheSectionAsItWas)
{
    ApplyRation(u"1-1-1-1"_s);
    ProbePort port;
    port.SetProject(Project());
    port.Connection().Execute(u"UPDATE GLJList SET CalculateType = -1");
    port.PrepareGLJCodes();
    EXPECT_EQ(port.Connection().QueryValue(u"SELECT COUNT(*) FROM Port_Prj WHERE CalculateType = -1").ToInt(), 0);
    EXPECT_EQ(port.Connection().QueryValue(u"SELECT COUNT(*) FROM GLJList WHERE CalculateType <> -1").ToInt(), 0);
    EXPECT_FALSE(port.Connection().TableNames().contains(u"Port_Prj"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(port.Connection().TempTableNames().contains(u"Port_Prj"_s, Qt::CaseInsensitive));
}

TEST_F(XmlPort, AnUnpackedExportHoldsTheWholeDocumentOrLeavesTheFileAlone)
{
    // Enough elements for several of the blocks in which a document goes into its file.
    constexpr int kElements = 250'000;
    const QString target = HomePath(u"out/x.xml"_s);
    ProbePort port;
    port.SetFileName(target);
    port.nodes = [&] {
        for (int index = 0; index < kElements; ++index)
            port.Root().AddChild(u"清单"_s).SetAttribute(u"编号"_s, u"%1-甲"_s.arg(index));
    };
    port.SetRootName(u"CprjInfo"_s);
    port.Export(false);
    EXPECT_EQ(ReadFile(target), port.Document().ToBytes());

    ProbePort failing;
    failing.SetFileName(target);
    failing.failToBuild = true;
    const QByteArray before = ReadFile(target);
    EXPECT_THROW(failing.Export(false), Error);
    EXPECT_EQ(ReadFile(target), before);
}

/// Three bills with two rations each, the first bill's rations set aside under it as they are written and each bill
/// under the list once it is whole, when asked; a note that comes after the bills, an empty table and a summary.
void WriteBills(ProbePort& port, bool setAside)
{
    XmlElement& list = port.Root().AddChild(u"清单表"_s);
    for (int bill = 1; bill <= 3; ++bill) {
        XmlElement& row = list.AddChild(u"清单"_s)
                              .SetAttribute(u"编号"_s, u"%1-甲"_s.arg(bill))
                              .SetAttribute(u"名称"_s, u"挖\"土\" & <石> ㎡ 😀"_s);
        for (int ration = 1; ration <= 2; ++ration) {
            row.AddChild(u"定额"_s).SetAttribute(u"数量"_s, QString::number(ration * 0.5));
            if (setAside && bill == 1)
                port.SetAside(row);
        }
        if (setAside)
            port.SetAside(list);
    }
    list.AddChild(u"附注"_s).SetAttribute(u"内容"_s, u"后加"_s);
    XmlElement& empty = port.Root().AddChild(u"空表"_s);
    if (setAside)
        port.SetAside(empty);
    port.Root().AddChild(u"汇总"_s).SetAttribute(u"金额"_s, u"12.5"_s);
}

TEST_F(XmlPort, BillsSetAsideAreWrittenAsTheWholeTreeWouldBe)
{
    XmlFormat gbk{.encoding = XmlEncoding::Gbk, .indented = false};
    for (const XmlFormat& format : {XmlFormat{}, gbk}) {
        for (const bool zip : {false, true}) {
            const auto exported = [&](bool setAside) {
                const QString target = HomePath(setAside ? u"out/aside.xml"_s : u"out/whole.xml"_s);
                ProbePort port;
                port.SetFileName(target);
                port.SetRootName(u"CprjInfo"_s);
                port.Document().Format() = format;
                port.nodes = [&] { WriteBills(port, setAside); };
                port.Export(zip);
                // Only the note, written after the last bill was set aside, is left of the list's tree.
                EXPECT_EQ(port.Root().FindChild(u"清单表")->ChildCount(), setAside ? 1 : 4);
                return zip ? ZipReader::Open(target).Read(u"main.xml") : ReadFile(target);
            };
            const QByteArray whole = exported(false);
            EXPECT_EQ(exported(true), whole) << (format.indented ? "indented" : "flat") << (zip ? ", zipped" : "");
            EXPECT_EQ(XmlDocument::Parse(whole).Root().FindChild(u"清单表")->ChildCount(), 4);
        }
    }
}

TEST_F(XmlPort, ZippedExportHoldsMainXmlAndLeavesItsNeighbourAlone)
{
    const QString target = HomePath(u"out/x.qdys"_s);
    const QString neighbour = WriteHomeFile(u"out/main.xml"_s, "mine");
    ProbePort port;
    port.SetFileName(target);
    port.nodes = [&] { port.Root().SetAttribute(u"CprjName"_s, u"甲;乙=丙"_s); };
    port.SetRootName(u"CprjInfo"_s);
    port.Export(true);

    const ZipReader archive = ZipReader::Open(target);
    EXPECT_EQ(archive.Names(), QStringList{u"main.xml"_s});
    EXPECT_EQ(archive.Comment(), u"Tarnex软件导出接口数据"_s);
    const XmlDocument document = XmlDocument::Parse(archive.Read(u"main.xml"));
    EXPECT_EQ(document.Root().Name(), u"CprjInfo"_s);
    EXPECT_EQ(document.Root().Attribute(u"CprjName"), u"甲;乙=丙"_s);
    EXPECT_EQ(ReadFile(neighbour), "mine");

    ProbePort failing;
    failing.SetFileName(target);
    failing.failToBuild = true;
    const QByteArray before = ReadFile(target);
    EXPECT_THROW(failing.Export(true), Error);
    EXPECT_EQ(ReadFile(target), before);
}

TEST_F(XmlPort, ImportReadsADocumentOrAZipAndRefusesTheRest)
{
    const QByteArray text = "<CprjInfo><Bills b_Code=\"1\"/></CprjInfo>";
    ZipWriter zipped;
    zipped.Add(u"main.xml"_s, text);
    ZipWriter wrongEntry;
    wrongEntry.Add(u"other.xml"_s, text);
    const struct
    {
        QString file;
        QByteArray content;
        bool read;
    } cases[] = {
        {u"plain.xml"_s, text, true},
        {u"zipped.qdys"_s, zipped.ToBytes(), true},
        {u"wrong.qdys"_s, wrongEntry.ToBytes(), false},
        {u"broken.qdys"_s, "PK\3\4 no archive", false},
        {u"garbage.qdys"_s, "no document", false},
        {u"entity.xml"_s, "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
    };
    for (const auto& example : cases) {
        ProbePort port;
        port.SetFileName(WriteHomeFile(example.file, example.content));
        if (example.read) {
            port.Import();
            EXPECT_EQ(port.Root().Name(), u"CprjInfo"_s) << example.file.toStdString();
            const XmlElement& bills = *port.Root().FindChild(u"Bills");
            EXPECT_EQ(port.GetXmlCodePath(bills), u"1"_s);
        } else {
            EXPECT_THROW(port.Import(), Error) << example.file.toStdString();
        }
    }
    ProbePort missing;
    missing.SetFileName(HomePath(u"missing.xml"_s));
    missing.Import();
    EXPECT_EQ(missing.Root().ChildCount(), 0);
}

TEST_F(XmlPort, QueryRowsBecomeElementsWithTranslatedValues)
{
    ProbePort port;
    port.SetProject(Project());
    XmlElement& parent = port.Root();
    port.WriteQueryElements(uR"(SELECT 'DJSGZJFFL' AS RateTypeNo, '冬二区Ⅰ -1～-4' AS RateParamNo, 'à' AS Unit
                 UNION ALL SELECT 'DJSGZJFFL', '冬九区', 't'
                 UNION ALL SELECT 'SGFZFFL', '计', ''
                 UNION ALL SELECT 'JBFYFL', '不计', ''
                 UNION ALL SELECT 'GDZYFFL', '1.5', '')",
                            {}, RateValueRule::AsStored, u"RateParam"_s, u"RateParams"_s, parent);
    const XmlElement& params = *parent.FindChild(u"RateParams");
    ASSERT_EQ(params.ChildCount(), 5);
    const QString expected[] = {u"3"_s, u"跨区加权计算"_s, u"1"_s, u"0"_s, u"1.5"_s};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(params.Child(row).Attribute(u"RateParamNo"), expected[row]) << row;
    EXPECT_EQ(params.Child(0).Attribute(u"Unit"), u"m3"_s);

    port.WriteQueryElements(uR"(SELECT 14 AS [CostTypeNo@Map_GetFeeKind_GS@0@2], 'LRL' AS RateTypeNo, 7 AS RateValue
                 UNION ALL SELECT 13, 'SL', 9)",
                            {}, RateValueRule::ZeroProfitAndTaxOfUnratedKind, u"RateValue"_s, {}, parent);
    const std::vector<const XmlElement*> values = std::as_const(parent).ChildrenNamed(u"RateValue");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->Attribute(u"CostTypeNo"), u"BJ"_s);
    EXPECT_EQ(values[0]->Attribute(u"RateValue"), u"0"_s);
    EXPECT_EQ(values[1]->Attribute(u"CostTypeNo"), u"GCJGJG(BJYH)"_s);
    EXPECT_EQ(values[1]->Attribute(u"RateValue"), u"9"_s);
}

TEST_F(XmlPort, ShortTextsFollowTheirRules)
{
    EXPECT_EQ(TXMLPort::NormalizeUnit(u"10À"_s), u"10m3"_s);
    EXPECT_EQ(TXMLPort::ChapterNoOfName(u"第 200 章 路基"_s), u"200"_s);
    EXPECT_EQ(TXMLPort::ChapterNoOfName(u"第100章至700章清单"_s), QString());
    EXPECT_EQ(TXMLPort::ChapterCodeOf(u"203-1"_s, u"第300章"_s), u"200"_s);
    EXPECT_EQ(TXMLPort::ZeroIfEmpty(u"  "_s), u"0"_s);
    EXPECT_EQ(TXMLPort::BoolTo01(u"false"_s), u"0"_s);
    EXPECT_EQ(TXMLPort::BoolTo01(u"True"_s), u"1"_s);
    EXPECT_EQ(TXMLPort::CountDashes(u"1-2-3"_s), 2);
    EXPECT_TRUE(TXMLPort::MakeFallbackGUID(12).startsWith(u"00000012-FFFF-4FFF-aFFF-FFFF"));
    EXPECT_TRUE(TXMLPort::MakeFallbackGUID(123456789).startsWith(u"123456789-FFFF-4FFF-aFFF-FFFF"));
    EXPECT_EQ(TXMLPort::MakeFallbackGUID(12).size(), 36);
    EXPECT_EQ(KindWord(ExportKind::Bid), u"投标"_s);
}

TEST_F(XmlPort, ABidCarriesTheSectionGuidAndATenderOneMadeOfTheFileName)
{
    ProbePort port;
    port.SetProject(Project());
    Project().Property().SetGUID(u"{1234}"_s);
    port.SetExportKind(ExportKind::Bid);
    EXPECT_EQ(port.GetSectionGUID(true), u"{1234}"_s);
    port.SetExportKind(ExportKind::Tender);
    const QString title = QFileInfo(Project().BaseData().FileName()).completeBaseName();
    EXPECT_EQ(port.GetSectionGUID(false), title.mid(1, title.size() - 2));
    EXPECT_TRUE(port.GetSectionGUID(true).startsWith(u"KV99"));
    EXPECT_TRUE(port.GetSectionGUID(true).endsWith(u"99VK"));
}

TEST_F(XmlPort, FeesRollUpFromRationsAndStartAfreshEachTime)
{
    TKvBillsItem& earthwork = Earthwork();
    ApplyRation(u"1-1-1-1"_s);
    AddBill({.code = u"2"_s, .name = u"无定额"_s, .units = u"m"_s, .quantity = u"1"_s, .unitPrice = u"5"_s});
    Calculate();
    ProbePort port;
    port.SetProject(Project());
    const BillFeeTable fees = port.RollUpFees(Side::Budget);
    const Currency labour =
        port.Connection()
            .QueryValue(u"SELECT LabourFee FROM RationCalcList WHERE BillsItemID = ?", {earthwork.ID()})
            .ToCurrency();
    ASSERT_NE(labour, Currency{});
    EXPECT_EQ(fees.at(earthwork.ID())[0], labour);
    const TKvBillsItem& parent = *earthwork.Parent();
    Currency children;
    for (const TKvBillsItem* child = parent.FirstChild(); child; child = child->NextSibling())
        children += fees.at(child->ID())[0];
    EXPECT_EQ(fees.at(parent.ID())[0], children);
    EXPECT_EQ(fees.at(Bill(earthwork.ID()).ID())[0], labour);
    const int leafWithout = parent.GetChild(parent.ChildCount() - 1)->ID();
    EXPECT_EQ(fees.at(leafWithout)[13], Currency{});
}

} // namespace
} // namespace kovalt
