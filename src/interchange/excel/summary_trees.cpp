#include "interchange/excel/summary_trees.h"

#include "interchange/excel/excel_texts.h"
#include "model/project/fixed_bill.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

QString WithoutBlanks(const QString& text)
{
    QString result = text;
    result.remove(u' ');
    return result;
}

int PartCount(const QString& code)
{
    return static_cast<int>(code.split(u'-').size());
}

/// A part numbered 一 to 九, as printed tables number them, by the digit that the codes of its items begin with.
QString PartCode(const QString& code)
{
    static const QString kNumerals = u"一二三四五六七八九"_s;
    const qsizetype digit = code.size() == 1 ? kNumerals.indexOf(code.front()) : -1;
    return digit < 0 ? code : QString::number(digit + 1);
}

/// 项, 目, 节 and 细目 as indexes of the current levels.
int LevelIndex(RowKind kind)
{
    return static_cast<int>(kind) - static_cast<int>(RowKind::Xiang);
}

} // namespace

TXlsIpt08_1Tree::TXlsIpt08_1Tree(TItemList::Flavour flavour, bool billsProject)
    : m_items(flavour)
    , m_billsProject(billsProject)
{
}

TXlsNode* TXlsIpt08_1Tree::NewNode(int parentId, const QString& code)
{
    TXlsNode* node = AddNode(NextID(), parentId);
    if (node) {
        AdvanceNextID();
        node->code = code;
    }
    return node;
}

bool TXlsIpt08_1Tree::IsSummaryRow(const QString& code, const QString& name) const
{
    if (code == u"11.1" || code == u"11.2" || code == u"11.3")
        return true;
    // Table 08-1 may also print the reserve items without their numbers.
    static const QStringList kUnnumberedReserves = {u"价差预留费"_s, u"基本预备费"_s, u"价差预备费"_s};
    if (SummaryItemNames().contains(name) || kUnnumberedReserves.contains(name) ||
        m_items.IndexOfName(WithoutBlanks(name)) >= 0)
        return true;
    return !IsWholeNumber(code);
}

TXlsNode* TXlsIpt08_1Tree::AddFixedItem(const QString& code, const QString& name)
{
    const auto fixed = [&](int id, const QString& shown) {
        TXlsNode* node = FindNode(id) ? nullptr : AddNode(id, kRootID);
        if (node)
            node->name = shown;
        return node;
    };
    // Only the template of a bills project has day work.
    static const std::pair<QString, int> kDayWork[] = {{u"劳务"_s, 5}, {u"材料"_s, 6}, {u"施工机械"_s, 7}};
    if (m_items.GetFlavour() == TItemList::Flavour::Bills) {
        for (const auto& [text, id] : kDayWork) {
            if (name == text)
                return m_last = fixed(id, name);
        }
    }
    const int id = m_items.FixedIdOf(WithoutBlanks(name));
    if (id < 0) // named by the import as a row that the project has no bill for
        return m_part = m_last = NewNode(kRootID, code);
    TXlsNode* node = fixed(id, m_items.NormalizeName(name));
    if (node) {
        node->isPreDefine = m_items.IsPredefined(id);
        if (id == FixedBill::LoanInterest)
            node->code = code;
    }
    if (id == FixedBill::BasicReserve || id == FixedBill::PriceReserve)
        return m_item = m_last = node;
    return m_part = m_last = node;
}

TXlsNode* TXlsIpt08_1Tree::AddItemUnderPart(const QString& name)
{
    TXlsNode* node = NewNode(ParentIdOf(m_part));
    if (node)
        node->name = m_items.NormalizeName(name);
    return m_item = m_last = node;
}

TXlsNode* TXlsIpt08_1Tree::AddBillLine(const QString& code)
{
    int parentId = kRootID;
    if (m_last)
        parentId = m_last->code.isEmpty() ? ParentIdOf(m_last->parent) : m_last->id;
    return m_last = NewNode(parentId, code);
}

