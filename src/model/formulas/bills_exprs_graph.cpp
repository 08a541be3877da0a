/*
 * Translates formulas between the stored form and the one that the user reads. Typed text is
 * handled by DisplayToStored for the names in braces and by ResolveRowReferences for the rows,
 * while StoredToDisplay turns both back. Rows follow a bill's place in the tree and stored numbers
 * its ID, so a stored formula still means the same bill after rows have moved. Where a number is
 * turned into a name, functions are looked up before bills.
 */
#include "model/formulas/bills_exprs_graph.h"

#include "foundation/expressions/exp_parser.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_tree.h"
#include "model/formulas/formula_functions.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {

namespace {

constexpr int kNameByNumber = 2; // a flag of the graph's request for a name

QString Reference(int number)
{
    return u'@' + QString::number(number);
}

QString Braced(const QString& name)
{
    return u'{' + name + u'}';
}

} // namespace

TKvBillsExprsGraph::TKvBillsExprsGraph(TKvProject& project)
    : m_project(project)
{
    // The callback holds this object's address, so the graph must stay where it was built.
    SetOnGetNodeName([this](int number, int flags) { return GetFormulaNodeName(number, flags); });
    // A value depends on the side and on who asks, so none outlasts its evaluation.
    SetOnCalculated([](int, FormulaContext, std::optional<double>) { return false; });
}

std::optional<int> TKvBillsExprsGraph::ParseReference(const QString& name) const
{
    if (!name.startsWith(u'F', Qt::CaseInsensitive))
        return {};
    // F12 asks for index 11 and gives that bill's ID. Anything after the F that is no number
    // converts to 0 and asks for index -1.
    const TKvBillsItem* item = m_project.BillsTree().GetItem(QStringView(name).sliced(1).toInt() - 1);
    return item ? std::optional(item->ID()) : std::nullopt;
}

QString TKvBillsExprsGraph::DisplayToStored(const QString& text) const
{
    if (Trim(text).isEmpty())
        return {};
    QString stored;
    qsizetype open = -1; // in `stored`: the last brace that is not closed
    for (const QChar character : text) {
        stored += character;
        if (character == u'{') {
            // A second opening brace takes over from the first, so in "{a{b}" only "b" is looked
            // up.
            open = stored.size() - 1;
        } else if (character == u'}' && open >= 0) {
            const QString name = Trim(stored.sliced(open + 1).chopped(1));
            // In "2*{name}" the brace is at 2, so "2*" is kept and the reference follows. An
            // unknown name stays as typed, braces included.
            if (const auto number = FunctionNumberOf(m_project.GetProjType(), name))
                stored = stored.first(open) + Reference(*number);
            open = -1;
        }
    }
    return stored;
}

QString TKvBillsExprsGraph::ResolveRowReferences(const QString& text) const
{
    QString resolved;
    for (TExpParser parser(text); parser.Token() != TokenKind::End; parser.NextToken()) {
        const auto id = parser.Token() == TokenKind::Symbol ? ParseReference(parser.TokenString()) : std::nullopt;
        // A symbol that names no row, such as one past the end of the tree, goes through
        // unchanged.
        resolved += id ? Reference(*id) : parser.TokenString();
    }
    return resolved;
}

QString TKvBillsExprsGraph::StoredToDisplay(const QString& text) const
{
    QString shown;
    for (TExpParser parser(text); parser.Token() != TokenKind::End; parser.NextToken()) {
        if (!parser.IsCharacter(u'@')) {
            shown += parser.TokenString();
            continue;
        }
        // The parser gives "@" and its number as two tokens. An "@" at the very end, or before
        // something that is no number, is kept as it is.
        if (parser.NextToken() == TokenKind::End)
            return shown + u'@';
        const auto number = parser.TokenInt();
        shown += number ? DisplayName(*number) : u'@' + parser.TokenString();
    }
    return shown;
}

QString TKvBillsExprsGraph::DisplayName(int number) const
{
    if (const auto name = FunctionNameOf(m_project.GetProjType(), number))
        return Braced(*name);
    const TKvBillsItem* item = m_project.BillsTree().FindItem(number);
    // Adding 1 undoes the subtraction in ParseReference. A number without a bill keeps its stored
    // form, so it is not lost from the text.
    return item ? u'F' + QString::number(item->FlatIndex() + 1) : Reference(number);
}

QString TKvBillsExprsGraph::GetFormulaNodeName(int number, int flags) const
{
    if (const auto name = FunctionNameOf(m_project.GetProjType(), number))
        return Braced(*name);
    if (flags & kNameByNumber)
        return Reference(number);
    // Here a bill goes by its name in braces, not by its row, and an unknown number gives an empty
    // name.
    const TKvBillsItem* item = m_project.BillsTree().FindItem(number);
    return item ? Braced(item->GetName()) : QString();
}

} // namespace kovalt
