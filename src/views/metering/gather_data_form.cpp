/*
 * Presents gathered tender data in a dialog with two pages, each with a tree of template lines,
 * grids that depend on it and a list of errors. Choosing a tree line fills a grid of records, and
 * choosing a record fills the grid below it. On the way, m_sectionItem and m_templateBill remember
 * the chosen node, and the next step finds its record there by row index. The nodes belong to
 * m_control and are held here as bare pointers, so its trees have to stay in place while the
 * dialog lives.
 */
#include "views/metering/gather_data_form.h"

#include "foundation/messages/guarded.h"
#include "interchange/metering/gather_control.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/metering/rows_grid.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace kovalt {
namespace {

/// Lines whose codes conflict between sections.
const QColor kErrorColor(0xFE, 0x6A, 0x64);
// The role in column 0 under which an item keeps the pointer to its node.
constexpr int kNodeRole = Qt::UserRole;

// The order has to match the texts that ShowSectionItem puts into a row, seven for seven.
const std::vector<RowsColumn> kTenderXmjColumns{{u"所属标段"_s, 90},
                                                {u"编号"_s, 80},
                                                {u"名称"_s, 160},
                                                {u"单位"_s, 50, Qt::AlignCenter},
                                                {u"设计数量1"_s, 80, Qt::AlignRight},
                                                {u"设计数量2"_s, 80, Qt::AlignRight},
                                                {u"备注"_s, 120}};
// Serves the bill grids of both pages, so a column added here needs a text in ShowSectionRecord
// and in ShowTemplateBill.
const std::vector<RowsColumn> kBillColumns{{u"所属标段"_s, 90},
                                           {u"清单编号"_s, 90},
                                           {u"名称"_s, 160},
                                           {u"单位"_s, 50, Qt::AlignCenter},
                                           {u"数量"_s, 80, Qt::AlignRight},
                                           {u"单价"_s, 80, Qt::AlignRight},
                                           {u"金额"_s, 90, Qt::AlignRight}};
const std::vector<RowsColumn> kPositionColumns{{u"类型"_s, 50, Qt::AlignCenter}, {u"图号"_s, 200}, {u"位置"_s, 200}};
// Shared by two grids as well, which ShowSectionBill and ShowTemplateDetail fill.
const std::vector<RowsColumn> kDetailColumns{{u"所属标段"_s, 90},
                                             {u"名称"_s, 160},
                                             {u"单位"_s, 50, Qt::AlignCenter},
                                             {u"设计数量1"_s, 80, Qt::AlignRight},
                                             {u"设计数量2"_s, 80, Qt::AlignRight},
                                             {u"备注"_s, 120}};
const std::vector<RowsColumn> kTemplateDetailColumns{{u"名称"_s, 160}, {u"单位"_s, 50, Qt::AlignCenter}};

// The error list brings its own columns along with its lines; they are carried over in order, with
// `centred` turned into an alignment.
std::vector<RowsColumn> ErrorColumns(const std::vector<ErrorGridColumn>& columns)
{
    std::vector<RowsColumn> rows;
    for (const ErrorGridColumn& column : columns)
        rows.push_back({column.title, column.width, column.centred ? Qt::AlignCenter : Qt::AlignLeft});
    return rows;
}

void Name(std::initializer_list<std::pair<QWidget*, QStringView>> widgets)
{
    for (const auto& [widget, name] : widgets)
        widget->setObjectName(name.toString());
}

QString Number(double value)
{
    return FloatToStr(value);
}

// The box has no parent yet and gets one from the splitter that it is put into. Its layout makes
// it the parent of the content.
QWidget* Titled(const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(content);
    return box;
}

QTreeWidget* CreateTree()
{
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({u"编号"_s, u"名称"_s, u"单位"_s});
    tree->setColumnWidth(0, 200);
    tree->setColumnWidth(2, 60);
    // Spares the tree from measuring each line, which holds as long as no line is taller than the
    // rest.
    tree->setUniformRowHeights(true);
    // Switched off so that the spare width goes to the name in column 1 and the unit column keeps
    // its 60 pixels.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    return tree;
}

/// Fills the tree from the children of a node, the top level in bold and conflicting lines coloured.
template <class Node>
void AddItems(QTreeWidget& tree, QTreeWidgetItem* parent, const typename Node::List& children)
{
    // Works for a node type that has List, code, name, units, hasError and Children(). The list
    // owns the children through smart pointers, and the items only borrow them.
    for (const auto& child : children) {
        auto* item = new QTreeWidgetItem({child->code, child->name, child->units});
        // Stored as a void pointer, so that one role serves both node types. The cast back in
        // NodeOf is unchecked and has to name the type with which the tree was filled.
        item->setData(0, kNodeRole, QVariant::fromValue(static_cast<const void*>(child.get())));
        item->setTextAlignment(2, Qt::AlignCenter);
        // Colours the conflicting line across all columns, but not the lines above it, so a
        // conflict deep in the tree does not show on its parent.
        if (child->hasError) {
            for (int col = 0; col < tree.columnCount(); ++col)
                item->setBackground(col, kErrorColor);
        }
        // Only the first call passes no parent, which is how the top level is told from the rest.
        if (parent) {
            parent->addChild(item);
        } else {
            QFont font = item->font(0);
            font.setBold(true);
            for (int col = 0; col < tree.columnCount(); ++col)
                item->setFont(col, font);
            tree.addTopLevelItem(item);
        }
        AddItems<Node>(tree, item, child->Children());
    }
}

template <class Node>
const Node* NodeOf(const QTreeWidgetItem* item)
{
    // Without a current item this gives null, which ShowSectionItem and ShowTemplateBill take as a
    // request to empty their grids.
    return item ? static_cast<const Node*>(item->data(0, kNodeRole).value<const void*>()) : nullptr;
}

/// Two buttons of a tool bar that switch between the pages of a stack.
QWidget* Switched(const QString& first, const QString& second, QWidget* firstPage, QWidget* secondPage)
{
    auto* stack = new QStackedWidget;
    stack->addWidget(firstPage);
    stack->addWidget(secondPage);
    auto* bar = new QToolBar;
    // An action group is exclusive by default, so checking one button releases the other.
    auto* group = new QActionGroup(bar);
    int page = 0;
    for (const QString& caption : {first, second}) {
        QAction* action = bar->addAction(caption);
        action->setCheckable(true);
        // Matches the stack, which starts with the page added first.
        action->setChecked(page == 0);
        group->addAction(action);
        // Takes the page by value, because the counter runs on: the first button keeps 0 and the
        // second 1. With the stack as context, the connection ends when the stack is deleted.
        QObject::connect(action, &QAction::triggered, stack, [stack, page] { stack->setCurrentIndex(page); });
        ++page;
    }
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(stack, 1);
    return widget;
}

// Matches the factors with the widgets by position, so {3, 2} gives 3 to the first and 2 to the
// second. The widgets have to be added before that, because setStretchFactor finds them by index.
QSplitter* Split(Qt::Orientation orientation, std::initializer_list<QWidget*> widgets,
                 std::initializer_list<int> stretches)
{
    auto* splitter = new QSplitter(orientation);
    for (QWidget* widget : widgets)
        splitter->addWidget(widget);
    int index = 0;
    for (int stretch : stretches)
        splitter->setStretchFactor(index++, stretch);
    return splitter;
}

} // namespace

