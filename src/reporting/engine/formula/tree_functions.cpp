#include "reporting/engine/data/value_text.h"
#include "reporting/engine/formula/formula_functions.h"
#include "reporting/engine/formula/id_tree.h"

namespace kovalt {
namespace {

// Both functions start with mode, root, ids, parents, nexts.
enum Argument { kMode, kRoot, kIDs, kParents, kNexts, kChapter, kExtra };
enum ChapterMode { kWithoutChapterRows = 1, kLeafAmountsOnly = 2, kWithDepth = 3 };

std::vector<TKvIDTreeNode> TreeOrder(const FormulaCall& call)
{
    TKvIDTree tree;
    for (int row = 0; row < call.Field(kIDs).Count(); ++row) {
        const auto id = [&call, row](Argument field) {
            const Variant& value = call.Field(field).At(row);
            return IsBlankValue(value) ? -1 : value.ToInt();
        };
        tree.InsertNode(id(kIDs), id(kParents), id(kNexts), row);
    }
    return tree.Nodes();
}

bool StartsWithRoot(const FormulaCall& call, std::span<const TKvIDTreeNode> nodes)
{
    return !nodes.empty() && nodes.front().ID == call[kRoot].Whole();
}

void Rearrange(std::span<TFieldRec* const> fields, std::span<const TKvIDTreeNode> listed)
{
    for (TFieldRec* field : fields) {
        ValueColumn values;
        values.reserve(listed.size());
        for (const TKvIDTreeNode& node : listed)
            values.push_back(field->At(node.Row));
        field->Values = std::move(values);
    }
}

// sorttreechapter(mode, root, ids, parents, nexts, fields…)
void SortTree(const FormulaCall& call)
{
    std::vector<TKvIDTreeNode> nodes = TreeOrder(call);
    if (StartsWithRoot(call, nodes))
        nodes.erase(nodes.begin());
    std::erase_if(nodes, [](const TKvIDTreeNode& node) { return node.Row == TKvIDTreeNode::kNoRow; });
    Rearrange(call.OtherFields(kIDs), nodes);
}

void FillExtraField(TFieldRec& extra, int mode, std::span<const TKvIDTreeNode> listed)
{
    for (size_t row = 0; row < listed.size(); ++row) {
        if (mode == kWithDepth)
            extra.Values[row] = listed[row].Level;
        else if (mode == kLeafAmountsOnly && listed[row].HasChildren)
            extra.Values[row] = 0;
    }
}

// treechapterinsert(mode, root, ids, parents, nexts, chapter, extra, fields…)
void ListByChapter(const FormulaCall& call)
{
    const int mode = call[kMode].Whole();
    const bool listsChapterRows = mode != kWithoutChapterRows && mode != kLeafAmountsOnly;
    const std::vector<TKvIDTreeNode> nodes = TreeOrder(call);
    const int chapterLevel = StartsWithRoot(call, nodes) ? 1 : 0;
    std::vector<TKvIDTreeNode> listed;
    ValueColumn chapters;
    int chapterID = 0;
    for (const TKvIDTreeNode& node : std::span(nodes).subspan(chapterLevel)) {
        if (node.Level < chapterLevel)
            break;
        if (node.Level == chapterLevel)
            chapterID = node.ID;
        if (node.Row != TKvIDTreeNode::kNoRow && (listsChapterRows || node.Level > chapterLevel)) {
            listed.push_back(node);
            chapters.emplace_back(chapterID);
        }
    }
    Rearrange(call.OtherFields(kIDs, call[kChapter].field), listed);
    call.Field(kChapter).Values = std::move(chapters);
    if (call.Count() > kExtra && call[kExtra].field)
        FillExtraField(call.Field(kExtra), mode, listed);
}

constexpr FormulaFunction kFunctions[] = {
    {u"sorttreechapter", "??fffff+", SortTree},
    {u"treechapterinsert", "??ffff+", ListByChapter},
};

} // namespace

std::span<const FormulaFunction> TreeFunctions()
{
    return kFunctions;
}

} // namespace kovalt
