/*
 * Writes the two gathered trees into a new SQLite database by walking each from its root down.
 * Every merged section item gets a row, followed by the records of the sections behind it with
 * their bills, quantity lines and locations; the template of bills goes into two tables of its
 * own. The rows refer to one another by IDs that the nodes already carry, so TTempGather must have
 * mapped the bills first, or their template IDs are still -1. Tables and rows are made in one
 * transaction on a sibling of the target file.
 */
#include "interchange/metering/metering_export.h"

#include "data/schema/schemas.h"
#include "interchange/metering/gather_trees.h"
#include "platform/files.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

/// Each drawing number or position of an item is the first of its kind for the metering system.
constexpr int kLocationSerial = 1;

SqlStatement Insert(SqlDatabase& database, const QString& table, const QStringList& columns)
{
    return database.Prepare(InsertStatement(table, columns));
}

/// The rows of one export, in the order the trees are walked.
class MeteringWriter
{
public:
    // Each column list fixes the order of the values in the matching Run call, so the two must be
    // changed together. The statements are prepared here, which needs the tables to exist before a
    // writer is made.
    explicit MeteringWriter(SqlDatabase& database)
        : m_partial(Insert(database, u"HCM_PB_Partial"_s,
                           {u"Partial_ID"_s, u"Parent_ID"_s, u"Code"_s, u"Name"_s, u"Unit_Name"_s, u"Remark"_s}))
        , m_bdp(Insert(database, u"HCM_PB_BDP"_s,
                       {u"BDP_ID"_s, u"ParentBD_PID"_s, u"Partial_ID"_s, u"Code"_s, u"Name"_s, u"Unit_Name"_s,
                        u"Contract_Quantity1"_s, u"Contract_Quantity2"_s, u"Remark"_s, u"BD_Code"_s}))
        , m_boq(Insert(database, u"HCM_PB_BOQ"_s,
                       {u"BOQ_ID"_s, u"BOQModel_ID"_s, u"BDP_ID"_s, u"Remark"_s, u"Contract_Quantity"_s,
                        u"Contract_Price"_s, u"Contract_Amount"_s, u"BD_Code"_s}))
        , m_boqDetail(Insert(database, u"HCM_PB_BOQ_Detail"_s,
                             {u"BOQDetail_ID"_s, u"BOQ_ID"_s, u"BOQModelDetail_ID"_s, u"Contract_Quantity1"_s,
                              u"Contract_Quantity2"_s, u"Remark"_s, u"BD_Code"_s}))
        , m_location(
              Insert(database, u"HCM_PB_BDP_MapLocation"_s,
                     {u"MapLocation_ID"_s, u"BDP_ID"_s, u"Type"_s, u"Drawing_Number"_s, u"Location"_s, u"Serial"_s}))
        , m_model(Insert(database, u"HCM_PB_BOQModel"_s,
                         {u"BOQModel_ID"_s, u"Parent_ID"_s, u"Code"_s, u"Name"_s, u"Unit_Name"_s, u"Remark"_s}))
        , m_modelDetail(Insert(database, u"HCM_PB_BOQModel_Detail"_s,
                               {u"Detail_ID"_s, u"BOQModel_ID"_s, u"Name"_s, u"Unit_Name"_s}))
    {
    }

    // From the first top-level node, so that an item that sorts before the first one gathered is not lost.
    void WriteSectionItems(const TdsGatherNode::List& siblings);
    void WriteBillTemplate(const TTempGclNode::List& siblings);

private:
    void WriteSectionItem(const TdsGatherNode& node, const TXmjNode& item);
    void WriteBill(const TXmjNode& item, const TGclNode& bill);

    SqlStatement m_partial;
    SqlStatement m_bdp;
    SqlStatement m_boq;
    SqlStatement m_boqDetail;
    SqlStatement m_location;
    SqlStatement m_model;
    SqlStatement m_modelDetail;
};

// Depth first: the row of a node precedes the rows of its children, and an empty list of children
// ends the recursion.
void MeteringWriter::WriteSectionItems(const TdsGatherNode::List& siblings)
{
    for (const auto& node : siblings) {
        m_partial.Run({node->ID(), node->ParentID(), node->code, node->name, node->units, node->memoStr});
        // A merged item can hold records from several sections, and each becomes a row of its own
        // that points back to this node.
        for (const TXmjNode& item : node->sections)
            WriteSectionItem(*node, item);
        WriteSectionItems(node->Children());
    }
}

void MeteringWriter::WriteSectionItem(const TdsGatherNode& node, const TXmjNode& item)
{
    // Two hierarchies meet in this row: ParentBD_PID takes the record's own parentId, while
    // Partial_ID takes the ID of the merged node. The tender name goes into BD_Code, as it does
    // for bills and quantity lines, so that rows of different tenders can be told apart.
    m_bdp.Run({item.id, item.parentId, node.ID(), item.code, item.name, item.units, item.dgnQuantity1,
               item.dgnQuantity2, item.memoStr, item.tenderName});
    for (const TGclNode& bill : item.bills)
        WriteBill(item, bill);
    // The value of the enum is stored as it is, 1 for a drawing number and 2 for a position, so
    // renumbering Kind would change the exported data.
    for (const TXmjDgnDetail& position : item.positions)
        m_location.Run({position.id, item.id, static_cast<int>(position.flag), position.drawingCode, position.pos,
                        kLocationSerial});
}

void MeteringWriter::WriteBill(const TXmjNode& item, const TGclNode& bill)
{
    // The total is written as the bill holds it and is not worked out from quantity and price
    // here.
    m_boq.Run(
        {bill.id, bill.tempId, item.id, bill.memoStr, bill.quantity, bill.price, bill.totalPrice, bill.tenderName});
    // The tempId of a line is the ID of a TTempDgnDetail of the template bill, which
    // WriteBillTemplate writes as Detail_ID.
    for (const TGclDgnDetail& detail : bill.details)
        m_boqDetail.Run({detail.id, bill.id, detail.tempId, detail.dgnQuantity1, detail.dgnQuantity2, detail.memoStr,
                         detail.tenderName});
}

void MeteringWriter::WriteBillTemplate(const TTempGclNode::List& siblings)
{
    for (const auto& node : siblings) {
        m_model.Run({node->ID(), node->ParentID(), node->code, node->name, node->units, node->memoStr});
        // TTempDgnDetail declares units before name, but the table takes the name first.
        for (const TTempDgnDetail& detail : node->details)
            m_modelDetail.Run({detail.id, node->ID(), detail.name, detail.units});
        WriteBillTemplate(node->Children());
    }
}

} // namespace

void ExportMeteringDatabase(TdsGatherTree& gatherTree, TTempGclTree& tempTree, const QString& fileName)
{
    ReplaceFileWith(fileName, [&](const QString& siblingPath) {
        // The locals go in reverse order at the end of the lambda: the writer with its statements,
        // then the transaction, then the database they all depend on.
        SqlDatabase database(siblingPath, SqlDatabase::Mode::Create);
        SqlTransaction transaction(database);
        CreateTables(database, MeteringExportSchema());
        MeteringWriter writer(database);
        // The roots get no rows themselves; the export starts with their children.
        writer.WriteSectionItems(gatherTree.Root().Children());
        writer.WriteBillTemplate(tempTree.Root().Children());
        // An exception from any row above skips the commit and leaves through ReplaceFileWith.
        transaction.Commit();
    });
}

} // namespace kovalt
