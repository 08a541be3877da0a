/*
 * Reads the chosen sections one after another and merges their bills into a single gather tree.
 * Walk goes down each project's bills: a bill without a list code becomes or joins a tree node,
 * and a leaf bill with one is attached to the entry its section has in the current node. The tree,
 * project, section name and section index are members set before each walk, and the methods below
 * rely on them.
 */
#include "interchange/metering/full_gather.h"

#include "foundation/messages/progress.h"
#include "interchange/metering/gather_trees.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <algorithm>

namespace kovalt {
namespace {

/// Counted nodes start here; the fixed bills of the standard structure keep their own IDs below it.
constexpr int kFirstCountedID = 100;

// Climbs to the topmost ancestor and tests its ID; the chapters bill itself counts as inside.
bool InChapters(const TKvBillsItem& bill)
{
    const TKvBillsItem* top = &bill;
    while (top->Parent())
        top = top->Parent();
    return top->ID() == FixedBill::Chapters;
}

} // namespace

QString TFxFullGather::ListCodeOf(const TKvBillsItem& bill) const
{
    // Outside a bills project B_Code is the final answer, even when empty. In a bills project an
    // empty B_Code falls through to Code, but only below the chapters.
    if (const QString& listCode = bill.GetB_Code(); !listCode.isEmpty() || !m_project->IsBillsProject())
        return listCode;
    return InChapters(bill) ? bill.GetCode() : QString();
}

bool TFxFullGather::IsSectionBill(const TKvBillsItem& bill) const
{
    return !ListCodeOf(bill).isEmpty();
}

// Looks at direct children only, headings of bills included.
bool TFxFullGather::HasSectionBills(const TKvBillsItem& bill) const
{
    return std::ranges::any_of(bill.Children(), [this](const TKvBillsItem* child) { return IsSectionBill(*child); });
}

TFxFullGather::TFxFullGather(TManageProjects& catalogue)
    : m_catalogue(catalogue)
{
}

void TFxFullGather::Gather(TdsGatherTree& tree, std::span<const int> sectionIds)
{
    const ProgressScope progress(static_cast<int>(sectionIds.size()), u"正在处理，请稍候>>>"_s);
    m_tree = &tree;
    // Must come before any node is added, so that counted IDs stay clear of the fixed ones.
    tree.ReserveIDs(kFirstCountedID);
    // The index is the position in sectionIds. A section that is not found is skipped but keeps
    // its number: if the second of three is missing, the others have 0 and 2.
    for (m_sectionIndex = 0; m_sectionIndex < static_cast<int>(sectionIds.size()); ++m_sectionIndex) {
        const TKvProjManagerTreeNode* section = m_catalogue.FindNode(sectionIds[m_sectionIndex]);
        if (!section)
            continue;
        m_tenderName = section->Name();
        SetProgressMessage(u"正在汇总第%1个项目[%2]"_s.arg(m_sectionIndex + 1).arg(m_tenderName));
        // Holds the project open until the end of this pass; m_project must not be used after
        // that.
        const BackgroundSection open(section->FileName(), section->ParentID(), m_tenderName);
        ReadSection(open.Project());
        StepProgress();
    }
}

void TFxFullGather::ReadSection(TKvProject& project)
{
    m_project = &project;
    const auto topLevel = project.BillsTree().TopLevelNodes();
    // Walk follows the sibling links itself, so the first top-level node is enough.
    if (!topLevel.empty())
        Walk(*topLevel.begin(), nullptr);
}

// A null `first` ends the walk at once, so childless items need no test. Bills under a heading
// keep the heading's parent: for item 101 with heading 202 and leaf 202-1, the leaf goes to 101
// and the heading leaves no trace.
void TFxFullGather::Walk(const TKvBillsItem* first, TdsGatherNode* parent)
{
    for (const TKvBillsItem* bill = first; bill; bill = bill->NextSibling()) {
        if (!IsSectionBill(*bill))
            Walk(bill->FirstChild(), &MergeSectionItem(*bill, parent));
        else if (bill->HasChildren())
            Walk(bill->FirstChild(), parent); // a heading of bills: its leaves count
        else
            AddSectionBill(*bill, parent);
    }
}

TdsGatherNode& TFxFullGather::MergeSectionItem(const TKvBillsItem& bill, TdsGatherNode* parent)
{
    const TKvBillsRecord& record = bill.Record();
    const MeteringNodeFields item{.code = record.Code(), .name = record.Name(), .units = record.Units()};
    const bool hasBills = HasSectionBills(bill);
    // The fixed bills of the standard structure meet by their IDs, whatever their codes.
    const bool fixed = bill.ID() < kFirstCountedID;
    // Other bills are looked up under the parent by code, name and units together with hasBills,
    // so a differing form can become a node of its own, which the data checker then finds by its
    // shared code.
    TdsGatherNode* node = fixed ? m_tree->FindFixed(bill.ID()) : m_tree->FindChild(parent, item, hasBills);
    if (!node) {
        node = &m_tree->Add(parent, m_tree->InsertionPoint(parent, item.code), fixed ? bill.ID() : -1);
        // Assigns just the shared base fields and leaves the node's ID and links alone.
        static_cast<MeteringNodeFields&>(*node) = item;
        node->hasBills = hasBills;
    }

    // Walk merges a parent before its children, so this section's entry in the parent already
    // exists when the child asks for its ID. Top-level items get -1.
    const TXmjNode* parentSection = parent ? parent->FindSection(m_sectionIndex) : nullptr;
    TXmjNode& section = node->sections.emplace_back(TXmjNode{
        .id = m_tree->NewXmjID(),
        .parentId = parentSection ? parentSection->id : -1,
        .tenderName = m_tenderName,
        .sectionIndex = m_sectionIndex,
        .code = item.code,
        .name = item.name,
        .units = item.units,
        .dgnQuantity1 = record.DesignQuantity(),
        .dgnQuantity2 = record.DesignQuantity2(),
        .memoStr = record.MemoStr(),
    });
    // Lines whose name has neither word are not taken over.
    for (const TKvDrawingQuantityRecord& line : m_project->BillsData().DrawingQuantities().LinesOfBill(bill.ID())) {
        // A line named 图号位置 is a position.
        if (line.Name().contains(u"位置"))
            section.positions.push_back({.flag = TXmjDgnDetail::Kind::Position,
                                         .id = m_tree->NewPosID(),
                                         .tenderName = m_tenderName,
                                         .pos = line.Name() + line.MemoContext()});
        else if (line.Name().contains(u"图号"))
            section.positions.push_back({.flag = TXmjDgnDetail::Kind::DrawingNumber,
                                         .id = m_tree->NewPosID(),
                                         .drawingCode = line.Name() + line.MemoContext(),
                                         .tenderName = m_tenderName});
    }
    return *node;
}

void TFxFullGather::AddSectionBill(const TKvBillsItem& bill, TdsGatherNode* parent)
{
    const TKvBillsRecord& record = bill.Record();
    TGclNode gcl{
        .id = m_tree->NewGclID(),
        .tenderName = m_tenderName,
        .bCode = ListCodeOf(bill),
        .name = record.Name(),
        .units = record.Units(),
        .price = record.UnitPrice().ToDouble(),
        .quantity = record.Quantity(),
        .totalPrice = record.TotalPrice().ToDouble(),
        .memoStr = record.MemoStr(),
    };
    // The details must be filled in before the bill is moved into its list below.
    for (const TKvDrawingQuantityRecord& line : m_project->BillsData().DrawingQuantities().LinesOfBill(bill.ID()))
        gcl.details.push_back({.id = m_tree->NewGclDetailID(),
                               .tenderName = m_tenderName,
                               .name = line.Name(),
                               .units = line.Units(),
                               .dgnQuantity1 = line.DQuantity1(),
                               .dgnQuantity2 = line.DQuantity2(),
                               .memoStr = line.MemoContext()});
    // A bill with no section item above it has a null parent and is kept aside for the checker to
    // report.
    if (TXmjNode* section = parent ? parent->FindSection(m_sectionIndex) : nullptr)
        section->bills.push_back(std::move(gcl));
    else
        m_tree->unplacedBills.push_back(std::move(gcl));
}

} // namespace kovalt
