/*
 * A wizard pane that turns the parameters of a bill into rations. Choosing a chapter reads its
 * file and lists its bills; a click on a bill, or on a node of the standard library, loads that
 * bill's parameters into m_tree. The user picks or types values, and the button adds the rations
 * whose codes m_tree then gives, with the chosen fee kind. A double click in the library adds the
 * standard bill itself to the project. Tree items carry plain pointers to parameter rows or
 * library nodes, so the parameter tree is filled again after m_tree changes.
 */
#include "views/bills/fairy/bills_fairy_view.h"

#include "foundation/messages/guarded.h"
#include "foundation/settings/config_info.h"
#include "model/bills/page/fairy_rations.h"
#include "model/bills/page/library_bills.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/bills/bills_view.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// Both trees keep a pointer in column 0 under this role, but to different types. The pointer is
// stored as void*, so LibraryNodeOf may only be given items of the library tree, and RowOf only
// items of the parameter tree.
constexpr int kRowRole = Qt::UserRole;
constexpr int kValueColumn = 1;
constexpr int kLibraryNameColumn = 1;

QString FairyFolder()
{
    const QString folder = GetConfigInfo().GetBillsFairyPath();
    // An empty setting stays empty; otherwise the program folder itself would be searched. A
    // relative path is appended to the program folder as it stands, and an absolute one is used
    // unchanged.
    return folder.isEmpty() || !QDir::isRelativePath(folder) ? folder : GetAppPath() + folder;
}

const TStdBillNode* LibraryNodeOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<const TStdBillNode*>(item->data(0, kRowRole).value<void*>()) : nullptr;
}

FairyParameterTree::Row* RowOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<FairyParameterTree::Row*>(item->data(0, kRowRole).value<void*>()) : nullptr;
}

/// The values of a parameter with a tick each; the ticked ones in the parameter's order.
std::optional<std::vector<const XmlElement*>> AskValues(QWidget* parent, const FairyParameterTree::Row& row,
                                                        const QRect& cell)
{
    QDialog dialog(parent, Qt::Popup);
    auto* list = new QListWidget;
    const std::vector<const XmlElement*> values = row.Values();
    for (const XmlElement* value : values) {
        auto* item = new QListWidgetItem(value->Attribute(u"值"), list);
        // Without the selectable flag a row can only be ticked, so the ticks are the only state to
        // read back.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(std::ranges::count(row.chosen, value) > 0 ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // Below the cell, as a drop-down, and inside the screen.
    constexpr int kRowHeight = 22, kMostRows = 12;
    // Three values give 22 * 3 + 6 = 72 pixels. From twelve values on the height stays at 270 and
    // the list scrolls.
    list->setFixedHeight(kRowHeight * std::min<int>(static_cast<int>(values.size()), kMostRows) + 6);
    dialog.setFixedWidth(std::max(cell.width(), 180));
    // The position below is worked out from the dialog's width and height, so the size has to be
    // settled first.
    dialog.adjustSize();
    const QRect screen = parent->screen()->availableGeometry();
    QPoint at = cell.bottomLeft();
    at.setX(std::min(at.x(), screen.right() - dialog.width()));
    // With no room left under the cell, the dialog goes directly above it.
    if (at.y() + dialog.height() > screen.bottom())
        at.setY(cell.top() - dialog.height());
    dialog.move(at);
    // No value means cancelled, and the caller keeps the old choice. An accepted dialog without
    // ticks returns an empty list, which is a choice too.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<const XmlElement*> chosen;
    for (int index = 0; index < list->count(); ++index) {
        // The list was filled from `values` in order, so the same index fits both.
        if (list->item(index)->checkState() == Qt::Checked)
            chosen.push_back(values[index]);
    }
    return chosen;
}

} // namespace

bool HasBillsFairyChapters()
{
    return !FindBillsFairyChapters(FairyFolder()).isEmpty();
}

