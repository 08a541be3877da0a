/*
 * Covers the XML file that a save can write beside the project for other programs. The fixture
 * makes a bills project with one priced bill, and its tests go through Save or SaveAs with the
 * option switched on. A separate test feeds a small database straight to TDataInterface and
 * compares the whole text. Between them they fix the element order, the encoding, the value
 * formats and the file name.
 */
#include "model/project/data_interface.h"

#include "foundation/settings/config_info.h"
#include "model/bills/bills_item.h"
#include "model/model_fixture.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/xml.h"
#include "support/home_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kovalt {
namespace {

class DataInterface : public BillsProject
{
protected:
    void SetUp() override
    {
        BillsProject::SetUp();
        // The slash is there on purpose, as a character that a file name cannot hold.
        Project().BaseData().Property().SetBudgetProjectName(u"一标/K0"_s);
        m_billId =
            AddBill(
                {.code = u"101-1"_s, .name = u"挖土方"_s, .units = u"m3"_s, .quantity = u"10"_s, .unitPrice = u"2.5"_s})
                .ID();
    }

    // Worked out anew on each call, so it follows a changed project name or a SaveAs to another
    // folder.
    QString InterfaceFile() const { return DataInterfaceFileName(Project().BaseData()); }

    int m_billId = 0;
};

TEST_F(DataInterface, NothingIsWrittenWhileTheOptionIsOff)
{
    Save();
    EXPECT_FALSE(QFile::exists(InterfaceFile()));
}

TEST_F(DataInterface, ASaveWritesTheTablesAndThePropertySheetBesideTheFile)
{
    GetConfigInfo().SetOutputInterfaceFile(true);
    // Shows up further down as the False in row 15 of the property sheet.
    Project().BaseData().Property().SetIsCalcGYFeeRate(false);
    // Renames the Code column to 编号 in the output. It has to exist before the save that writes the
    // file.
    WriteScratchFile(WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"IntfDict.dic"_s, "Code=编号\r\n");
    Save();

    // The name's separator would have made a path: it stays in the name.
    EXPECT_EQ(InterfaceFile(), ExtractFilePath(Project().BaseData().FileName()) + u"KVI_一标／K0.xml"_s);
    const QByteArray bytes = ReadFile(InterfaceFile());
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="GBK")")) << bytes.left(60).constData();
    const XmlDocument document = XmlDocument::Parse(bytes);
    EXPECT_EQ(document.Root().Name(), u"Kovalt数据接口"_s);
    QStringList elements;
    for (const XmlElement& element : document.Root().Children())
        elements.push_back(element.Name());
    EXPECT_EQ(elements, (QStringList{u"工程量清单表"_s, u"定额表"_s, u"定额工料机消耗量表"_s, u"工料机汇总表"_s,
                                     u"工料机分项数量表"_s, u"项目属性表"_s}));

    const XmlElement* bill = nullptr;
    for (const XmlElement& record : document.Root().Child(0).Children()) {
        if (record.Attribute(u"编号"_s) == u"101-1")
            bill = &record;
    }
    ASSERT_NE(bill, nullptr);
    // The new name replaces the old one. Quantity and the other fields without a dictionary entry
    // keep their own names.
    EXPECT_FALSE(bill->HasAttribute(u"Code"));
    EXPECT_EQ(bill->Attribute(u"Quantity"_s), u"10"_s);
    EXPECT_EQ(bill->Attribute(u"UnitPrice"_s), u"2.5"_s);
    // The calculated amount, 10 × 2.5.
    EXPECT_EQ(bill->Attribute(u"TotalPrice"_s), u"25"_s);

    const XmlElement& sheet = document.Root().Child(5);
    // Asserted, because the child indexes below rely on it. They count from 0 while 编号 counts from
    // 1, so Child(21) carries 22.
    ASSERT_EQ(sheet.ChildCount(), 22);
    EXPECT_EQ(sheet.Child(3).Attribute(u"名称"_s), u"编制单位"_s);
    // The same name appears twice in a row, so rows cannot be told apart by 名称 alone.
    EXPECT_EQ(sheet.Child(4).Attribute(u"名称"_s), u"编制单位"_s);
    EXPECT_EQ(sheet.Child(10).Attribute(u"数据类型"_s), u"日期"_s);
    EXPECT_EQ(sheet.Child(15).Attribute(u"数值"_s), u"False"_s);
    EXPECT_EQ(sheet.Child(21).Attribute(u"编号"_s), u"22"_s);
}

