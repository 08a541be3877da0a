/*
 * Stores formulas as nodes that point to the nodes they mention, and refuses a formula that would
 * lead back to its own node. SetExpression clears the node, lets Translate read the text with
 * TExpParser and add the references, and then searches from the node for a cycle; the formula is
 * stored only when both steps succeed. One container owns the nodes and another finds them by ID,
 * so the two must change together. Values, names and notices go through optional hooks.
 */
#include "foundation/expressions/exprs_graph.h"

#include "foundation/ascii.h"
#include "foundation/expressions/exp_parser.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {

TExprsGraphNode* TExprsGraph::FindNode(int id) const
{
    const auto found = m_nodesById.find(id);
    return found == m_nodesById.end() ? nullptr : found->second;
}

TExprsGraphNode& TExprsGraph::FindOrAddNode(int id)
{
    // A new ID yields a null entry, filled through this reference. The nodes live on the heap, so
    // pointers to them stay good while the vector grows.
    auto*& node = m_nodesById[id];
    if (!node)
        node = m_nodes.emplace_back(std::make_unique<TExprsGraphNode>(*this, id)).get();
    return *node;
}

bool TExprsGraph::SetExpression(int id, const QString& text)
{
    const QString compact = DeleteAllSpaces(text);
    if (compact.isEmpty()) {
        RemoveExpression(id);
        return true;
    }

    TExprsGraphNode& node = FindOrAddNode(id);
    // The old references go first, so the search for a cycle sees only those of the new text.
    node.Clear();
    // Even a formula that is given up half-way leaves references, and those must not close a cycle either.
    std::optional<QString> formula;
    try {
        formula = Translate(node, compact);
    } catch (...) {
        DropCycleThrough(node);
        throw;
    }
    const bool closedCycle = DropCycleThrough(node);

    if (!formula || closedCycle) {
        ShowWarningMessage(formula ? u"输入的公式不能被正确计算，因为计算某些变量被循环引用"_s
                                   : u"非法表达式"_s + compact);
        return false;
    }
    node.m_formula = *formula;
    return true;
}

void TExprsGraph::ClearNodeByID(int id)
{
    if (auto* node = FindNode(id))
        node->Clear();
}

void TExprsGraph::Clear()
{
    // The lookup goes first, so it never points to nodes already freed.
    m_nodesById.clear();
    m_nodes.clear();
}

void TExprsGraph::ResetValues()
{
    // The hook runs inside this loop, so it must not add or remove nodes. Its answer does not
    // matter here, as there is no value to keep.
    for (const auto& node : m_nodes) {
        node->m_cachedValue.reset();
        DoCalculated(node->ID(), {.ownerId = -1, .side = -1}, std::nullopt);
    }
}

std::optional<int> TExprsGraph::ParseReference(const QString& name) const
{
    constexpr int kLetters = 26;
    constexpr int kRowShift = 16;
    static const QRegularExpression cellName(u"^([A-Za-z]{1,2})([0-9]+)$"_s);
    const auto match = cellName.match(name);
    bool isCell = false;
    // Also fails when the pattern did not match, as the capture is then empty. The short limits
    // rows to 32767, so the shifted row plus the column fits an int.
    const int row = match.capturedView(2).toShort(&isCell);
    if (!isCell)
        return {};
    int column = 0;
    // Letters count in base 26 from A = 1, so AA is 27. B3 gives 2 + 3 * 65536 = 196610.
    for (const QChar letter : match.capturedView(1))
        column = column * kLetters + (ascii::ToUpper(letter.unicode()) - u'A' + 1);
    return column + (row << kRowShift);
}

double TExprsGraph::DoGetValue(int id, FormulaContext context, FormulaPath path) const
{
    return m_onGetValue ? m_onGetValue(id, context, path) : 0;
}

QString TExprsGraph::DoGetNodeName(int id, int kind) const
{
    const QString name = m_onGetNodeName ? m_onGetNodeName(id, kind) : QString();
    return name.isEmpty() ? u"##"_s + QString::number(id) : name;
}

bool TExprsGraph::DoCalculated(int id, FormulaContext context, std::optional<double> value) const
{
    // Without a hook every value may be kept.
    return !m_onCalculated || m_onCalculated(id, context, value);
}

void TExprsGraph::RemoveExpression(int id)
{
    TExprsGraphNode* node = FindNode(id);
    if (!node)
        return;
    node->Clear();
    // A node that others refer to must stay, without a formula, because their references point to
    // it.
    if (!node->IsReferenced()) {
        m_nodesById.erase(id);
        std::erase_if(m_nodes, [node](const auto& owned) { return owned.get() == node; });
    }
}

std::optional<QString> TExprsGraph::Translate(TExprsGraphNode& node, const QString& text)
{
    QString formula;
    for (TExpParser parser(text); parser.Token() != TokenKind::End; parser.NextToken()) {
        std::optional<int> id;
        if (parser.Token() == TokenKind::Symbol) {
            id = ParseReference(parser.TokenString());
        } else if (parser.IsCharacter(u'@')) {
            parser.NextToken();
            id = parser.TokenInt();
            if (!id)
                return {};
        }
        // An empty ID never equals the node's own, so ordinary tokens pass.
        if (id == node.ID()) {
            ShowWarningMessage(u"节点被循环引用"_s);
            throw Abort();
        }
        // The stored text holds the number that AddReference returns, not the ID. A node mentioned
        // before it has a formula is created here.
        formula += id ? u'@' + QString::number(node.AddReference(FindOrAddNode(*id))) : parser.TokenString();
    }
    return formula;
}

// The graph had no cycle before this node got its references, so any cycle now leads back to the node.
bool TExprsGraph::DropCycleThrough(TExprsGraphNode& node)
{
    // A cycle through the node needs something that refers to it, so a node without referrers
    // skips the search.
    if (!node.IsReferenced())
        return false;
    // Each search has its own number, so marks from earlier ones need no clearing and a node
    // reached by two paths is expanded once.
    const quint64 search = ++m_searchCount;
    for (std::vector pending = node.References(); !pending.empty();) {
        TExprsGraphNode* reached = pending.back();
        pending.pop_back();
        // If 1 refers to 2 and 2 to 3, giving 3 the formula "@1" reaches 1, 2 and then 3 again,
        // and 3 loses its references.
        if (reached == &node) {
            node.Clear();
            return true;
        }
        if (std::exchange(reached->m_lastSearch, search) != search)
            pending.insert(pending.end(), reached->References().begin(), reached->References().end());
    }
    return false;
}

} // namespace kovalt