TKvBillsFairyView::TKvBillsFairyView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_chapterFiles(FindBillsFairyChapters(FairyFolder()))
{
    setObjectName(u"BillsFairyView"_s);
    m_chapters = new QComboBox;
    m_chapters->setObjectName(u"cbChapter"_s);
    // The chapter number is kept as item data, and ShowChapter reads it from there and not from
    // the text: key 3 is shown as 第3章.
    for (auto chapter = m_chapterFiles.keyBegin(); chapter != m_chapterFiles.keyEnd(); ++chapter)
        m_chapters->addItem(u"第%1章"_s.arg(*chapter), *chapter);
    m_bills = new QListWidget;
    m_bills->setObjectName(u"lbBills"_s);
    m_library = new QTreeWidget;
    m_library->setObjectName(u"wgBillsLib"_s);
    m_library->setHeaderLabels({u"编号"_s, u"名称"_s, u"单位"_s});
    m_library->header()->resizeSection(0, 110);
    m_library->header()->resizeSection(1, 150);
    // LibraryDoubleClicked opens and closes bills itself. With the built-in behaviour left on, a
    // double click on a name would also fold the bill.
    m_library->setExpandsOnDoubleClick(false);
    m_parameters = new QTreeWidget;
    m_parameters->setObjectName(u"wgParam"_s);
    m_parameters->setHeaderLabels({u"参数"_s, u"取值"_s});
    m_parameters->header()->resizeSection(0, 140);
    m_feeKinds = new QComboBox;
    m_feeKinds->setObjectName(u"cbGetFeeKind"_s);
    auto* create = new QPushButton(QIcon::fromTheme(u"list-add"_s), u"生成定额"_s);
    create->setObjectName(u"btnCreateRation"_s);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_bills);
    split->addWidget(m_library);
    split->addWidget(m_parameters);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(create);
    bottom->addStretch();
    bottom->addWidget(new QLabel(u"取费类别"_s));
    bottom->addWidget(m_feeKinds);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_chapters);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    // Connected after the chapters were added, so filling the box runs nothing. The constructor
    // calls ShowChapter itself at its end for the first chapter.
    connect(m_chapters, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { ShowChapter(); }); });
    connect(m_bills, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The code is the part before the first space of the text that ShowChapter builds: "202-1
        // Name" gives "202-1". A code with a space in it would be cut short.
        RunGuarded([this, item] { LoadBill(item->text().section(u' ', 0, 0)); });
    });
    connect(m_library, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { RunGuarded([this, item] { LibraryClicked(item); }); });
    connect(m_library, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        RunGuarded([this, item, column] { LibraryDoubleClicked(item, column); });
    });
    connect(m_parameters, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == kValueColumn)
            RunGuarded([this, item] { EditValues(item); });
    });
    connect(m_parameters, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int column) {
        // Also runs when the program sets a text. AddRows stores the row pointer only after the
        // texts, so RowOf gives null while a row is being filled, and freeText changes only
        // through later edits.
        if (FairyParameterTree::Row* row = RowOf(item); row && !row->HasValues() && column == kValueColumn)
            row->freeText = item->text(kValueColumn);
    });
    connect(create, &QPushButton::clicked, this, [this] { RunGuarded([this] { CreateRations(); }); });
    FillFeeKinds();
    FillLibrary();
    ShowChapter();
}

// The first standard library of the project's kind, as the bills library pane lists them.
void TKvBillsFairyView::FillLibrary()
{
    const QStringList paths = GetConfigInfo().GetStandardLibs(Project().GetProjTypeName());
    // Without a library file the tree stays empty, and the rest of the pane still works.
    if (paths.isEmpty() || !QFile::exists(paths.first()))
        return;
    m_standardBills.SetFileName(paths.first());
    m_standardBills.Open();
    for (const TStdBillNode* node : m_standardBills.Tree().TopLevelNodes())
        AddLibraryNodes(nullptr, *node);
    if (m_library->topLevelItemCount() > 0)
        m_library->topLevelItem(0)->setExpanded(true);
}

void TKvBillsFairyView::AddLibraryNodes(QTreeWidgetItem* parent, const TStdBillNode& node)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_library);
    item->setText(0, node.GetText(StdBillText::Code));
    item->setText(1, node.GetText(StdBillText::Name));
    item->setText(2, node.GetText(StdBillText::Unit));
    // The const_cast is needed only because the variant holds a plain void*; LibraryNodeOf hands
    // the node out as const again.
    item->setData(0, kRowRole, QVariant::fromValue(static_cast<void*>(const_cast<TStdBillNode*>(&node))));
    item->setToolTip(kLibraryNameColumn, u"双击名称添加清单"_s);
    for (const TStdBillNode* child : node.Children())
        AddLibraryNodes(item, *child);
}

// A bill of the first two levels is a wizard bill itself; below them the wizard knows the bill above.
void TKvBillsFairyView::LibraryClicked(QTreeWidgetItem* item)
{
    int level = 0;
    // Counts the items above: 0 for a top item, 1 for its child, 2 for a grandchild. A grandchild
    // therefore loads its parent's code, and one level deeper it is again the direct parent that
    // counts.
    for (const QTreeWidgetItem* above = item->parent(); above; above = above->parent())
        ++level;
    const QTreeWidgetItem* bill = level <= 1 || !item->parent() ? item : item->parent();
    LoadBill(bill->text(0));
}