TGatherDataForm::TGatherDataForm(TdsGatherControl& control, QWidget* parent)
    : QDialog(parent)
    , m_control(control)
{
    setWindowTitle(u"检测汇总数据"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* saveErrors = bar->addAction(QIcon::fromTheme(u"document-save"_s), u"保存错误信息"_s);
    // Goes through RunGuarded, as an exception must not travel from a slot into Qt's event loop.
    connect(saveErrors, &QAction::triggered, this, [this] { RunGuarded([this] { m_control.SaveErrorList(); }); });
    QAction* saveData = bar->addAction(QIcon::fromTheme(u"document-export"_s), u"保存接口数据"_s);
    // The button stays enabled whatever the error lists hold; the tip asks the user to look at
    // them first.
    saveData->setToolTip(u"保存接口数据前，请检查是否含有错误。"_s);
    connect(saveData, &QAction::triggered, this, [this] { RunGuarded([this] { m_control.SaveInterfaceData(); }); });

    auto* tabs = new QTabWidget;
    tabs->addTab(CreateSectionItemsPage(), u"项目节范本"_s);
    tabs->addTab(CreateBillsPage(), u"清单范本"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(tabs, 1);
    resize(1100, 680);
    // Comes last, because selecting the first lines already needs the grids and connections that
    // the two pages have made.
    FillTrees();
}

QWidget* TGatherDataForm::CreateSectionItemsPage()
{
    m_xmjBills = CreateTree();
    m_tenderXmj = new RowsGrid(kTenderXmjColumns);
    m_tenderXmjRelaGcl = new RowsGrid(kBillColumns);
    m_tenderXmjRelaPos = new RowsGrid(kPositionColumns);
    m_xmjError = new RowsGrid(ErrorColumns(TErrorList::XmjErrorColumns()));
    // The lines are taken once, while the page is built, so errors that the control finds later do
    // not appear.
    m_xmjError->SetRows(m_control.Errors().XmjErrorLines());
    Name({{m_xmjBills, u"zgXmjBills"},
          {m_tenderXmj, u"zgTenderXmj"},
          {m_tenderXmjRelaGcl, u"zgTenderXmjRelaGcl"},
          {m_tenderXmjRelaPos, u"zgTenderXmjRelaPos"},
          {m_xmjError, u"zgXmjError"}});

    // The signal also passes the previous item, which the handler leaves out.
    connect(m_xmjBills, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowSectionItem(NodeOf<TdsGatherNode>(item)); });
    // The only way into ShowSectionRecord: ShowSectionItem fills the grid of sections and leaves
    // the two grids below to this callback.
    m_tenderXmj->SetOnCurrentRowChanged([this](int index) { ShowSectionRecord(index); });

    // Both pages belong to the same section record and are filled together, so switching between
    // them loads nothing.
    QWidget* records = Switched(u"工程量清单"_s, u"图号位置"_s, m_tenderXmjRelaGcl, m_tenderXmjRelaPos);
    QWidget* left = Split(
        Qt::Vertical, {Titled(u"项目节范本"_s, m_xmjBills), Titled(u"关联标段"_s, m_tenderXmj), records}, {2, 1, 1});
    return Split(Qt::Horizontal, {left, Titled(u"错误信息列表"_s, m_xmjError)}, {3, 2});
}

QWidget* TGatherDataForm::CreateBillsPage()
{
    m_gclBills = CreateTree();
    m_tenderGclForTemp = new RowsGrid(kBillColumns);
    m_tenderGclDgnDetail = new RowsGrid(kDetailColumns);
    m_dgnDetail = new RowsGrid(kTemplateDetailColumns);
    m_tenderDgnDetail = new RowsGrid(kDetailColumns);
    m_gclError = new RowsGrid(ErrorColumns(TErrorList::GclErrorColumns()));
    m_gclError->SetRows(m_control.Errors().GclErrorLines());
    Name({{m_gclBills, u"zgGclBills"},
          {m_tenderGclForTemp, u"zgTenderGclForTemp"},
          {m_tenderGclDgnDetail, u"zgTenderGclDgnDetail"},
          {m_dgnDetail, u"zgDgnDetail"},
          {m_tenderDgnDetail, u"zgTenderDgnDetail"},
          {m_gclError, u"zgGclError"}});

    connect(m_gclBills, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowTemplateBill(NodeOf<TTempGclNode>(item)); });
    // Two separate paths start from the template bill. A row here shows the details of that one
    // section bill, while a row of m_dgnDetail gathers the matching details from all its section
    // bills.
    m_tenderGclForTemp->SetOnCurrentRowChanged([this](int index) { ShowSectionBill(index); });
    m_dgnDetail->SetOnCurrentRowChanged([this](int index) { ShowTemplateDetail(index); });

    // Each page of the switch keeps a grid together with the one that depends on it, the leading
    // one on top.
    QWidget* records = Switched(u"工程量清单"_s, u"设计细目"_s,
                                Split(Qt::Vertical, {m_tenderGclForTemp, m_tenderGclDgnDetail}, {1, 1}),
                                Split(Qt::Vertical, {m_dgnDetail, m_tenderDgnDetail}, {1, 1}));
    QWidget* left = Split(Qt::Vertical, {Titled(u"清单范本数据"_s, m_gclBills), records}, {3, 2});
    return Split(Qt::Horizontal, {left, Titled(u"错误信息"_s, m_gclError)}, {3, 2});
}

