/*
 * Maps the bills of the sections onto one template tree and copies from the library only the
 * branches that some bill needs. The constructor opens the library and indexes it by code; Gather
 * then takes an equal template bill, or makes one under the parent that ParentFor finds. The
 * private methods call one another to build missing ancestors, upper ones first. They work on the
 * tree that Gather puts into m_tempTree, so they must not run before it.
 */
#include "interchange/metering/temp_gather.h"

#include "interchange/metering/gather_trees.h"
#include "platform/number_format.h"

#include <cstdlib>

namespace kovalt {
namespace {

/// Two whole chapter numbers this close belong to the same part of the library.
constexpr int kChapterSpan = 100;

/// Libraries keep the item number in B_Code, or, where that is empty, in Code.
QString LibraryCode(const TStdBillNode& bill)
{
    const QString bCode = bill.GetText(StdBillText::B_Code);
    return bCode.isEmpty() ? bill.GetText(StdBillText::Code) : bCode;
}

/// 203-1-a gives 203-1; a code of one part gives nothing.
QString ParentCode(const QString& code)
{
    const qsizetype dash = code.lastIndexOf(u'-');
    return dash < 0 ? QString() : code.left(dash);
}

std::optional<int> NonZeroWholeNumber(const QString& code)
{
    const auto number = TryStrToInt(code);
    return number && *number != 0 ? number : std::nullopt;
}

} // namespace

TTempGather::TTempGather(const QString& standardFileName)
{
    m_library.SetFileName(standardFileName);
    m_library.Open();
    // The index holds pointers into the tree of m_library, so the library must stay loaded for as
    // long as this object maps bills.
    for (const TStdBillNode* bill : m_library.Tree().Nodes()) {
        const QString code = LibraryCode(*bill).toCaseFolded();
        if (!code.isEmpty() && !m_libraryByCode.contains(code))
            m_libraryByCode.insert(code, bill);
    }
}

const TStdBillNode* TTempGather::FindLibraryBill(const QString& code) const
{
    // For a code that is not in the index, value gives a null pointer.
    return code.isEmpty() ? nullptr : m_libraryByCode.value(code.toCaseFolded());
}

void TTempGather::Gather(TdsGatherTree& gatherTree, TTempGclTree& tempTree)
{
    m_tempTree = &tempTree;
    for (TdsGatherNode* node : gatherTree.Nodes()) {
        if (!node->hasBills)
            continue;
        for (TXmjNode& section : node->sections) {
            for (TGclNode& bill : section.bills) {
                // All three texts must agree, so bills with the same code but another name or unit
                // get template bills of their own.
                TTempGclNode* target = tempTree.Find(bill.bCode, bill.name, bill.units);
                if (!target) {
                    TTempGclNode* parent = ParentFor(bill.bCode);
                    // ParentFor may add nodes itself, so the insertion point is worked out only
                    // after it has returned.
                    target = &tempTree.Add(parent, tempTree.InsertionPoint(parent, bill.bCode));
                    target->code = bill.bCode;
                    target->name = bill.name;
                    target->units = bill.units;
                    target->madeForSectionBill = true;
                }
                target->bills.push_back(&bill);
                bill.tempId = target->ID();
                // Lines with the same name and units share one kind within this template bill.
                for (TGclDgnDetail& detail : bill.details) {
                    TTempDgnDetail* kind = target->FindDetail(detail.name, detail.units);
                    if (!kind)
                        kind = &target->details.emplace_back(
                            TTempDgnDetail{tempTree.NewDetailID(), detail.units, detail.name});
                    detail.tempId = kind->id;
                }
            }
        }
    }
}

// The bill's own place in the library counts first, then that of its parent code. If the library
// has neither 203-1-x nor 203-1, a node with the bare code 203-1 is made, and its parent is sought
// in the same way, one code part shorter each time. Null stands for the top level.
TTempGclNode* TTempGather::ParentFor(const QString& code)
{
    const TStdBillNode* libraryParent = nullptr;
    if (const TStdBillNode* own = FindLibraryBill(code))
        libraryParent = own->Parent();
    else
        libraryParent = FindLibraryBill(ParentCode(code));
    if (libraryParent)
        return TemplateOf(*libraryParent);
    const QString parentCode = ParentCode(code);
    return parentCode.isEmpty() ? nullptr : CodeOnlyNode(parentCode);
}

TTempGclNode* TTempGather::TemplateOf(const TStdBillNode& libraryBill)
{
    const QString code = LibraryCode(libraryBill);
    const QString name = libraryBill.GetText(StdBillText::Name);
    const QString unit = libraryBill.GetText(StdBillText::Unit);
    // Any equal node will do, even one that was made for a section's bill.
    if (TTempGclNode* node = m_tempTree->Find(code, name, unit))
        return node;
    TTempGclNode* parent = libraryBill.Parent() ? TemplateOf(*libraryBill.Parent()) : nullptr;
    TTempGclNode& node = m_tempTree->Add(parent, m_tempTree->InsertionPoint(parent, code));
    node.code = code;
    node.name = name;
    node.units = unit;
    return &node;
}

/// A heading that the library lacks, known by its code alone.
TTempGclNode* TTempGather::CodeOnlyNode(const QString& code)
{
    // The empty name and units are part of the search, so a named bill with the same code is not
    // taken for this heading.
    if (TTempGclNode* node = m_tempTree->Find(code, QString(), QString()))
        return node;
    TTempGclNode* parent = nullptr;
    if (code.contains(u'-'))
        parent = ParentFor(code);
    else
        parent = NeighbourChapterParent(code);
    TTempGclNode& node = m_tempTree->Add(parent, m_tempTree->InsertionPoint(parent, code));
    node.code = code;
    return &node;
}

/// A section number that the library lacks goes beside the first library section within the same hundred.
TTempGclNode* TTempGather::NeighbourChapterParent(const QString& code)
{
    const auto number = NonZeroWholeNumber(code);
    if (!number)
        return nullptr;
    // Distance decides: for 215, a library code 203 fits at 12 apart, while 315 at 100 apart does
    // not. The new section gets the parent of the one that fits and so becomes its sibling.
    for (const TStdBillNode* bill : m_library.Tree().Nodes()) {
        const QString libraryCode = LibraryCode(*bill);
        if (const auto other = NonZeroWholeNumber(libraryCode); other && std::abs(*other - *number) < kChapterSpan)
            return ParentFor(libraryCode);
    }
    return nullptr;
}

} // namespace kovalt