// A double click on a name adds that standard bill, with the levels above it that the project lacks; on the code of
// a bill with children it opens or closes the bill.
void TKvBillsFairyView::LibraryDoubleClicked(QTreeWidgetItem* item, int column)
{
    const TStdBillNode* node = LibraryNodeOf(item);
    if (!node)
        return;
    // A bill without children does not pass this test in any column, so a double click on its code
    // or unit adds it as well.
    if (column != kLibraryNameColumn && item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    const TKvBillsItem* bill = AddLibraryBill(Project(), m_standardBills, *node);
    // The bills view may not be there, and no bill may come back; in both cases nothing is
    // located.
    if (auto* bills = Frame().View<TKvBillsView>(); bills && bill)
        bills->LocateBill(bill->ID());
}

void TKvBillsFairyView::FillFeeKinds()
{
    for (const FeeKindEntry& kind : Project().FeeRates().GetFeeKindList())
        m_feeKinds->addItem(kind.text, kind.code);
    // Without fee kinds nothing is selected, and CreateRations then passes 0.
    m_feeKinds->setCurrentIndex(m_feeKinds->count() > 0 ? 0 : -1);
}

// Keeps one chapter in memory and reads a file only when another chapter is wanted. The library
// can ask for a chapter other than the one in the box, so m_loadedChapter and not the box tells
// what m_document holds.
bool TKvBillsFairyView::LoadChapter(int chapter)
{
    if (chapter == m_loadedChapter && m_document)
        return true;
    m_document = m_chapterFiles.contains(chapter) ? ReadBillsFairyFile(m_chapterFiles[chapter]) : std::nullopt;
    // After a failed read the number is -1, so the next call for the same chapter tries the file
    // again.
    m_loadedChapter = m_document ? chapter : -1;
    return m_document.has_value();
}

void TKvBillsFairyView::ShowChapter()
{
    m_bills->clear();
    // The list was emptied first, so it stays empty when no chapter is selected or its file cannot
    // be read.
    if (m_chapters->currentIndex() < 0 || !LoadChapter(m_chapters->currentData().toInt()))
        return;
    for (const FairyBill& bill : ListFairyBills(*m_document))
        m_bills->addItem(bill.code + u"  "_s + bill.name);
}

// Loads the parameters of the bill with this code, reading its chapter if needed. The result tells
// whether the chapter is there, not whether the bill was found: for a code that the chapter lacks,
// m_tree is left alone and the result is still true.
bool TKvBillsFairyView::LoadBill(const QString& code)
{
    if (!LoadChapter(ChapterOfCode(code))) {
        // The items on screen point to rows of m_tree, so they are rebuilt right after it is
        // cleared.
        m_tree.Clear();
        ShowParameters();
        return false;
    }
    if (const XmlElement* bill = FindFairyBill(*m_document, code)) {
        m_tree.Load(bill);
        ShowParameters();
    }
    return true;
}

void TKvBillsFairyView::ShowParameters()
{
    m_parameters->clear();
    AddRows(nullptr, m_tree.Rows());
    if (m_parameters->topLevelItemCount() > 0)
        m_parameters->setCurrentItem(m_parameters->topLevelItem(0));
}

void TKvBillsFairyView::AddRows(QTreeWidgetItem* parent,
                                const std::vector<std::unique_ptr<FairyParameterTree::Row>>& rows)
{
    for (const auto& row : rows) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_parameters);
        item->setText(0, row->Name());
        // The text has to be set before the row pointer below; in the other order the itemChanged
        // handler would copy it into freeText.
        item->setText(kValueColumn, row->ValueText());
        item->setData(0, kRowRole, QVariant::fromValue(static_cast<void*>(row.get())));
        // Only a row without a list of values can be typed into. The others get theirs from the
        // dialog in EditValues.
        if (!row->HasValues())
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        AddRows(item, row->children);
    }
    // Only the outermost call has no parent; it opens the whole tree once all the rows are in.
    if (parent)
        parent->setExpanded(true);
    else
        m_parameters->expandAll();
}

void TKvBillsFairyView::EditValues(QTreeWidgetItem* item)
{
    FairyParameterTree::Row* row = RowOf(item);
    if (!row)
        return;
    // A parameter without listed values is edited in place, and the itemChanged handler takes the
    // typed text over.
    if (!row->HasValues()) {
        m_parameters->editItem(item, kValueColumn);
        return;
    }
    const QRect rect = m_parameters->visualItemRect(item);
    // The popup is placed in screen coordinates. The column's viewport position already allows for
    // sideways scrolling, so the popup stays under the visible cell.
    const QRect cell(
        m_parameters->viewport()->mapToGlobal(QPoint(m_parameters->columnViewportPosition(kValueColumn), rect.top())),
        QSize(m_parameters->columnWidth(kValueColumn), rect.height()));
    if (const auto values = AskValues(this, *row, cell))
        ChooseValues(*row, *values);
}

void TKvBillsFairyView::ChooseValues(FairyParameterTree::Row& row, const std::vector<const XmlElement*>& values)
{
    FairyParameterTree::Choose(row, values);
    // A choice can change which rows the tree has, so all of it is shown again. This deletes the
    // items, and the one that EditValues was given must not be used after this call.
    ShowParameters();
}

void TKvBillsFairyView::CreateRations()
{
    // The item data holds the code of the fee kind, not its place in the list; 0 stands in when
    // none is selected.
    const int feeKind = m_feeKinds->currentIndex() >= 0 ? m_feeKinds->currentData().toInt() : 0;
    AddFairyRations(Project(), m_tree.RationCodes(), feeKind);
}

} // namespace kovalt