void TGatherDataForm::FillTrees()
{
    // The root itself is not shown; its children make the top level.
    AddItems<TdsGatherNode>(*m_xmjBills, nullptr, m_control.GatherTree().Root().Children());
    AddItems<TTempGclNode>(*m_gclBills, nullptr, m_control.TempTree().Root().Children());
    for (QTreeWidget* tree : {m_xmjBills, m_gclBills}) {
        tree->expandAll();
        // Sends currentItemChanged, which fills the grids of the page through the handlers
        // connected there.
        tree->setCurrentItem(tree->topLevelItem(0));
    }
    // An empty tree has no first item and sends no signal, so its grids are brought to their empty
    // state by a direct call.
    if (!m_xmjBills->currentItem())
        ShowSectionItem(nullptr);
    if (!m_gclBills->currentItem())
        ShowTemplateBill(nullptr);
}

void TGatherDataForm::ShowSectionItem(const TdsGatherNode* node)
{
    // Set before the rows, because the row callback reads it and may run as soon as the grid gets
    // them.
    m_sectionItem = node;
    std::vector<QStringList> rows;
    if (node) {
        for (const TXmjNode& section : node->sections)
            rows.push_back({section.tenderName, section.code, section.name, section.units, Number(section.dgnQuantity1),
                            Number(section.dgnQuantity2), section.memoStr});
    }
    m_tenderXmj->SetRows(std::move(rows));
}