// Outside programs parse these texts, so every kind of value keeps exactly the form it has always had.
TEST(DataInterfaceFile, EachValueIsWrittenAsItsColumnDeclares)
{
    const TemporaryHome home;
    SqlDatabase database;
    // The declared column type decides the form: a BOOLEAN 1 becomes True, and a DATETIME 45000
    // becomes 2023-03-15, as does 45000.5, whose time of day is dropped. A NULL gives an empty
    // attribute. SQLite keeps 2.5 in an INTEGER column, and it is written as it is.
    database.ExecuteScript(uR"(
        CREATE TABLE T (ID INTEGER, Name VARCHAR(255) COLLATE NOCASE, Price CURRENCY REAL, Quantity DOUBLE,
                        Done BOOLEAN DEFAULT 0, Day DATETIME REAL, Count INTEGER);
        INSERT INTO T VALUES (1, '挖土方 <&">', 12.5, 0.30000000000000004, 1, 45000, 2),
                             (-2, NULL, 1234567.89, 1e-7, 0, NULL, NULL),
                             (3, 'kW·h', 3, 1e15, 0, 45000.5, 2.5);)"_s);
    TDataInterface exporter(database);
    exporter.AddTable(u"明细"_s, u"T"_s, u"ID, Name, Price, Quantity, Done, Day, Count"_s);
    // The pieces form one statement. The IDs 1, -2 and 3 add up to 2, and the prices 12.5,
    // 1234567.89 and 3 to 1234583.39.
    exporter.AddTableSQL(u"合计"_s, {u"Select Sum(ID) As Total, "_s, u"Sum(Price) As Amount From T"_s});
    // No row matches, which still leaves an empty element in the file.
    exporter.AddTableSQLText(u"空表"_s, u"Select ID From T Where ID > 9"_s);
    exporter.SetOutputFileName(home.HomePath(u"KVI_.xml"_s));
    exporter.Export();

    // The · of kW·h is GBK's, not gb2312's: the file declares what it holds.
    const QString expected = uR"(<?xml version="1.0" encoding="GBK"?>
<Kovalt数据接口>
  <明细>
    <数据记录 ID="1" Name="挖土方 &lt;&amp;&quot;&gt;" Price="12.5" Quantity="0.3" Done="True" Day="2023-03-15" Count="2"/>
    <数据记录 ID="-2" Name="" Price="1234567.89" Quantity="1E-7" Done="False" Day="" Count=""/>
    <数据记录 ID="3" Name="kW·h" Price="3" Quantity="1E15" Done="False" Day="2023-03-15" Count="2.5"/>
  </明细>
  <合计>
    <数据记录 Total="2" Amount="1234583.39"/>
  </合计>
  <空表/>
</Kovalt数据接口>
)"_s;
    const QByteArray bytes = ReadFile(home.HomePath(u"KVI_.xml"_s));
    // The raw string has bare line feeds and the file has CRLF. The copy is needed because
    // replace() changes the string it is called on.
    EXPECT_EQ(FromGbk(bytes), QString(expected).replace(u"\n"_s, u"\r\n"_s));
    // Looks at the raw bytes, where the dot must be the GBK pair A1 A4.
    EXPECT_TRUE(bytes.contains("kW\xA1\xA4h"));
}

TEST_F(DataInterface, SaveAsWritesIntoTheNewFolder)
{
    GetConfigInfo().SetOutputInterfaceFile(true);
    const QString folder = QDir(GetAppPath()).filePath(u"elsewhere"_s);
    QDir().mkpath(folder);
    ASSERT_TRUE(GetWorkspace().SaveAs(Project(), folder + u"/二标.zvp"_s));
    EXPECT_TRUE(QFile::exists(folder + u"/KVI_一标／K0.xml"_s));

    // An empty name leaves just the prefix and the extension. No save is needed, as the name is
    // read from the property.
    Project().BaseData().Property().SetBudgetProjectName(QString());
    EXPECT_EQ(QFileInfo(InterfaceFile()).fileName(), u"KVI_.xml"_s);
}

TEST_F(DataInterface, AFileThatCannotBeWrittenOnlyWarns)
{
    GetConfigInfo().SetOutputInterfaceFile(true);
    // A folder where the file should go cannot be replaced, whoever runs the test.
    QDir().mkpath(InterfaceFile());
    // Makes the project modified, so that the last check proves that the save itself went through
    // despite the warning.
    Type(Bill(m_billId), u"Quantity", u"20"_s);
    ExpectWarning(u"项目已保存，但接口文件"_s);
    EXPECT_TRUE(GetWorkspace().Save(Project()));
    EXPECT_FALSE(Project().IsModified());
}

} // namespace
} // namespace kovalt