TXlsNode* TXlsIpt08_1Tree::AddLevelRow(const QString& code, const QString& name, RowKind kind)
{
    switch (kind) {
    case RowKind::Part:
        return IsSummaryRow(code, name) ? AddFixedItem(code, name) : AddItemUnderPart(name);
    case RowKind::Xiang: {
        TXlsNode* parent = m_item ? m_item : m_billsProject ? m_part : nullptr;
        TXlsNode* node = parent ? NewNode(parent->id, code) : nullptr;
        return node ? m_levels[0] = m_last = node : nullptr;
    }
    case RowKind::Mu:
    case RowKind::Jie:
    case RowKind::Ximu: {
        const int level = LevelIndex(kind);
        TXlsNode* parent = m_levels[level - 1];
        TXlsNode* node = parent ? NewNode(parent->id, code) : nullptr;
        return node ? m_levels[level] = m_last = node : nullptr;
    }
    case RowKind::BillLine:
        return AddBillLine(code);
    default:
        return nullptr;
    }
}

TXlsNode* TXlsIptBudget08_1Tree::ParentWithPrefix(const QString& code, const TXlsNode* stop) const
{
    for (TXlsNode* node = m_placed; node && node->id != kRootID; node = node->parent) {
        if (node->code.size() == code.size() - 2 && code.startsWith(node->code))
            return node;
        if (node == stop)
            break;
    }
    return nullptr;
}

TXlsNode* TXlsIptBudget08_1Tree::AddSummaryNode(const QString& code, const QString& name)
{
    // A summary row that names no bill of the template stays at the top, where the import names it and passes it
    // over; one that does goes under its part when its code says so ("401" under "4").
    const int id = m_items.FixedIdOf(WithoutBlanks(name));
    if (id < 0)
        return m_placed = m_part = NewNode(kRootID, code);
    // A table that repeats a summary row after a page break goes on below the same row, and the rows after it find it
    // by the code it has there: a part first written 一 and then 1 takes its 101.
    TXlsNode* node = FindNode(id);
    if (node && !code.isEmpty())
        node->code = PartCode(code);
    if (!node) {
        const TXlsNode* parent = code.size() % 2 == 1 ? ParentWithPrefix(code, nullptr) : nullptr;
        node = AddNode(id, ParentIdOf(parent));
        node->code = PartCode(code);
        node->isPreDefine = m_items.IsPredefined(id);
    }
    return m_placed = m_part = node;
}

TXlsNode* TXlsIptBudget08_1Tree::AddTreeNode(const QString& code, const QString& name, QStringList& refused)
{
    if (IsBudgetSummaryName(name))
        return AddSummaryNode(code, name);
    if (code.size() % 2 == 1) {
        int parentId = kRootID;
        if (m_placed && code.size() != 1) {
            const TXlsNode* parent = ParentWithPrefix(code, nullptr);
            if (!parent) {
                refused << u"“%1 %2”因找不到父节点，添加失败，该节点已被忽略！"_s.arg(code, name);
                return nullptr;
            }
            parentId = parent->id;
        }
        const int fixedId = m_items.FixedIdOf(WithoutBlanks(name));
        TXlsNode* node = nullptr;
        if (fixedId >= 0 && !FindNode(fixedId)) {
            node = AddNode(fixedId, parentId);
            node->code = code;
            node->isPreDefine = m_items.IsPredefined(fixedId);
        } else {
            node = NewNode(parentId, code);
        }
        return m_placed = m_part = node;
    }
    const TXlsNode* parent = ParentWithPrefix(code, m_part);
    if (!parent)
        parent = m_part;
    return m_placed = NewNode(ParentIdOf(parent), code);
}

TXlsIptDrawingTree::TXlsIptDrawingTree(ColumnSet columns, bool billsProject)
    : TXlsIpt08_1Tree(columns == ColumnSet::Bills ? TItemList::Flavour::Bills : TItemList::Flavour::Budget,
                      billsProject)
    , m_columns(columns)
{
    if (columns == ColumnSet::Bills)
        m_items = TItemList(TItemList::Flavour::Bills, true);
}

