/*
 * Feeds small takeoff files to TtzslXMLPort and Excel blocks to TExcelBlockXMLPort and checks the
 * bill tree, its rows, the totals and the undo history. The fixture's helpers write the content to
 * a file, give a fresh port the project and the file name, and then import, compare or update.
 * Comparing and updating start at the selected bill, so those tests select the chapters first.
 * TakeoffFixture works on a bills section with flat lists of type Gcl, BudgetTakeoff on a budget
 * with nested lists of type Xmj. A refusal comes as a hint, which a test must announce with
 * ExpectHint before the call.
 */
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "interchange/takeoff/excel_block_port.h"
#include "interchange/takeoff/takeoff_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/fixed_bill.h"
#include "model/ration_fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

/// A takeoff file of that data type whose BillList holds the elements.
QByteArray TakeoffFile(QStringView dataType, const QString& billList)
{
    // Both values go in with one arg call, so a percent sign inside the bill list is not taken for
    // a placeholder.
    return uR"(<?xml version="1.0" encoding="utf-8"?>
<Root><Info DataType="%1"/><BillList>%2</BillList></Root>)"_s.arg(dataType, billList)
        .toUtf8();
}

/// Code and name of each bill below the bill, indented by depth: "101 总则|  101-1 保险费".
QString Outline(const TKvBillsItem& top)
{
    QStringList lines;
    // Direct children of top get no indent and each further level gets two spaces. A bill without
    // a code starts with the blank that separates code and name, hence the leading space before
    // chapter names in the expected texts.
    const int base = top.Level() + 1;
    for (const TKvBillsItem* bill : top.Descendants())
        lines << QString(2 * (bill->Level() - base), u' ') + bill->GetCode() + u' ' + bill->GetName();
    return lines.join(u'|');
}

class TakeoffFixture : public RationProject
{
protected:
    QString WriteTakeoff(const QByteArray& content) { return WriteHomeFile(u"算量.XML"_s, content); }

    // Import opens no undo step here. The port makes its own, as FlatBillsNestByTheirCodes checks
    // by counting steps.
    void Import(const QByteArray& content)
    {
        TtzslXMLPort port;
        port.SetProject(Project());
        port.SetFileName(WriteTakeoff(content));
        port.Import();
    }

    // CompareWithFile fills the list passed to it. A refused file leaves it empty, so callers that
    // expect a refusal also announce the hint to tell it from a file without differences.
    std::vector<TakeoffDifference> Compare(const QByteArray& content)
    {
        TtzslXMLPort port;
        port.SetProject(Project());
        port.SetFileName(WriteTakeoff(content));
        std::vector<TakeoffDifference> rows;
        port.CompareWithFile(rows);
        return rows;
    }

    bool Update(const QByteArray& content)
    {
        // The step has to stay open until UpdateFromFile has returned, so that a single Undo takes
        // back the whole update. It closes when the function returns.
        const UndoStep step(Project().OpManager(), u"更新算量数据"_s);
        TtzslXMLPort port;
        port.SetProject(Project());
        port.SetFileName(WriteTakeoff(content));
        return port.UpdateFromFile();
    }

    TKvBillsItem& Chapters() const { return Bill(FixedBill::Chapters); }
    /// The first Bills element, which stands for bill 1.
    QString ChaptersElement() const { return uR"(<Bills b_Code="" Name="%1"/>)"_s.arg(Chapters().GetName()); }

    // Searches the whole tree and returns the first bill with that code. It throws when there is
    // none, which ends the test with the code in the message instead of handing out a null
    // reference.
    TKvBillsItem& BillOfCode(const QString& code) const
    {
        for (TKvBillsItem* bill : Project().BillsTree().Nodes()) {
            if (bill->GetCode() == code)
                return *bill;
        }
        throw Error(u"No bill "_s + code);
    }
};

