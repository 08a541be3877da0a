/*
 * Keeps a project's detail rows in one table and builds trees over them, each for a bill and a
 * kind. Activating the table loads the rows and creates one tree for every pair of bill and kind
 * found in them; any change of state drops the earlier trees. An import of ground XML makes a
 * further tree and fills it parent before children, taking land attributes and fees from a library
 * that is read on first use.
 */
#include "model/details/leaf_trees.h"

#include "data/provider/table_provider.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_item.h"
#include "model/details/land_fee_lib.h"
#include "model/details/land_tree.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <set>

namespace kovalt {

namespace {

using Col = DetailRecord::Col;

constexpr QStringView kGround = u"Ground";
constexpr int kGroupPriceDigits = 2;

// Sets the column only for an amount other than zero, so an empty or zero attribute leaves it as
// the caller cleared it.
void ReadAmount(DetailRecord& row, MoneyColumn column, const QString& text)
{
    if (const Currency amount = text.isEmpty() ? Currency{} : Currency::FromFloat(StrToFloat(text));
        amount != Currency{})
        row.Set(column, amount);
}

void ReadLandAttributes(DetailRecord& row, const XmlElement& element, const TGCTree& tree)
{
    const TGCFeeLib& library = tree.GetProject().LeafTrees().GCFeeLib();
    if (const auto region = library.FindRegion(element.Attribute(u"Region"))) {
        row.SetAreaID(region->areaId);
        row.SetAreaName(region->areaName);
        row.SetAreaCategoryName(region->categoryName);
        row.SetAreaCategoryID(region->categoryId);
    }
    if (const QString kind = element.Attribute(u"RegionType"); !kind.isEmpty()) {
        row.SetGroundKindName(kind);
        row.SetGroundKindID(library.GetGroundKindID(kind));
    }
    // The lookup needs both the region's category and the ground kind, so it must come after both
    // have been set on the row.
    const CompensationFees fees = library.GetCompensationFees(row.GroundKindID(), row.AreaCategoryID());
    row.SetGroundCompFee(Currency::FromFloat(fees.compensation));
    row.SetTilthAssartFee(Currency::FromFloat(tree.AssartFee(row)));
}

void ImportGroundNode(TBaseTree& tree, const XmlElement& element, int parentId)
{
    StepProgress(1, u"正在导入土地：%1 %2"_s.arg(element.Attribute(u"Code"), element.Attribute(u"Name")));
    const TBaseNode& node = tree.ItemOf(*tree.Add(parentId));
    const std::vector<const XmlElement*> children = element.ChildrenNamed(kGround);
    {
        DetailRecord& row = *node.GetRecord();
        // The edit closes with this block, so the row is complete before the first child is added
        // under it.
        const RecordEdit edit(row);
        row.SetCode(element.Attribute(u"Code"));
        row.SetName(element.Attribute(u"Name"));
        row.SetUnits(element.Attribute(u"Units"));
        for (const MoneyColumn column : {Col::Quantity, Col::UnitPrice, Col::TotalPrice})
            row.Clear(column);
        ReadAmount(row, Col::Quantity, element.Attribute(u"Area"));
        ReadAmount(row, Col::UnitPrice, element.Attribute(u"Price"));
        row.SetIsLeaf(children.empty());
        // The cast relies on CreateTree, which makes every Land tree a TGCTree.
        if (tree.Kind() == DetailKind::Land)
            ReadLandAttributes(row, element, static_cast<const TGCTree&>(tree));
    }
    for (const XmlElement* child : children)
        ImportGroundNode(tree, *child, node.ID());
}

// Gives the element and its later siblings of the same name: with A, B and C under one parent,
// starting at B yields B and C. An element without a parent stands alone.
std::vector<const XmlElement*> GroundsFrom(const XmlElement& first)
{
    if (!first.Parent())
        return {&first};
    std::vector<const XmlElement*> grounds = std::as_const(*first.Parent()).ChildrenNamed(kGround);
    grounds.erase(grounds.begin(), std::ranges::find(grounds, &first));
    return grounds;
}

} // namespace

TLeafTreesDM::TLeafTreesDM(TKvProject& project)
    : m_project(project)
    , m_rows(u"cdsAll"_s)
    , m_byId(m_rows.AddIndex(u"idxID", u"ID"))
{
    BindTable(m_rows, project.GetConnection(), u"GroundCompensate"_s);
}

TLeafTreesDM::~TLeafTreesDM() = default;

const TGCFeeLib& TLeafTreesDM::GCFeeLib()
{
    if (!m_feeLib)
        m_feeLib = std::make_unique<TGCFeeLib>(TGCFeeLib::FileName());
    return *m_feeLib;
}

void TLeafTreesDM::SetActive(bool active)
{
    if (m_rows.Active() == active)
        return;
    // The trees go before the table changes state, so that none is left over rows about to be
    // loaded or closed.
    m_trees.clear();
    m_rows.SetActive(active);
    if (active)
        LoadTrees();
}

void TLeafTreesDM::LoadTrees()
{
    // The set removes duplicates: three rows of bill 5 with the same type give a single tree.
    // Collecting first also keeps tree creation out of the walk over the records.
    std::set<std::pair<int, int>> owners;
    for (const DetailRecord& row : m_rows.Records())
        owners.emplace(row.BillID(), row.Type());
    for (const auto& [billId, type] : owners)
        CreateTree(billId, static_cast<DetailKind>(type));
}

// Walks the ID index from its end, past rows whose ID is null: 3, 7 and a null give 8. Without any
// numbered row the result is 1.
int TLeafTreesDM::GetNextID() const
{
    // The last may be the row that is asking, which has no ID yet.
    for (int position = m_byId.RecordCount() - 1; position >= 0; --position) {
        if (const DetailRecord* row = m_byId.GetRecord(position); !row->IsNull(Col::ID))
            return row->ID() + 1;
    }
    return 1;
}

void TLeafTreesDM::WriteRowTotal(int id, Currency total)
{
    DetailRecord* row = m_byId.FindRecord(id);
    if (!row)
        return;
    const RecordEdit edit(*row);
    // The total is set first because the average price is then taken from the row.
    row->SetTotalPrice(total);
    row->SetUnitPrice(RoundMoneyExtended(row->AveragePrice(), kGroupPriceDigits));
}

DetailKind TLeafTreesDM::TreeKindOfBill(const TKvBillsItem& bill)
{
    switch (bill.GetSectionKind()) {
    case BillPart::SurveyAndDesign:
        return DetailKind::SurveyAndDesign;
    case BillPart::Supervision:
        return DetailKind::Supervision;
    case BillPart::Demolition:
        return DetailKind::Demolition;
    case BillPart::TemporaryLand:
        return DetailKind::TemporaryLand;
    default:
        return DetailKind::Land;
    }
}

// The reference stays good while m_trees grows, since the vector moves only the pointers. It ends
// when SetActive changes the state and clears the trees.
TBaseTree& TLeafTreesDM::CreateTree(int billId, DetailKind kind)
{
    std::unique_ptr<TBaseTree> tree = kind == DetailKind::Land ? std::make_unique<TGCTree>(m_project, billId)
                                                               : std::make_unique<TBaseTree>(m_project, kind, billId);
    tree->Initialize();
    return *m_trees.emplace_back(std::move(tree));
}

void TLeafTreesDM::ImportGroundXml(const TKvBillsItem& bill, const XmlElement& element)
{
    if (element.Name() != kGround)
        return;
    TBaseTree& tree = CreateTree(bill.ID(), TreeKindOfBill(bill));
    for (const XmlElement* ground : GroundsFrom(element))
        ImportGroundNode(tree, *ground, kNoNode);
}

} // namespace kovalt
