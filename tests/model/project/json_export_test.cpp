/*
 * Checks the JSON that lists bill items with the resources each takes per unit. Most tests fill
 * bare project tables by hand and compare the exact text, so the key order, the escapes and the
 * closing CRLF all count. Rations tie bills to resource lines, and machine lines are turned into
 * fuel through the MachinePrice table. A last test exports a project to a file.
 */
#include "model/project/json_export.h"

#include "data/schema/schemas.h"
#include "model/model_fixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QDir>

namespace kovalt {
namespace {

class BillResourcesTables : public ::testing::Test
{
protected:
    BillResourcesTables() { CreateTables(m_database, ProjectSchema()); }

    // The id also serves as the serial number, so bills stand in the order of their ids. All are
    // top-level and measured in m3.
    void Bill(int id, const QString& code, const QString& name, double quantity, double price, bool leaf = true)
    {
        m_database.Execute(
            u"INSERT INTO Bills (ID, ParentID, NextSiblingID, SerialNo, FullCode, Name, Units, Quantity, "
            "UnitPrice, IsLeaf) VALUES (?, -1, -1, ?, ?, ?, 'm3', ?, ?, ?)"_s,
            {id, id, code, name, quantity, price, leaf});
    }
    // Type 0 takes its resources from the lines added with Line(). Type 1 is a resource placed
    // straight under the bill, with its own code, name and unit.
    void Ration(int id, int billId, double quantity, int type = 0, const QString& code = {}, const QString& name = {},
                const QString& unit = {})
    {
        m_database.Execute(u"INSERT INTO RationCalcList (ID, SerialNo, BillsItemID, Quantity, Type, Code, Name, Unit) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           {id, id, billId, quantity, type, code, name, unit});
    }
    // The quantity is for one unit of the ration, so the export multiplies it by the ration's
    // quantity.
    void Line(int billId, int rationId, int resourceId, int type, const QString& code, const QString& name,
              const QString& unit, double quantity)
    {
        m_database.Execute(
            u"INSERT INTO GLJList (BillsItemID, RationID, RGLJID, GLJID, Type, Code, Name, Unit, Quantity) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {billId, rationId, resourceId, resourceId, type, code, name, unit, quantity});
    }
    // The id must equal the resourceId of the machine's line. Diesel is per shift, and the other
    // energy columns stay at zero.
    void Machine(int id, double diesel)
    {
        m_database.Execute(
            u"INSERT INTO MachinePrice (ID, CY, ZY, QY, Mei, Dian, Shui, MC) VALUES (?, ?, 0, 0, 0, 0, 0, 0)"_s,
            {id, diesel});
    }

    QByteArray Json() { return BillResourcesJson(m_database); }

    SqlDatabase m_database;
};

TEST_F(BillResourcesTables, NoRationsGiveAnEmptyArray)
{
    // A bill that no ration refers to is left out altogether.
    Bill(10, u"203-1-a"_s, u"挖土方"_s, 100, 10);
    EXPECT_EQ(Json(), "[]\r\n");
}

TEST_F(BillResourcesTables, GroupsBillsOfOneCodeWithTheirResourcesPerUnit)
{
    // Two bills of one item: 100 m3 at 10 with 2 units of a ration that takes 1.5 t of cement each and labour, and
    // 50 m3 at 20 with a bulldozer (half a shift, 40 kg of diesel a shift) and 3 t of cement placed under the bill.
    Bill(10, u"203-1-a"_s, u"挖土方"_s, 100, 10);
    // Shares its code with bill 10, so both end in one item. Its price is the plain mean of 10 and
    // 20, which is 15; weighting by quantity would give 13.33.
    Bill(11, u"203-1-a"_s, u"挖土方"_s, 50, 20);
    // A parent bill, which must not appear in the result.
    Bill(12, u"203-1"_s, u"路基挖方"_s, 0, 0, false);
    Ration(1, 10, 2);
    Line(10, 1, 5, 4, u"5509001"_s, u"水泥"_s, u"t"_s, 1.5);
    // Labour is no material and burns no fuel, so it gets no row among the children.
    Line(10, 1, 7, 1, u"1001001"_s, u"人工"_s, u"工日"_s, 5);
    Line(10, 1, 9, 8, u"8001001"_s, u"压路机"_s, u"台班"_s, 2);
    Machine(9, 0);
    Ration(2, 11, 1);
    Line(11, 2, 8, 8, u"8001002"_s, u"推土机"_s, u"台班"_s, 0.5);
    // Half a shift at 40 kg is 20 kg, and over 150 m3 that is 0.133333.
    Machine(8, 40);
    // Counted in full, then added to the 3 t from ration 1 under the same code: 6 t over 150 m3 is
    // 0.040000.
    Ration(3, 11, 3, 1, u"5509001"_s, u"水泥"_s, u"t"_s);
    // A later item whose name needs escaping, priced by a ration without resources.
    Bill(20, u"204-1"_s, u"填方/\"A\""_s, 10, 0);
    // Enough to bring the bill into the result, with an empty list of children.
    Ration(4, 20, 1);

    // Cement 2 × 1.5 + 3 over 150 m3; diesel 1 × 0.5 × 40 over 150 m3. The roller burns nothing and adds no row.
    EXPECT_EQ(Json(), "[{\"b_code\":\"203-1-a\",\"gljcode\":null,\"name\":\"\\u6316\\u571f\\u65b9\",\"unit\":\"m3\","
                      "\"quantity\":null,\"specs\":null,\"unit_price\":\"15\",\"children\":["
                      "{\"b_code\":null,\"gljcode\":\"3003003\",\"name\":\"\\u67f4\\u6cb9\",\"unit\":\"kg\","
                      "\"quantity\":\"0.133333\",\"specs\":\"\",\"unit_price\":null},"
                      "{\"b_code\":null,\"gljcode\":\"5509001\",\"name\":\"\\u6c34\\u6ce5\",\"unit\":\"t\","
                      "\"quantity\":\"0.040000\",\"specs\":\"\",\"unit_price\":null}]},"
                      "{\"b_code\":\"204-1\",\"gljcode\":null,\"name\":\"\\u586b\\u65b9\\/\\\"A\\\"\",\"unit\":\"m3\","
                      "\"quantity\":null,\"specs\":null,\"unit_price\":\"0\",\"children\":[]}]\r\n");
}

TEST(JsonFileName, EndsInJson)
{
    EXPECT_EQ(WithJsonExtension(u"a"_s), u"a.json"_s);
    // An existing extension is recognised in either case and kept as typed.
    EXPECT_EQ(WithJsonExtension(u"a.JSON"_s), u"a.JSON"_s);
    // Another extension is not replaced; .json goes after it.
    EXPECT_EQ(WithJsonExtension(u"a.txt"_s), u"a.txt.json"_s);
}

using JsonExport = BillsProject;

TEST_F(JsonExport, WritesTheFileOfAProjectWithoutRations)
{
    // The test does not create the 接口 folder itself before exporting into it.
    const QString fileName = QDir(GetAppPath()).filePath(u"UserData/接口/清单.json"_s);
    ExportJSON(Project().BaseData(), fileName);
    EXPECT_EQ(ReadFile(fileName), "[]\r\n");
}

} // namespace
} // namespace kovalt