TEST_F(TakeoffFixture, FlatBillsNestByTheirCodes)
{
    const int undoDepth = Project().OpManager().UndoCount();
    const QString earthwork = Outline(Chapters());
    // The list is flat, so depth comes from the codes: 101-1 and 101-2 extend 101 and go below it,
    // while 102 does not and returns to the top level. The bills that stood below the chapters
    // before are replaced.
    Import(TakeoffFile(u"Gcl", ChaptersElement() + uR"(
        <Bills b_Code="101" Name="通则"/>
        <Bills b_Code="101-1" Name="保险费" Units="总额" Quantity="1"/>
        <Bills b_Code="101-2" Name="竣工文件" Units="总额" Quantity="2" IsCreatePriceAnalysis=""/>
        <Bills b_Code="102" Name="工程管理" Units="总额" Quantity="3" MemoStr="按月"/>)"_s));

    EXPECT_EQ(Outline(Chapters()), u"101 通则|  101-1 保险费|  101-2 竣工文件|102 工程管理"_s);
    const TKvBillsRecord& insurance = BillOfCode(u"101-1"_s).Record();
    EXPECT_EQ(insurance.Quantity(), 1);
    EXPECT_EQ(insurance.Units(), u"总额");
    // The file's b_Code ends up as the code of the bill; its B_Code field stays empty.
    EXPECT_TRUE(insurance.B_Code().isEmpty());
    // The attribute is present but empty, and that reads as false.
    EXPECT_FALSE(BillOfCode(u"101-2"_s).Record().IsCreatePriceAnalysis());
    EXPECT_EQ(BillOfCode(u"102"_s).Record().MemoStr(), u"按月");

    // However many bills come in, the import is one step, and a single Undo brings the earlier
    // outline back.
    EXPECT_EQ(Project().OpManager().UndoCount(), undoDepth + 1);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"导入算量XML文件");
    Undo();
    EXPECT_EQ(Outline(Chapters()), earthwork);
}

TEST_F(TakeoffFixture, ChaptersHoldTheCodesOfTheirNumber)
{
    // The chapter rows have no code, so their place comes from the number in the name: 101 falls
    // under 第100章, and 203 and 204 under 第200章. Within a chapter the codes nest as usual, which
    // puts 203-1 below 203.
    Import(TakeoffFile(u"Gcl", ChaptersElement() + uR"(
        <Bills b_Code="" Name="清单 第100章 总则"/>
        <Bills b_Code="101" Name="通则"/>
        <Bills b_Code="101-1" Name="保险费"/>
        <Bills b_Code="" Name="清单 第200章 路基"/>
        <Bills b_Code="203" Name="挖方"/>
        <Bills b_Code="203-1" Name="挖土方"/>
        <Bills b_Code="204" Name="填方"/>)"_s));

    EXPECT_EQ(Outline(Chapters()), u" 清单 第100章 总则|  101 通则|    101-1 保险费| 清单 第200章 路基|  203 挖方|"
                                   u"    203-1 挖土方|  204 填方"_s);
}

TEST_F(TakeoffFixture, BillsWhoseParentsTheFileLacksLandInTheirPlace)
{
    const struct
    {
        QString bills;
        QString outline;
    } cases[] = {
        // Leaves alone, without their chapter and parent rows.
        {uR"(<Bills b_Code="202-1-a" Name="清理现场" Units="m2" Quantity="37440"/>
             <Bills b_Code="203-1-a" Name="挖土方" Units="m3" Quantity="51840"/>
             <Bills b_Code="204-1-b" Name="利用土方" Units="m3" Quantity="9000"/>)"_s,
         u"202-1-a 清理现场|203-1-a 挖土方|204-1-b 利用土方"_s},
        // One stray code among a chapter's bills comes after that chapter, before the next one.
        {uR"(<Bills b_Code="" Name="清单 第200章 路基"/>
             <Bills b_Code="203" Name="挖方"/>
             <Bills b_Code="203-1" Name="挖土方"/>
             <Bills b_Code="999-1" Name="其他"/>
             <Bills b_Code="203-2" Name="挖石方"/>
             <Bills b_Code="" Name="清单 第300章 路面"/>
             <Bills b_Code="301" Name="垫层"/>)"_s,
         u" 清单 第200章 路基|  203 挖方|    203-1 挖土方|    203-2 挖石方|999-1 其他| 清单 第300章 路面|  301 垫层"_s},
    };
    // No reset is needed between the cases, since each import replaces the bills below the
    // chapters. In the second case 999-1 does not cut the chapter short: 203-2 comes after it in
    // the file and still joins 203-1 below 203.
    for (const auto& [bills, outline] : cases) {
        Import(TakeoffFile(u"Gcl", ChaptersElement() + bills));
        EXPECT_EQ(Outline(Chapters()), outline);
    }
}

