/*
 * Finds codes used in conflicting forms and records them as groups in the error list. Check makes
 * three passes: siblings of one code in the gather tree, siblings of one code in the temporary
 * bill tree, then bills that found no section item. The first two share one recursive search,
 * which is told through callbacks what counts as already reported and what to do with a run. The
 * hasError flags set on the nodes stay in the trees after the check.
 */
#include "interchange/metering/data_checker.h"

#include "interchange/metering/error_list.h"
#include "interchange/metering/gather_trees.h"
#include "platform/text_encoding.h"

#include <functional>

namespace kovalt {
namespace {

/// Calls `conflict` with each node that opens a run of later siblings sharing its code, and those siblings, the node
/// first; then goes down. `isMarked` tells nodes that an earlier run has taken.
template <class Node>
void FindSharedCodes(const typename Node::List& siblings, const std::function<bool(const Node&)>& isMarked,
                     const std::function<void(const std::vector<Node*>&)>& conflict)
{
    // Only siblings are compared with each other, ignoring case. With the codes A, B, a, the run
    // opened at A is {A, a}; the last node opens none if the callback has marked it.
    for (auto node = siblings.begin(); node != siblings.end(); ++node) {
        const QString& code = (*node)->code;
        if (!code.isEmpty() && !isMarked(**node)) {
            std::vector<Node*> run{node->get()};
            for (auto later = std::next(node); later != siblings.end(); ++later) {
                if (SameText((*later)->code, code))
                    run.push_back(later->get());
            }
            if (run.size() > 1)
                conflict(run);
        }
        // Marked nodes are descended into as well, since their children may clash among
        // themselves.
        FindSharedCodes<Node>((*node)->Children(), isMarked, conflict);
    }
}

// A node without children is its own leaf, so a childless node of a run is visited too.
void ForEachLeaf(TTempGclNode& node, const std::function<void(TTempGclNode&)>& visit)
{
    if (node.Children().empty()) {
        visit(node);
        return;
    }
    for (const auto& child : node.Children())
        ForEachLeaf(*child, visit);
}

// sectionIndex and hasBills keep their defaults here; the bill grid shows neither.
TErrorDetail BillDetail(const TGclNode& bill)
{
    return {.tenderName = bill.tenderName, .code = bill.bCode, .units = bill.units, .name = bill.name};
}

} // namespace

TGatherDataChecker::TGatherDataChecker(TdsGatherTree& gatherTree, TTempGclTree& tempTree)
    : m_gatherTree(gatherTree)
    , m_tempTree(tempTree)
{
}

void TGatherDataChecker::Check(TErrorList& errors)
{
    FindSharedCodes<TdsGatherNode>(
        m_gatherTree.Root().Children(), [](const TdsGatherNode& node) { return node.hasError; },
        [&errors](const std::vector<TdsGatherNode*>& run) {
            const QString& code = run.front()->code;
            // The same code can clash under several parents; those runs share one group. The
            // pointer stays valid below because only the group's details grow, not the list of
            // groups.
            TXmjErrorNode* group = errors.FindXmjGroup(code);
            if (!group)
                group = &errors.AddXmjGroup(code);
            for (TdsGatherNode* node : run) {
                for (const TXmjNode& section : node->sections)
                    group->details.push_back({.sectionIndex = section.sectionIndex,
                                              .tenderName = section.tenderName,
                                              .code = code,
                                              .units = section.units,
                                              .name = section.name,
                                              .hasBills = node->hasBills});
                node->hasError = true;
            }
        });

    // Only the leaves are marked, so a second node of a run may open a run of its own.
    FindSharedCodes<TTempGclNode>(
        m_tempTree.Root().Children(), [](const TTempGclNode& node) { return node.hasError; },
        [&errors](const std::vector<TTempGclNode*>& run) {
            TGclErrorNode& group = errors.AddGclGroup();
            for (TTempGclNode* node : run) {
                ForEachLeaf(*node, [&group](TTempGclNode& leaf) {
                    for (const TGclNode* bill : leaf.bills)
                        group.details.push_back(BillDetail(*bill));
                    if (!leaf.bills.empty())
                        leaf.hasError = true;
                });
            }
        });

    // The test keeps an empty group from being added, which would raise the error count and bring
    // up the warning before an export.
    if (!m_gatherTree.unplacedBills.empty()) {
        TGclErrorNode& group = errors.AddGclGroup();
        for (const TGclNode& bill : m_gatherTree.unplacedBills)
            group.details.push_back(BillDetail(bill));
    }
}

} // namespace kovalt