void TGatherDataForm::ShowSectionRecord(int index)
{
    std::vector<QStringList> bills;
    std::vector<QStringList> positions;
    // The rows stand in the order of the sections, so a row index is also an index into them. With
    // no node or an index such as -1, both lists stay empty and the grids are cleared.
    if (m_sectionItem && index >= 0 && index < std::ssize(m_sectionItem->sections)) {
        const TXmjNode& section = m_sectionItem->sections[index];
        for (const TGclNode& bill : section.bills)
            bills.push_back({bill.tenderName, bill.bCode, bill.name, bill.units, Number(bill.quantity),
                             Number(bill.price), Number(bill.totalPrice)});
        for (const TXmjDgnDetail& position : section.positions) {
            // Drawing numbers and positions share one list, and the first column tells them apart;
            // a kind other than DrawingNumber is shown as a position.
            const bool drawing = position.flag == TXmjDgnDetail::Kind::DrawingNumber;
            positions.push_back({drawing ? u"图号"_s : u"位置"_s, position.drawingCode, position.pos});
        }
    }
    m_tenderXmjRelaGcl->SetRows(std::move(bills));
    m_tenderXmjRelaPos->SetRows(std::move(positions));
}

void TGatherDataForm::ShowTemplateBill(const TTempGclNode* node)
{
    // Both row callbacks index into this node, so it has to be the new one before either grid gets
    // its rows.
    m_templateBill = node;
    std::vector<QStringList> bills;
    std::vector<QStringList> details;
    if (node) {
        for (const TGclNode* bill : node->bills)
            bills.push_back({bill->tenderName, bill->bCode, bill->name, bill->units, Number(bill->quantity),
                             Number(bill->price), Number(bill->totalPrice)});
        for (const TTempDgnDetail& detail : node->details)
            details.push_back({detail.name, detail.units});
    }
    m_tenderGclForTemp->SetRows(std::move(bills));
    m_dgnDetail->SetRows(std::move(details));
}

void TGatherDataForm::ShowSectionBill(int index)
{
    std::vector<QStringList> rows;
    // The index is a row of m_tenderGclForTemp, which lists the bills in the same order. Outside
    // the range, the detail grid is cleared.
    if (m_templateBill && index >= 0 && index < std::ssize(m_templateBill->bills)) {
        for (const TGclDgnDetail& detail : m_templateBill->bills[index]->details)
            rows.push_back({detail.tenderName, detail.name, detail.units, Number(detail.dgnQuantity1),
                            Number(detail.dgnQuantity2), detail.memoStr});
    }
    m_tenderGclDgnDetail->SetRows(std::move(rows));
}

void TGatherDataForm::ShowTemplateDetail(int index)
{
    std::vector<QStringList> rows;
    if (m_templateBill && index >= 0 && index < std::ssize(m_templateBill->details)) {
        // The row only finds the template detail; the match below needs its id, which need not
        // equal the row.
        const int id = m_templateBill->details[index].id;
        for (const TGclNode* bill : m_templateBill->bills) {
            for (const TGclDgnDetail& detail : bill->details) {
                // Matches by id, not by name, so a detail that a section has named differently is
                // still found. If the template detail has id 7 and two of three bills hold one
                // detail each with tempId 7, the grid gets two rows.
                if (detail.tempId == id)
                    rows.push_back({detail.tenderName, detail.name, detail.units, Number(detail.dgnQuantity1),
                                    Number(detail.dgnQuantity2), detail.memoStr});
            }
        }
    }
    m_tenderDgnDetail->SetRows(std::move(rows));
}

} // namespace kovalt
