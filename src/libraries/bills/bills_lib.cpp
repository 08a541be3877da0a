/*
 * Loads a library of standard bills into a table, lays a tree over it through a view, and answers
 * lookups by code, name and position. Exact lookups go through the table's indexes, while FindItem
 * walks the tree. Open must succeed first: it repairs the links, fills the table, activates the
 * tree and reads the drawing items, which are kept apart by bill ID. The tree's active state is
 * what tells whether the library is open.
 */
#include "libraries/bills/bills_lib.h"

#include "foundation/messages/message_boxes.h"
#include "libraries/library_files.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

using Col = StdBillRecord::Col;

// By StdBillText.
constexpr std::array kTextColumns = {Col::Code, Col::B_Code, Col::Name,         Col::Unit,      Col::MemoStr,
                                     Col::Fee,  Col::Expr,   Col::OfficialCode, Col::JobContent};

// The cast turns a negative value into a huge one, so a single comparison covers both ends of the
// range.
bool IsTextColumn(StdBillText text)
{
    return static_cast<std::size_t>(text) < kTextColumns.size();
}

// The tree reads a null link as 0, which may well be an item's ID.
void ClearAbsentLinks(SqlDatabase& database)
{
    // An item that is its own parent would never lead up to a top level, so it becomes a top-level
    // item. A ParentID of 0 can stay, because MeansTopLevel accepts it.
    database.Execute(u"UPDATE BillsTree SET ParentID = -1 WHERE ParentID IS NULL OR ParentID = ID");
    database.Execute(u"UPDATE BillsTree SET NextID = -1 WHERE NextID IS NULL OR NextID = 0");
}

} // namespace

QString TStdBillNode::GetText(StdBillText text) const
{
    // A node without a record and a value outside the columns both give an empty text.
    return GetRecord() && IsTextColumn(text) ? GetRecord()->Get(kTextColumns[static_cast<int>(text)]) : QString();
}

void TStdBillNode::SetText(StdBillText text, const QString& value)
{
    if (GetRecord() && IsTextColumn(text))
        GetRecord()->Set(kTextColumns[static_cast<int>(text)], value);
}

int TStdBillNode::StaticID() const
{
    // The null check keeps an item without a fixed bill from passing for one with ID 0.
    return GetRecord() && !GetRecord()->IsNull(Col::StaticID) ? GetRecord()->StaticID() : -1;
}

TBillsLibData::TBillsLibData()
    : m_table(u"BillsTree"_s)
    , m_view(m_table)
{
    // These four indexes match the field lists that the Locate calls below pass; a new combination
    // there needs its index here.
    m_table.AddIndex(u"idxCode", u"Code");
    m_table.AddIndex(u"idxCodeName", u"Code;Name");
    m_table.AddIndex(u"idxB_Code", u"B_Code");
    m_table.AddIndex(u"idxB_CodeName", u"B_Code;Name");
    m_tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
    m_tree.SetDataView(&m_view);
}

void TBillsLibData::Open()
{
    // Reading comes before any change to the members, so a file that cannot be read leaves the
    // former library in place.
    const std::unique_ptr<SqlDatabase> database = ReadDatabaseFile(m_fileName);
    ClearAbsentLinks(*database);
    // The nodes stand for records of the table, so the tree is off while these are replaced. If
    // reading the table throws, it stays off and IsOpen gives false.
    m_tree.SetActive(false);
    ReadLibraryTable(m_table, *database);
    m_tree.SetActive(true);
    LoadDrawingItems(*database);
}

void TBillsLibData::LoadDrawingItems(SqlDatabase& database)
{
    // Cleared before the check, so that a library without this table does not keep the items of
    // the file opened before it.
    m_drawingItems.clear();
    if (!database.TableExists(u"DrawingQuantity"))
        return;
    ForEachRow(
        database, u"SELECT BillsID, Name, Units, DesignQuantity, MemoStr FROM DrawingQuantity ORDER BY ID",
        [this](const SqlStatement& row) {
            m_drawingItems[row.IntAt(0)].push_back({row.TextAt(1), row.TextAt(2), row.DoubleAt(3), row.TextAt(4)});
        });
}