TXlsNode* TXlsIptDrawingTree::Mark(TXlsNode* node) const
{
    if (node)
        node->priceFromSheet = m_columns == ColumnSet::Bills;
    return node;
}

TXlsNode* TXlsIptDrawingTree::AddLevelRow(const QString& code, const QString& name, RowKind kind)
{
    switch (m_columns) {
    case ColumnSet::Budget:
        return Mark(AddBudgetRow(code, name, kind));
    case ColumnSet::Bills:
        return Mark(AddBillsRow(code, name, kind));
    default:
        return nullptr;
    }
}

TXlsNode* TXlsIptDrawingTree::AddLineByParts(const QString& code)
{
    const int parts = PartCount(code);
    const TXlsNode* anchor = m_last;
    while (anchor && anchor != &Root() && !anchor->code.isEmpty() && PartCount(anchor->code) > parts)
        anchor = anchor->parent;
    int parentId = kRootID;
    if (anchor && anchor != &Root()) {
        const bool beside = anchor->code.isEmpty() || PartCount(anchor->code) == parts;
        parentId = beside ? ParentIdOf(anchor->parent) : anchor->id;
    }
    return m_last = NewNode(parentId, code);
}

TXlsNode* TXlsIptDrawingTree::ChaptersPart()
{
    // A table that lacks the row of the chapters' item, or repeats it, has its chapters under that item all the same.
    if (!m_part)
        m_part = FindNode(FixedBill::Chapters);
    if (!m_part)
        AddFixedItem({}, m_items.NameOf(FixedBill::Chapters));
    return m_part;
}

TXlsNode* TXlsIptDrawingTree::AddBudgetRow(const QString& code, const QString& name, RowKind kind)
{
    // A summary row is one by its name, at whatever level its code puts it ("4-1 基本预备费").
    if (IsBudgetSummaryName(name))
        return AddFixedItem(code, name);
    switch (kind) {
    case RowKind::Part:
        return AddFixedItem(code, name);
    case RowKind::Xiang:
        return AddItemUnderPart(name);
    case RowKind::Mu:
        return TXlsIpt08_1Tree::AddLevelRow(code, name, RowKind::Xiang);
    case RowKind::Jie:
        return TXlsIpt08_1Tree::AddLevelRow(code, name, RowKind::Mu);
    case RowKind::Ximu:
        return TXlsIpt08_1Tree::AddLevelRow(code, name, RowKind::Jie);
    case RowKind::Further:
        return TXlsIpt08_1Tree::AddLevelRow(code, name, RowKind::Ximu);
    case RowKind::BillLine:
        return AddLineByParts(code);
    default:
        return nullptr;
    }
}

TXlsNode* TXlsIptDrawingTree::AddBillsRow(const QString& code, const QString& name, RowKind kind)
{
    const auto clearBelow = [this](int level) {
        for (int below = level; below < 4; ++below)
            m_levels[below] = nullptr;
    };
    switch (kind) {
    case RowKind::Part:
        return AddFixedItem(code, name);
    case RowKind::Xiang:
        clearBelow(0);
        ChaptersPart();
        return AddItemUnderPart(name);
    case RowKind::Mu:
    case RowKind::Jie:
    case RowKind::Ximu:
    case RowKind::Further: {
        // A level without its parent level becomes that parent level instead.
        int level = static_cast<int>(kind) - static_cast<int>(RowKind::Mu);
        while (level > 0 && !m_levels[level - 1])
            --level;
        TXlsNode* parent = level > 0        ? m_levels[level - 1]
                           : m_item         ? m_item
                           : m_billsProject ? ChaptersPart()
                                            : nullptr;
        TXlsNode* node = NewNode(ParentIdOf(parent), code);
        clearBelow(level + 1);
        return node ? m_levels[level] = m_last = node : nullptr;
    }
    case RowKind::BillLine:
        return AddBillLine(code);
    default:
        return nullptr;
    }
}

} // namespace kovalt