TEST_F(TakeoffFixture, RowsAndDrawingsComeWithTheirBill)
{
    Import(TakeoffFile(u"Gcl", ChaptersElement() + uR"(
        <Bills b_Code="203-1" Name="挖土方" Units="m3" Quantity="500">
          <DrawingQuantityList><DrawingQuantity Name="K1+000" Units="m3" DesignText="10"/></DrawingQuantityList>
          <RationList><Ration Code="1-1-1-1" Quantity="50" BelongLibFileName="试验定额.zvr"/></RationList>
          <MultiList><Multi Code="" Name="土工布" Units="m2" Price="12.5" Quantity="4"/></MultiList>
        </Bills>)"_s));

    const TKvBillsItem& bill = BillOfCode(u"203-1"_s);
    // Code and name are joined, because the second row has no code and can be told only by its
    // name.
    std::vector<std::pair<QString, double>> rows;
    for (const TKvRationRecord& row : Rations().ListBillRations(bill.ID()))
        rows.emplace_back(row.Code() + row.Name(), row.Quantity());
    // The checks below index the list, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 2u);
    // The file gives this ration no name, so only the 7 characters of the code are compared and
    // whatever name follows is ignored.
    EXPECT_EQ(rows[0].first.left(7), u"1-1-1-1");
    EXPECT_EQ(rows[0].second, 50);
    EXPECT_EQ(rows[1], std::pair(u"土工布"_s, 4.0));
    const auto lines = Project().BillsData().DrawingQuantities().LinesOfBill(bill.ID());
    // Reading the first line is valid only if there is one, hence ASSERT and not EXPECT.
    ASSERT_EQ(std::ranges::distance(lines), 1);
    EXPECT_EQ((*lines.begin()).Name(), u"K1+000");
    // DesignText arrives as text and is stored as a number.
    EXPECT_EQ((*lines.begin()).DQuantity1(), 10);
    // Priced: 50 times the 10 m3 of 1-1-1-1, and 4 × 12.5 of cloth.
    EXPECT_GT(bill.GetTotalPriceValue(), Currency{});
}

TEST_F(TakeoffFixture, TheRationsPaneShowsWhatTheImportPutBelowTheCurrentBill)
{
    // Gathering must be on and the chapters bill selected before the import. The new ration
    // belongs to 203-1, a bill below the selected one, so the pane can show it only by gathering.
    GetConfigInfo().SetNeedGatherRations(true);
    Chapters().MakeCurrent();
    Import(TakeoffFile(u"Gcl", ChaptersElement() + uR"(
        <Bills b_Code="203-1" Name="挖土方" Units="m3" Quantity="500">
          <RationList><Ration Code="1-1-1-1" Quantity="50" BelongLibFileName="试验定额.zvr"/></RationList>
        </Bills>)"_s));

    // The import keeps the selection. Nothing selects a bill again afterwards, so the one record
    // also shows that the pane was refreshed by the import itself.
    ASSERT_EQ(Project().BillsData().GetCurrentBill(), &Chapters());
    EXPECT_EQ(Rations().lmvRations().RecordCount(), 1);
}

// Covers a wrong or empty data type, a document type declaration, broken XML, a bill with both
// children and rations, nesting in a flat list and quantities that are not numbers. In several
// cases good rows precede the bad one, such as 205 before 205-1-i, and these must not stay behind
// either.
TEST_F(TakeoffFixture, FileThatIsNotTheProjectsChangesNothing)
{
    const QString before = Outline(Chapters());
    const int undoDepth = Project().OpManager().UndoCount();
    // A valid file that two cases damage. One adds a document type to a copy, as replace changes
    // the array in place. The other drops 20 bytes: the two closing tags take 18, so the end of
    // the last bill element goes as well.
    const QByteArray flat = TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="101" Name="通则"/>)"_s);
    const struct
    {
        QByteArray file;
        QString message;
    } cases[] = {
        {TakeoffFile(u"Xmj", ChaptersElement()), u"操作失败，XML文件与当前项目的项目类型不匹配！"_s},
        {TakeoffFile(u"", ChaptersElement()), u"文件错误，请使用从算量软件导出的XML文件！"_s},
        {QByteArray(flat).replace("<Root>", "<!DOCTYPE Root><Root>"), u"文件错误，请使用从算量软件导出的XML文件！"_s},
        {flat.left(flat.size() - 20), u"文件错误，请使用从算量软件导出的XML文件！"_s},
        {TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="101" Name="通则"/>
            <Bills b_Code="101-1" Name="保险费"><RationList><Ration Code="1-1-1-1" Quantity="5"/></RationList></Bills>
            <Bills b_Code="101-1-1" Name="其一"/>)"_s),
         u"操作失败，XML文件中的“101-1 保险费”既有子项又套有定额，无法导入！"_s},
        // A flat list holds no bills within bills.
        {TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="101" Name="通则">
            <Bills b_Code="101-1" Name="保险费"/></Bills>)"_s),
         u"操作失败，无法确定XML文件中“101-1 保险费”在清单中的位置，无法导入！"_s},
        // Figures in words would count as 0.
        {TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="205" Name="填方"/>
            <Bills b_Code="205-1-i" Name="挖土方" Units="m3" Quantity="一万零五百"/>)"_s),
         u"操作失败，XML文件中“205-1-i 挖土方”的“Quantity”不是数字：一万零五百"_s},
        {TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="203-1" Name="挖土方" Quantity="10">
            <RationList><Ration Code="1-1-1-1" Name="人工挖土" Quantity=" 五十 "/></RationList></Bills>)"_s),
         u"操作失败，XML文件中“203-1 挖土方”中“1-1-1-1 人工挖土”的“Quantity”不是数字：五十"_s},
        {TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="203-1" Name="挖土方" Quantity="10">
            <DrawingQuantityList><DrawingQuantity Name="K1+000" DesignText="约十"/></DrawingQuantityList></Bills>)"_s),
         u"操作失败，XML文件中“203-1 挖土方”中“K1+000”的“DesignText”不是数字：约十"_s},
    };
    for (const auto& [file, message] : cases) {
        // The hint is announced before the import and verified within the same pass, so a hint
        // that fails to appear is charged to its own case and does not carry over to the next.
        ExpectHint(message);
        Import(file);
        VerifyPrompts();
        EXPECT_EQ(Outline(Chapters()), before) << message.toStdString();
        // A refused file must not leave an empty undo step behind either.
        EXPECT_EQ(Project().OpManager().UndoCount(), undoDepth);
    }
}

