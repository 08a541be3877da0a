/*
 * Carries amount formulas between the store and the graph, and flags the bills that have one. A
 * text is live when, once trimmed, it starts with "=" and goes on after it; other texts stay in
 * the store alone. LoadFormulas writes a budget's fixed formulas, then FollowStore compares the
 * store with m_texts and relinks what differs. SetBillFormula goes the other way: a live text must
 * pass the graph before the store is written.
 */
#include "model/formulas/bill_formulas.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_tree.h"
#include "model/formulas/exprs_data.h"
#include "model/formulas/formula_functions.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"

namespace kovalt {

namespace {

constexpr int kFirstProgressiveType = 10000;
// The position makes the type number, from 10000 for the first to 10005 for the last, so a changed
// order changes the types.
constexpr int kProgressiveFees[] = {Function::OwnerManagementFee, Function::SiteConstructionFee,
                                    Function::InformationFee,     Function::SupervisionFee,
                                    Function::DesignReviewFee,    Function::PreliminaryWorkFee};

bool IsLive(const QString& storedText)
{
    const QString text = Trim(storedText);
    return text.size() > 1 && text.startsWith(u'=');
}

} // namespace

BillFormulas::BillFormulas(TKvProject& project)
    : m_project(project)
    , m_graph(project)
{
}

TExprsGraphNode* BillFormulas::GetFormulaNode(int id) const
{
    TExprsGraphNode* node = m_graph.FindNode(id);
    return node && node->HasExpression() ? node : nullptr;
}

void BillFormulas::LoadFormulas()
{
    if (!m_project.IsBillsProject())
        WriteFixedFormulas();
    FollowStore();
}

void BillFormulas::WriteFixedFormulas()
{
    TKvExprsData& store = m_project.ExprsData();
    const QString fourParts = u"=@1+@2+@3+@4"_s;
    // This formula is put back whenever it differs, whereas the two below are written only where
    // the text is blank, so an edited one survives.
    if (store.GetExpr(AmountFormulaKey(FixedBill::FourParts)) != fourParts)
        store.SetExpr(AmountFormulaKey(FixedBill::FourParts), fourParts);

    const auto writeIfMissing = [&store](int id, const QString& text) {
        if (Trim(store.GetExpr(AmountFormulaKey(id))).isEmpty())
            store.SetExpr(AmountFormulaKey(id), text);
    };
    writeIfMissing(FixedBill::BudgetGrandTotal, u"=@5+@6+@7"_s);
    writeIfMissing(Function::LoanBaseParts, u"=@5"_s);
}

void BillFormulas::FollowStore()
{
    const TKvExprsData& store = m_project.ExprsData();
    // What has changed goes first, so that no new formula closes a cycle with an old one.
    std::erase_if(m_texts, [&](const auto& entry) {
        // A deleted record reads as an empty text, so its formula counts as changed and leaves the
        // graph here too.
        const bool changed = store.GetExpr(AmountFormulaKey(entry.first)) != entry.second;
        if (changed) {
            m_graph.SetExpression(entry.first, {});
            SetFlag(entry.first, false);
        }
        return changed;
    });
    for (const TKvExprsRecord& formula : store.ListExprs(ExprOwner::Bill, ExprKind::Amount)) {
        const int id = formula.RecdID();
        if (!IsLive(formula.Exprs()))
            continue;
        // A text that the graph refused stays in m_texts, so it is not tried again, with another
        // warning, until it changes. The flag is set either way, and also for unchanged formulas,
        // because the tree may hold new items.
        if (!m_texts.contains(id))
            Link(id, formula.Exprs());
        SetFlag(id, true);
    }
}

bool BillFormulas::SetBillFormula(int id, const QString& storedText)
{
    TKvExprsData& store = m_project.ExprsData();
    const ExprKey key = AmountFormulaKey(id);
    if (!IsLive(storedText)) {
        Release(id);
    } else if (const bool wasLive = GetFormulaNode(id); Link(id, storedText)) {
        SetFlag(id, true);
    } else {
        // Link has by now overwritten m_texts and cleared the node. The store still has the
        // previous text, so a formula that was live is linked again from there; this is why
        // wasLive is read before Link.
        wasLive ? void(Link(id, store.GetExpr(key))) : Release(id);
        return false;
    }
    // A text that is not live, such as "12", is stored too; an empty one removes the record.
    storedText.isEmpty() ? store.DeleteExpr(key) : store.SetExpr(key, storedText);
    return true;
}

void BillFormulas::Release(int id)
{
    // A refused text has an entry in m_texts but no live node, so both are checked. With the entry
    // gone, FollowStore links the formula again if the store still holds it.
    if (m_texts.erase(id) > 0 || GetFormulaNode(id))
        m_graph.SetExpression(id, {});
    SetFlag(id, false);
}

/// False when the graph has refused the formula; the user has then been told why.
bool BillFormulas::Link(int id, const QString& storedText)
{
    // Noted before the attempt, so that a refused text is remembered as well. The text must begin
    // with "=" once trimmed, as that character is cut off below.
    m_texts[id] = storedText;
    try {
        if (m_graph.SetExpression(id, Trim(storedText).sliced(1)))
            return true;
    } catch (const Abort&) {
    } catch (const Error& error) {
        ShowWarningMessage(MessageOf(error));
    }
    m_graph.ClearNodeByID(id);
    return false;
}

void BillFormulas::SetFlag(int id, bool hasFormula)
{
    if (TKvBillsItem* item = m_project.BillsTree().FindItem(id))
        item->SetHasFormula(hasFormula);
}

void BillFormulas::StoreFormulaDescriptions()
{
    if (m_project.IsBillsProject())
        return;
    for (int index = 0; index < m_graph.Count(); ++index) {
        const TExprsGraphNode& node = m_graph.NodeAt(index);
        // Writing Exprs1 leaves the formula in Exprs as it is, so FollowStore sees no change, but
        // it sets the record's value to 0.
        if (node.HasExpression() && node.ID() != FixedBill::FourParts)
            m_project.ExprsData().SetExpr(AmountFormulaKey(node.ID()), node.GetDisplayExpression(), 0,
                                          ExprText::Exprs1);
    }
}

int BillFormulas::ProgressiveTypeOf(int id) const
{
    const TExprsGraphNode* node = GetFormulaNode(id);
    for (int index = 0; node && index < std::ssize(kProgressiveFees); ++index) {
        // When a formula refers to several of these fees, the first in the list decides.
        if (node->ReferencesID(kProgressiveFees[index]))
            return kFirstProgressiveType + index;
    }
    return 0;
}

} // namespace kovalt