TStdBillNode* TBillsLibData::CollectAncestors(TStdBillNode& node, std::vector<TStdBillNode*>& ancestors)
{
    TStdBillNode* top = &node;
    // emplace_back gives the new last element, which moves `top` one level up. For C below B below
    // A this appends B and A and returns A. Entries already in the list stay.
    while (TStdBillNode* parent = top->Parent())
        top = ancestors.emplace_back(parent);
    return top;
}

StdBillRecord* TBillsLibData::FindByCode(const QString& code) const
{
    return code.isEmpty() || !m_table.Active() ? nullptr : m_table.Locate(u"Code", code);
}

StdBillRecord* TBillsLibData::FindBySubItemCode(const QString& bCode) const
{
    return bCode.isEmpty() || !m_table.Active() ? nullptr : m_table.Locate(u"B_Code", bCode);
}

TBillsLibData::Entry TBillsLibData::LookupNameUnit(const QString& code) const
{
    const StdBillRecord* item = FindByCode(code);
    return item ? Entry{code, item->Name(), item->Unit()} : Entry{code, {}, {}};
}

std::optional<TBillsLibData::Entry> TBillsLibData::FirstChildOf(const QString& code) const
{
    if (code.isEmpty())
        return {};
    const StdBillRecord* item = FindByCode(code);
    const TStdBillNode* node = item ? m_tree.FindNode(item->ID()) : nullptr;
    // An unknown code and an item without children end alike: "101" gives "10101" with no name or
    // unit.
    if (!node || !node->HasChildren())
        return Entry{code + u"01"_s, {}, {}};
    const StdBillRecord& child = *node->FirstChild()->GetRecord();
    return Entry{child.Code(), child.Name(), child.Unit()};
}

TStdBillNode* TBillsLibData::FindItem(const QString& code, const QString& name, int firstRow) const
{
    if (code.isEmpty() && name.isEmpty())
        return nullptr;
    for (TStdBillNode* node = m_tree.GetNode(firstRow); node; node = node->NextNode()) {
        const StdBillRecord* item = node->GetRecord();
        // An empty code passes the first test, and an empty name is contained in every name, so
        // either can be left out. The comparisons are case-sensitive. Starting again from the row
        // of a hit finds the same item.
        if (item && (code.isEmpty() || item->Code().startsWith(code) || item->B_Code().startsWith(code)) &&
            item->Name().contains(name))
            return node;
    }
    return nullptr;
}

bool TBillsLibData::IsStaticIDTaken(const TStdBillNode& node, const ProjectBillFinder& findProjectBill)
{
    const int id = node.StaticID();
    // Only a positive ID is looked up, so items without a fixed bill are never taken.
    const std::optional<Entry> bill = id > 0 ? findProjectBill(id) : std::nullopt;
    // With the same name the project already has this very bill, so the answer is true without a
    // message.
    if (bill && bill->name != node.GetText(StdBillText::Name)) {
        ShowHintMessage(u"固定ID(%1)已被清单“%2”占用，添加失败，可先将其删除然后再添加。"_s.arg(
            QString::number(id), bill->code + bill->name));
    }
    return bill.has_value();
}

std::optional<bool> TBillsLibData::FindIsQDYS(const QString& code, const QString& bCode, const QString& name) const
{
    if (!m_table.Active() || (code.isEmpty() && bCode.isEmpty()))
        return {};
    // The B_Code counts only when the code is empty; it is no second try after a code that was not
    // found. The name must match too. An empty result means "no such item", unlike false.
    const StdBillRecord* item =
        code.isEmpty() ? m_table.Locate(u"B_Code;Name", {bCode, name}) : m_table.Locate(u"Code;Name", {code, name});
    return item ? std::optional(item->IsQDYS()) : std::nullopt;
}

} // namespace kovalt