TEST_F(TakeoffFixture, ComparisonListsWhatDiffers)
{
    Import(TakeoffFile(u"Gcl", ChaptersElement() + uR"(
        <Bills b_Code="203" Name="挖方"/>
        <Bills b_Code="203-1" Name="挖土方" Quantity="10">
          <RationList><Ration Code="1-1-1-1" Quantity="5" BelongLibFileName="试验定额.zvr"/></RationList>
        </Bills>
        <Bills b_Code="203-2" Name="挖石方" Quantity="7"/>)"_s));
    Chapters().MakeCurrent();
    // The id is needed for the expected rows, where a ration that exists in the project is named
    // by it.
    const int rationId = Rations().ListBillRations(BillOfCode(u"203-1"_s).ID()).begin()->ID();

    // Against the project this file changes the quantity of 203-1 from 10 to 12, swaps its ration,
    // lacks 203-2 and adds 203-3.
    const std::vector<TakeoffDifference> rows = Compare(TakeoffFile(u"Gcl", ChaptersElement() + uR"(
        <Bills b_Code="203" Name="挖方"/>
        <Bills b_Code="203-1" Name="挖土方" Quantity="12" DgnQuantity1="1234567.89">
          <RationList><Ration Code="1-1-1-2" Name="推土" Quantity="3"/></RationList>
        </Bills>
        <Bills b_Code="203-3" Name="挖淤泥" Quantity="4"/>)"_s));

    const int earth = BillOfCode(u"203-1"_s).ID();
    const int rock = BillOfCode(u"203-2"_s).ID();
    // The wording takes the file as the old state and the project as the new one. So 数量12改10 means
    // 12 in the file and 10 in the project, 增加 marks what only the project has and 删除 what only
    // the file has. A ration found only in the file carries the id of its bill but none of its
    // own, and a bill found only in the file has neither. The large design quantity must be
    // written out without an exponent.
    const std::vector<std::tuple<std::optional<int>, std::optional<int>, QString>> expected = {
        {earth, {}, u"修改 分项 203-1 挖土方 数量12改10，设一1234567.89改0"_s},
        {earth, rationId, u"增加 定额 1-1-1-1 %1 工程量5"_s.arg(Rations().FindRation(rationId)->Name())},
        {earth, {}, u"删除 定额 1-1-1-2 推土 工程量3"_s},
        {rock, {}, u"增加 分项 203-2 挖石方 数量7"_s},
        // The bills after the selected one are compared too, up to the third.
        {FixedBill::SpecialInterim,
         {},
         u"增加 分项 %1 %2 "_s.arg(Bill(FixedBill::SpecialInterim).GetCode(),
                                   Bill(FixedBill::SpecialInterim).GetName())},
        {{}, {}, u"删除 清单 203-3 挖淤泥 数量4"_s},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const TakeoffDifference& row = rows[index];
        // The five texts are joined with blanks, so a row without a quantity ends in one; the
        // expected text of the interim bill keeps that trailing blank.
        EXPECT_EQ(std::tuple(row.billId, row.rationId,
                             QStringList{row.operate, row.kind, row.code, row.name, row.quantity}.join(u' ')),
                  expected[index]);
    }
}

TEST_F(TakeoffFixture, UpdateWritesTheFilesQuantitiesIntoMatchingBills)
{
    // The placeholders are the bill's quantity, its design quantity and the quantity of its
    // ration. The import fills in 10, 0 and 5, the update 12, 3 and 10, so the two files differ in
    // nothing else.
    const QString file = ChaptersElement() + uR"(
        <Bills b_Code="203" Name="挖方"/>
        <Bills b_Code="203-1" Name="挖土方" Quantity="%1" DgnQuantity1="%2">
          <RationList><Ration Code="1-1-1-1" Quantity="%3" BelongLibFileName="试验定额.zvr"/></RationList>
        </Bills>)"_s;
    Import(TakeoffFile(u"Gcl", file.arg(u"10", u"0", u"5")));
    Chapters().MakeCurrent();
    // The total is kept from before the update, to show that it rises with the ration and returns
    // exactly after Undo.
    const Currency imported = GrandTotal();

    ASSERT_TRUE(Update(TakeoffFile(u"Gcl", file.arg(u"12", u"3", u"10"))));

    const TKvBillsItem& earth = BillOfCode(u"203-1"_s);
    EXPECT_EQ(earth.Record().Quantity(), 12);
    EXPECT_EQ(earth.Record().DesignQuantity(), 3);
    const TKvRationRecord& ration = *Rations().ListBillRations(earth.ID()).begin();
    EXPECT_EQ(ration.Quantity(), 10);
    // Twice the ration, and the calculation has followed.
    EXPECT_GT(GrandTotal(), imported);
    // One Undo takes back the quantities of the bill and the ration together, and the total
    // follows without a call to calculate.
    Undo();
    EXPECT_EQ(BillOfCode(u"203-1"_s).Record().Quantity(), 10);
    EXPECT_EQ(GrandTotal(), imported);
}

TEST_F(TakeoffFixture, UpdateAndComparisonRefuseAQuantityInWords)
{
    const QString file = ChaptersElement() + uR"(<Bills b_Code="203-1" Name="挖土方" Quantity="%1"/>)"_s;
    Import(TakeoffFile(u"Gcl", file.arg(u"10")));
    Chapters().MakeCurrent();
    const QString refusal = u"操作失败，XML文件中“203-1 挖土方”的“Quantity”不是数字：一千二百"_s;

    // Update and comparison must each give the same hint, so it is announced once before either
    // call.
    ExpectHint(refusal);
    EXPECT_FALSE(Update(TakeoffFile(u"Gcl", file.arg(u"一千二百"))));
    // The quantity in words must neither be written nor count as 0, so the imported 10 remains.
    EXPECT_EQ(BillOfCode(u"203-1"_s).Record().Quantity(), 10);
    ExpectHint(refusal);
    EXPECT_TRUE(Compare(TakeoffFile(u"Gcl", file.arg(u"一千二百"))).empty());
}

TEST_F(TakeoffFixture, UpdateRefusesAFileThatBeginsElsewhere)
{
    Import(TakeoffFile(u"Gcl", ChaptersElement() + uR"(<Bills b_Code="203-1" Name="挖土方" Quantity="10"/>)"_s));
    Chapters().MakeCurrent();
    // The first element has to name the selected bill. The added x makes the name differ even
    // where changing to upper case alters nothing, as with Chinese characters. The 99 would show
    // up in 203-1 if the file were applied all the same.
    const QString otherCase =
        uR"(<Bills b_Code="" Name="%1"/><Bills b_Code="203-1" Name="挖土方" Quantity="99"/>)"_s.arg(
            Chapters().GetName().toUpper() + u"x"_s);
    ExpectHint(u"操作失败，当前选中要更新的树节点跟文件的起始节点不一致！"_s);
    EXPECT_FALSE(Update(TakeoffFile(u"Gcl", otherCase)));
    EXPECT_EQ(BillOfCode(u"203-1"_s).Record().Quantity(), 10);
}

/// A block as the conversion of the Excel block sheet writes it.
XmlDocument Block(const QString& bills)
{
    // The result is a parsed document and not a file, because the Excel port takes its block
    // through SetBlock.
    return XmlDocument::ParseText(
        uR"(<Data><Info ProjectName="块.xls" DataType="Gcl"/><BillList>%1</BillList></Data>)"_s.arg(bills));
}

TEST_F(TakeoffFixture, ExcelBlockTakesThePlaceOfTheSelectedBill)
{
    const int earthwork = Earthwork().ID();
    const QString before = Outline(*Earthwork().Parent());
    // Only the id is kept, since a reference to this bill would dangle after the import.
    const int place = AddBill({.code = u"新"_s, .name = u"新清单"_s}).ID(); // the import frees the bill
    // Counted after the bill was added, so that the difference below is the import's own step.
    const int undoDepth = Project().OpManager().UndoCount();
    const Currency total = GrandTotal();

    TExcelBlockXMLPort port;
    port.SetProject(Project());
    port.SetBlock(Block(uR"(<Bills Code="205" B_Code="" Name="挖方">
        <Bills Code="205-1" B_Code="-a" Name="挖土方" Units="m3" Quantity="100">
          <RationList><Ration Code="1-1-1-1" Quantity="10" BelongLibFileName="试验定额.zvr"/></RationList>
        </Bills></Bills><Bills Code="206" Name="填方"/>)"_s));
    port.Import();

    EXPECT_EQ(Project().BillsTree().FindItem(place), nullptr);
    const TKvBillsItem& cut = BillOfCode(u"205"_s);
    // The two siblings pin down the place: 205 follows the earthwork directly, where the selected
    // bill stood, and 206 comes right behind it.
    EXPECT_EQ(cut.PrevSibling(), &Bill(earthwork));
    EXPECT_EQ(cut.NextSibling(), &BillOfCode(u"206"_s));
    EXPECT_EQ(Outline(cut), u"205-1 挖土方"_s);
    // In a block Code and B_Code are separate attributes and both are kept, unlike in the flat
    // takeoff files, where b_Code supplies the code.
    EXPECT_EQ(BillOfCode(u"205-1"_s).GetB_Code(), u"-a");
    // The selected bill is gone, so the selection moves to the first bill that came in.
    EXPECT_EQ(Project().BillsData().GetCurrentBill(), &cut);
    EXPECT_GT(GrandTotal(), total);
    EXPECT_EQ(Project().OpManager().UndoCount(), undoDepth + 1);

    // The first Undo has to bring the replaced bill back, as the second one takes back its
    // creation.
    Undo();
    Undo(); // the new bill
    EXPECT_EQ(Outline(*Earthwork().Parent()), before);
}

TEST_F(TakeoffFixture, ExcelBlockUpdatesTheQuantitiesOfItsBills)
{
    Earthwork().MakeCurrent();
    const TKvBillsRecord& bill = Earthwork().Record();
    TExcelBlockXMLPort port;
    port.SetProject(Project());
    // The element repeats the bill's own code, B_Code and name, so that it matches the selected
    // bill and only the quantity differs.
    port.SetBlock(Block(
        uR"(<Bills Code="%1" B_Code="%2" Name="%3" Quantity="1500"/>)"_s.arg(bill.Code(), bill.B_Code(), bill.Name())));
    {
        // UpdateFromFile is run inside a step opened here; the braces close it before the result
        // is read.
        const UndoStep step(Project().OpManager(), u"更新Excel块"_s);
        ASSERT_TRUE(port.UpdateFromFile());
    }
    EXPECT_EQ(bill.Quantity(), 1500);
}

class BudgetTakeoff : public TakeoffFixture
{
protected:
    // Replaces the inherited SetUp instead of extending it, so the tests start from a new budget
    // without the bills and rations of the ration project and use its fixed bills.
    void SetUp() override { NewProject(ProjectType::Budget); }
};

TEST_F(BudgetTakeoff, ItemsKeepTheNumbersThatFormulasName)
{
    const QString land = Bill(FixedBill::Land).GetName();
    // The nesting of the elements gives the tree here, not the codes. The two outer elements carry
    // the names of fixed bills, and their contents go below those bills.
    Import(TakeoffFile(u"Xmj", uR"(
        <Bills Code="" Name="%1">
          <Bills Code="102" Name="路基工程" Units="km" DgnQuantity1="2.5">
            <Bills Code="10201" Name="挖方" Units="m3" DgnQuantity1="1000"/>
          </Bills>
          <Bills Code="110" Name="专项费用"><Bills Code="11001" Name="施工场地建设费"/><Bills Code="11002" Name="安全生产费"/></Bills>
        </Bills>
        <Bills Code="" Name="%2"><Bills Code="20101" Name="永久征用土地"/><Bills Code="202" Name="拆迁"/></Bills>)"_s
                                   .arg(Bill(FixedBill::BuildingWorks).GetName(), land)));

    EXPECT_EQ(Outline(Bill(FixedBill::BuildingWorks)),
              u"102 路基工程|  10201 挖方|110 专项费用|  11001 施工场地建设费|  11002 安全生产费"_s);
    // These items must become the existing fixed bills and not new ones with the same text, since
    // formulas refer to them by number. The same holds for bill 22 below.
    EXPECT_EQ(Bill(FixedBill::SpecialFees).GetCode(), u"110");
    EXPECT_EQ(Bill(FixedBill::SiteConstruction).GetCode(), u"11001");
    EXPECT_EQ(Bill(FixedBill::SafetyFee).GetCode(), u"11002");
    EXPECT_EQ(Bill(22).GetName(), u"永久征用土地");
    // 拆迁补偿费 is 23; another name is a bill like any other.
    EXPECT_NE(BillOfCode(u"202"_s).ID(), 23);
    // DgnQuantity1 is stored as the design quantity of the item.
    EXPECT_EQ(BillOfCode(u"10201"_s).Record().DesignQuantity(), 1000);
}

TEST_F(BudgetTakeoff, ItemsAfterTheRationsOfAnItemAreRefused)
{
    const QString before = Outline(Bill(FixedBill::BuildingWorks));
    ExpectHint(u"操作失败，无法确定XML文件中“10201 挖方”在清单中的位置，无法导入！"_s);
    // The ration list of 102 is empty, yet a bill after it is refused: the order of the elements
    // counts, not whether there are rations.
    Import(TakeoffFile(u"Xmj", uR"(
        <Bills Code="" Name="%1">
          <Bills Code="102" Name="路基工程"><RationList/><Bills Code="10201" Name="挖方"/></Bills>
        </Bills>)"_s.arg(Bill(FixedBill::BuildingWorks).GetName())));
    EXPECT_EQ(Outline(Bill(FixedBill::BuildingWorks)), before);
}

TEST_F(BudgetTakeoff, FlatFileIsRefused)
{
    // The counterpart of the Xmj file refused by a bills section. The name x belongs to no bill
    // named here, yet the hint is about the project type.
    ExpectHint(u"操作失败，XML文件与当前项目的项目类型不匹配！"_s);
    Import(TakeoffFile(u"Gcl", uR"(<Bills b_Code="" Name="x"/><Bills b_Code="101" Name="通则"/>)"_s));
}

} // namespace
} // namespace kovalt
