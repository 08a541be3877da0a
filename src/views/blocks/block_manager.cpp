/*
 * Shows the active block library as a tree of categories and block files, previews the selected
 * block, and runs the commands that insert, clone, import, export, move, rename and delete blocks
 * or whole libraries. The libraries come from the shared GetBlockLibs() object; its FilesChanged
 * and LibsChanged signals rebuild the tree and the library box, and the commands do not rebuild
 * them on their own. Selecting a node leads to ShowSelected, which updates the actions, loads the
 * file and fills the bills preview, whose current item in turn picks the rations listed below it.
 * The tree nodes hold raw TBlockFile pointers, so the tree must be rebuilt whenever those entries
 * are replaced.
 */
#include "views/blocks/block_manager.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/text/input_filters.h"
#include "interchange/blocks/block_clone.h"
#include "interchange/blocks/block_library.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "views/bills/dialogs/paste_position_form.h"
#include "views/blocks/block_dialogs.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kovalt {
namespace {

const QString kInfoHead = u"【块信息】"_s;
const QString kAsk = u"询问"_s;
// Set on block nodes: the TBlockFile pointer, stored as void*. SelectedBlock casts it back, so
// nothing else may be stored under this role.
constexpr int kEntryRole = Qt::UserRole;
constexpr Qt::KeyboardModifiers kExploreModifiers = Qt::ControlModifier | Qt::ShiftModifier;
// Set on column 0 of each preview bill: the bill's id, which ShowRationsOf compares with the
// billId of the stored rations.
constexpr int kBillIdRole = Qt::UserRole + 1;

bool Ask(const QString& text, const QString& caption = kAsk)
{
    return QuestionMessageBox(text, caption, Buttons::YesNo) == Answer::Yes;
}

// Strict "less than" as std::ranges::sort requires: equal names give false in both directions.
bool ByBytes(const QString& a, const QString& b)
{
    return CompareOrdinal(a, b) < 0;
}

/// A typed name made into a block file name, or nothing after telling the user that it cannot be one.
std::optional<QString> BlockFileName(QString name)
{
    // The suffix test ignores case, so "a.blk" stays as it is, while "a.txt" gets the block
    // extension added after ".txt". The name check follows, so that it sees the final name.
    if (QFileInfo(name).suffix().toUpper() != u"BLK")
        name += kBlockExtension;
    if (!IsPlainFileName(name)) {
        ShowInvalidFileNameMessage();
        return std::nullopt;
    }
    return name;
}

/// Asks for a library name that no folder has; nothing when the user gives up.
std::optional<QString> FreeLibName(QString name)
{
    TBlockLibs& libs = GetBlockLibs();
    // Repeats until the name is both valid and unused. The exists() test also matches a plain file
    // of that name, not just a library folder. Validity is tested first, so a name with path parts
    // is never joined to the folder.
    while (!IsPlainFileName(name) || QFileInfo::exists(libs.Folder() + name)) {
        if (!IsPlainFileName(name))
            ShowInvalidFileNameMessage();
        else
            ShowHintMessage(u"“"_s + name + u"”已存在，请重新命名。"_s);
        // The rejected name is offered again for editing; cancelling here is the way out of the
        // loop without a name.
        const std::optional<QString> typed = InputNewName(name, NamePurpose::Rename);
        if (!typed)
            return std::nullopt;
        name = typed->trimmed();
    }
    return name;
}

// Takes the path by value because EnsureFileExt changes its argument in place.
QString WithExtension(QString path, const QString& extension)
{
    EnsureFileExt(path, extension);
    return path;
}

} // namespace

// Loads the block file, lets the user choose a position relative to the current bill, and pastes
// the bills there. It returns false without changing the project when there is no current bill,
// the file cannot be used, or the position dialog is cancelled or answered with TextOnly;
// otherwise the result is that of PasteBills.
bool InsertBlockFile(ProjectFrame& frame, const QString& path, const QString& caption, bool fromLibrary)
{
    TKvProject& project = frame.Project();
    const TKvBillsItem* current = project.BillsData().GetCurrentBill();
    if (!current)
        return false;
    ClipDocument document;
    // An Abort ends the insertion without a message, while an Error shows its text first.
    try {
        document = LoadBlockFile(path);
    } catch (const Abort&) {
        return false;
    } catch (const Error& error) {
        ShowErrorMessage(error.Message());
        return false;
    }
    const QString fileName = QFileInfo(path).fileName();
    // Tested before the empty check, so that an old file gets its own message even if no bills
    // were read from it.
    if (document.IsOldBlock()) {
        ShowErrorMessage(u"抱歉，您的块文件[%1]是比较老的版本，已经不能使用！"_s.arg(fileName));
        return false;
    }
    if (document.bills.empty()) {
        ShowHintMessage(u"块文件[%1]中没有可以导入的清单。"_s.arg(fileName));
        return false;
    }
    // The preview has to be built before the document is moved into PasteBills below.
    const BlockPreview preview = PreviewBlock(document, fileName);
    const std::optional<PasteChoice> choice =
        AskPastePosition(fromLibrary ? PasteSource::Library : PasteSource::File, &frame.Widget(), &preview);
    if (!choice || choice->position == PastePosition::TextOnly)
        return false;
    // Created after the position dialog has closed, so the wait cursor covers the paste alone.
    const TKvWaitCursor wait;
    return PasteBills(project, std::move(document),
                      {.anchorId = current->ID(),
                       .position = choice->position,
                       .zeroQuantities = choice->zeroQuantities,
                       .sectionKind = static_cast<int>(current->GetSectionKind()),
                       .fileName = fileName,
                       .caption = caption});
}

// Creates the actions first, then the preview panes and the layout, and connects the signals
// before the library list is filled. The actions must exist before the first ShowSelected, because
// UpdateActions looks them up by id and uses them without a null check.
TFrmBlockManager::TFrmBlockManager(ProjectFrame& frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_libs(new QComboBox(this))
    , m_tree(new QTreeWidget(this))
    , m_info(new QPlainTextEdit(this))
    , m_previewBills(new QTreeWidget(this))
    , m_previewRations(new QTableWidget(this))
    , m_splitter(new QSplitter(Qt::Vertical, this))
{
    setObjectName(u"TFrmBlockManager"_s);
    m_libs->setObjectName(u"cbbBlockLibs"_s);
    m_tree->setObjectName(u"tvBlock"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_info->setObjectName(u"mmBlockInfo"_s);
    m_info->setReadOnly(true);
    m_info->setMaximumHeight(90);

    auto* bar = new QToolBar(this);
    bar->setIconSize({16, 16});
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addAction(AddAction(u"actnRefreshLib"_s, u"刷新块模板库"_s, u"view-refresh"_s, &TFrmBlockManager::Refresh));
    bar->addAction(
        AddAction(u"actnDelSelNode"_s, u"删除(块/分类)"_s, u"edit-delete"_s, &TFrmBlockManager::DeleteSelected));
    bar->addAction(AddAction(u"actnNewBlockKind"_s, u"新建分类"_s, u"folder-new"_s, &TFrmBlockManager::NewCategory));
    bar->addAction(
        AddAction(u"actnReName"_s, u"重命名(块/分类)"_s, u"edit-rename"_s, &TFrmBlockManager::RenameSelected));
    bar->addAction(
        AddAction(u"actnFurlAllNode"_s, u"展开/折叠"_s, u"view-list-tree"_s, &TFrmBlockManager::ToggleExpansion));
    m_actions[u"actnFurlAllNode"_s]->setToolTip(u"展开/收拢"_s);
    bar->setObjectName(u"BlockLibBar"_s);
    // eventFilter recognises the bar by the object name set just above, so the two strings have to
    // match.
    bar->installEventFilter(this);

    const auto separator = [this] {
        auto* action = new QAction(this);
        action->setSeparator(true);
        m_tree->addAction(action);
    };
    m_tree->addAction(AddAction(u"actnInsertBlock"_s, u"插入块"_s, u"list-add"_s, &TFrmBlockManager::InsertBlock));
    separator();
    m_tree->addAction(AddAction(u"actnOneToOneClone"_s, u"一对一克隆"_s, {}, &TFrmBlockManager::CloneOneToOne));
    m_tree->addAction(AddAction(u"actnOneToMoreClone"_s, u"一对多克隆"_s, {}, &TFrmBlockManager::CloneOneToMore));
    m_tree->addAction(AddAction(u"actnMoreToMoreClone"_s, u"多对多克隆"_s, {}, &TFrmBlockManager::CloneMoreToMore));
    separator();
    m_tree->addAction(
        AddAction(u"actnImportBlock"_s, u"导入块"_s, u"document-import"_s, &TFrmBlockManager::ImportBlock));
    m_tree->addAction(
        AddAction(u"actnExportBlock"_s, u"导出块"_s, u"document-export"_s, &TFrmBlockManager::ExportBlock));
    m_tree->addAction(AddAction(u"actnMoveBlock"_s, u"移动块"_s, {}, &TFrmBlockManager::MoveBlock));
    separator();
    m_tree->addAction(AddAction(u"actnImportLib"_s, u"导入模板库"_s, {}, &TFrmBlockManager::ImportLib));
    m_tree->addAction(AddAction(u"actnExportLib"_s, u"导出模板库"_s, {}, &TFrmBlockManager::ExportLib));
    m_tree->addAction(AddAction(u"actnNewLib"_s, u"新建模板库"_s, {}, &TFrmBlockManager::NewLib));
    m_tree->addAction(AddAction(u"actnDeleteLib"_s, u"删除模板库"_s, {}, &TFrmBlockManager::DeleteLib));
    separator();
    // The toolbar's actions are added to the context menu as the same objects, so enabling or
    // disabling one takes effect in both places. They must already be registered, since
    // m_actions[id] would otherwise insert a null pointer.
    for (const QString& id :
         {u"actnRefreshLib"_s, u"actnDelSelNode"_s, u"actnNewBlockKind"_s, u"actnReName"_s, u"actnFurlAllNode"_s})
        m_tree->addAction(m_actions[id]);

    const bool bills = frame.Project().IsBillsProject();
    const bool budget = frame.Project().IsBudgetType();
    m_previewBills->setObjectName(u"PreviewBills"_s);
    m_previewBills->setHeaderLabels({bills    ? u"清单子目号"_s
                                     : budget ? u"分项子目号"_s
                                              : u"Code"_s,
                                     u"B_Code"_s, u"名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"设计数量1"_s,
                                     u"经济指标"_s});
    // A bills project keeps columns 0, 2, 3, 4 and 5, with quantity and unit price; a budget
    // project keeps 0, 2, 3, 6 and 7, with design quantity and indicator. If neither flag is set,
    // all eight stay visible.
    m_previewBills->setColumnHidden(1, bills || budget);
    m_previewBills->setColumnHidden(4, budget);
    m_previewBills->setColumnHidden(5, budget);
    m_previewBills->setColumnHidden(6, bills);
    m_previewBills->setColumnHidden(7, bills);
    m_previewBills->setColumnWidth(0, 90);
    m_previewRations->setObjectName(u"PreviewRations"_s);
    // The headers must keep the order in which ShowSelected fills the cells of a ration, because
    // ShowRationsOf places them by index.
    m_previewRations->setColumnCount(7);
    m_previewRations->setHorizontalHeaderLabels(
        {u"定额编号"_s, u"定额名称"_s, u"单位"_s, u"取费类别"_s, u"分解系数"_s, u"工程量公式"_s, u"调整状态"_s});
    m_previewRations->verticalHeader()->hide();
    m_previewRations->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_previewRations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_previewRations->horizontalHeader()->setDefaultSectionSize(70);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(2);
    topLayout->addWidget(m_libs);
    topLayout->addWidget(bar);
    topLayout->addWidget(m_tree, 1);
    topLayout->addWidget(m_info);
    auto* preview = new QSplitter(Qt::Vertical, this);
    preview->addWidget(m_previewBills);
    preview->addWidget(m_previewRations);
    m_splitter->addWidget(top);
    m_splitter->addWidget(preview);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_splitter);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { ShowSelected(); });
    // A category has no parent, so double-clicking one only does what the tree itself does with
    // it; a block starts the one-to-one clone.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            CloneOneToOne();
    });
    connect(m_previewBills, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowRationsOf(item); });
    // Clearing and refilling the box also emits this signal. The m_building flag keeps such
    // changes from switching the active library; the empty name covers a box without a selection.
    connect(m_libs, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (m_building || name.isEmpty())
            return;
        GetBlockLibs().SetActiveLib(GetBlockLibs().FindLib(name));
        RefreshActiveLibBlockTree();
    });
    // These connections are what keeps the view in step with the libraries: changed files rebuild
    // the tree, a changed set of libraries rebuilds the box as well.
    TBlockLibs& libs = GetBlockLibs();
    connect(&libs, &TBlockLibs::FilesChanged, this, &TFrmBlockManager::RefreshActiveLibBlockTree);
    connect(&libs, &TBlockLibs::LibsChanged, this, &TFrmBlockManager::RefreshLibsAndActiveTree);

    m_libs->addItems(libs.ListLibs());
    m_libs->setCurrentText(kDefaultBlockLibName);
    // From here on the box handler reacts to the user. The active library is set explicitly below,
    // so the first tree does not depend on whether the handler ran during the fill.
    m_building = false;
    libs.SetActiveLib(libs.FindLib(kDefaultBlockLibName));
    RefreshActiveLibBlockTree();
}

// Registers the action under its id in m_actions, where UpdateActions and the constructor find it
// again. The id is also the object name, and an empty icon name gives an action without an icon.
// The widget owns the action.
QAction* TFrmBlockManager::AddAction(const QString& id, const QString& caption, const QString& icon,
                                     void (TFrmBlockManager::*run)())
{
    auto* action = new QAction(icon.isEmpty() ? QIcon() : QIcon::fromTheme(icon), caption, this);
    action->setObjectName(id);
    connect(action, &QAction::triggered, this, run);
    m_actions[id] = action;
    return action;
}

void TFrmBlockManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ArrangePanels();
}

// Gives the tree two thirds of the height. At 600 with a handle of 5 the tree gets 600 / 3 * 2 =
// 400 and the preview 600 - 400 - 5 = 195. The division comes first and truncates, so 100 gives
// 66. At a tiny height the rest could be negative, which max() turns into 0. It runs on every show
// event, so a splitter position set by hand is replaced then.
void TFrmBlockManager::ArrangePanels()
{
    const int treeHeight = height() / 3 * 2;
    m_splitter->setSizes({treeHeight, std::max(0, height() - treeHeight - m_splitter->handleWidth())});
}

bool TFrmBlockManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && watched->objectName() == u"BlockLibBar") {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // Both Ctrl and Shift must be held; comparing with the full mask rejects either one alone.
        // Returning true consumes the event, so the toolbar's own context menu does not open.
        if ((menu->modifiers() & kExploreModifiers) == kExploreModifiers) {
            ExploreSelectedFolder();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the selected category's folder, the category of the selected block, or the library's
// folder when nothing is selected. A folder that is gone from disk is silently ignored.
void TFrmBlockManager::ExploreSelectedFolder() const
{
    const TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!lib)
        return;
    const QString category = GetSelectedCategory();
    const QString folder = category.isEmpty() ? lib->GetFolder() : QDir(lib->GetFolder()).filePath(category);
    if (QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QString TFrmBlockManager::ActiveLibName() const
{
    const TBlockLib* lib = GetBlockLibs().ActiveLib();
    return lib ? lib->Name() : m_libs->currentText();
}

// Rebuilds the tree from the active library, both levels sorted by name, and selects the first
// category. A missing library leaves the tree empty.
void TFrmBlockManager::RefreshActiveLibBlockTree()
{
    // Without the blocker, clearing and selecting would call ShowSelected in the middle of the
    // rebuild, when nodes may still point to old entries.
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (lib) {
        QStringList categories = lib->ListCategories();
        std::ranges::sort(categories, ByBytes);
        for (const QString& category : categories) {
            auto* node = new QTreeWidgetItem(m_tree, {category});
            node->setIcon(0, QIcon::fromTheme(u"folder"_s));
            std::vector<TBlockFile*> files = lib->ListCategoryFiles(category);
            std::ranges::sort(
                files, [](const TBlockFile* a, const TBlockFile* b) { return ByBytes(a->FileName(), b->FileName()); });
            for (TBlockFile* file : files) {
                auto* leaf = new QTreeWidgetItem(node, {file->FileName()});
                leaf->setIcon(0, QIcon::fromTheme(u"text-x-generic"_s));
                // The node only borrows the entry; the pointer is not owned or checked here.
                leaf->setData(0, kEntryRole, QVariant::fromValue(static_cast<void*>(file)));
            }
        }
    }
    if (m_tree->topLevelItemCount() > 0) {
        m_tree->expandAll();
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    // Called by hand because the tree's signals are blocked. It also empties the preview when the
    // tree has no nodes.
    ShowSelected();
}

// Refills the library box and makes the given library the active one. The flag holds back the box
// handler meanwhile, and SetActiveLib must come before the tree refresh, which reads ActiveLib().
// A null library selects nothing by name and leaves no active library requested.
void TFrmBlockManager::RefreshLibsAndActiveTree(TBlockLib* lib)
{
    m_building = true;
    m_libs->clear();
    m_libs->addItems(GetBlockLibs().ListLibs());
    if (lib)
        m_libs->setCurrentText(lib->Name());
    m_building = false;
    GetBlockLibs().SetActiveLib(lib);
    RefreshActiveLibBlockTree();
}

QTreeWidgetItem* TFrmBlockManager::SelectedNode() const
{
    return m_tree->currentItem();
}

// Depth tells the kinds apart: a node with a parent is a block, a top-level node is a category and
// gives null. Callers use null to mean "no block selected".
TBlockFile* TFrmBlockManager::SelectedBlock() const
{
    const QTreeWidgetItem* node = SelectedNode();
    return node && node->parent() ? static_cast<TBlockFile*>(node->data(0, kEntryRole).value<void*>()) : nullptr;
}

// Compares pointers instead of names, so equally named files in two categories are not confused.
// The entry is not dereferenced; one that is not in the tree leaves the selection as it was.
void TFrmBlockManager::SelectBlockFile(const TBlockFile* entry)
{
    if (!entry)
        return;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = m_tree->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j) {
            if (category->child(j)->data(0, kEntryRole).value<void*>() == entry)
                m_tree->setCurrentItem(category->child(j));
        }
    }
}

void TFrmBlockManager::SelectCategory(const QString& name)
{
    // Without Qt::MatchRecursive only top-level nodes are searched, so a block with the same name
    // cannot be taken for the category.
    const QList<QTreeWidgetItem*> found = m_tree->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    m_tree->setCurrentItem(found.front());
    m_tree->setFocus();
}

// For a block this is the name of its parent node, for a category its own, and an empty string
// when nothing is selected.
QString TFrmBlockManager::GetSelectedCategory() const
{
    const QTreeWidgetItem* node = SelectedNode();
    if (!node)
        return {};
    return node->parent() ? node->parent()->text(0) : node->text(0);
}

// Commands that need a block are hidden while a category is selected, and the many-to-many clone
// is shown for a category only. Deleting and renaming work on either kind, so they are just
// disabled without a selection. Importing needs at least one category in the tree.
void TFrmBlockManager::UpdateActions()
{
    const bool selected = SelectedNode() != nullptr;
    const bool block = SelectedBlock() != nullptr;
    const bool hasNodes = m_tree->topLevelItemCount() > 0;
    m_actions[u"actnDelSelNode"_s]->setEnabled(selected);
    m_actions[u"actnReName"_s]->setEnabled(selected);
    m_actions[u"actnFurlAllNode"_s]->setEnabled(hasNodes);
    m_actions[u"actnImportBlock"_s]->setEnabled(hasNodes);
    for (const QString& id : {u"actnInsertBlock"_s, u"actnOneToOneClone"_s, u"actnOneToMoreClone"_s,
                              u"actnExportBlock"_s, u"actnMoveBlock"_s})
        m_actions[id]->setVisible(block);
    m_actions[u"actnMoreToMoreClone"_s]->setVisible(selected && !block);
}

void TFrmBlockManager::ResetPreview()
{
    m_info->setPlainText(kInfoHead + u"\n"_s);
    m_previewBills->clear();
    m_previewRations->setRowCount(0);
    // Cleared together with the tables, so that ShowRationsOf cannot list rations of the block
    // shown before.
    m_rations.clear();
}

// Runs on every selection change. The preview is reset before the file is loaded, so a category or
// an unreadable file does not leave the former block's data on screen.
void TFrmBlockManager::ShowSelected()
{
    UpdateActions();
    ResetPreview();
    const TBlockFile* block = SelectedBlock();
    if (!block)
        return;
    const TKvWaitCursor wait;
    BlockPreview preview;
    try {
        preview = PreviewBlock(LoadBlockFile(block->Path()), block->FileName());
    } catch (const Error&) {
        // A broken file is reported in the info box, so moving through the tree does not raise a
        // message box for it.
        m_info->setPlainText(kInfoHead + u"\n\n无效的块文件，\n\n打开出错。"_s);
        return;
    }
    m_info->setPlainText((QStringList{kInfoHead} + preview.info).join(u'\n'));
    m_previewBills->setToolTip(m_info->toPlainText());
    // Maps bill ids to their nodes while the tree is built. A bill is nested only if its parent
    // was inserted earlier: with A before its child B, B goes under A; in the reverse order B
    // would become a top-level node.
    QHash<QString, QTreeWidgetItem*> items;
    for (const BlockPreview::Bill& bill : preview.bills) {
        const QStringList cells{bill.code,     bill.bCode,     bill.name,           bill.units,
                                bill.quantity, bill.unitPrice, bill.designQuantity, bill.designPrice};
        QTreeWidgetItem* parent = items.value(bill.parentId);
        auto* item = parent ? new QTreeWidgetItem(parent, cells) : new QTreeWidgetItem(m_previewBills, cells);
        item->setData(0, kBillIdRole, bill.id);
        items.insert(bill.id, item);
    }
    // The rations must be stored before the first bill is made current below, because that
    // selection calls ShowRationsOf, which reads m_rations.
    for (const BlockPreview::Ration& ration : preview.rations)
        m_rations.push_back({ration.billId,
                             {ration.code, ration.name, ration.unit, ration.feeKind, ration.quantityXS,
                              ration.quantityExpr, ration.adjustState}});
    m_previewBills->expandAll();
    if (m_previewBills->topLevelItemCount() > 0)
        m_previewBills->setCurrentItem(m_previewBills->topLevelItem(0));
}

// Refills the ration table with the stored rations whose billId equals the id of the given bill. A
// null item, as passed when the preview loses its current bill, just empties the table.
void TFrmBlockManager::ShowRationsOf(const QTreeWidgetItem* bill)
{
    m_previewRations->setRowCount(0);
    if (!bill)
        return;
    const QString id = bill->data(0, kBillIdRole).toString();
    for (const PreviewRation& ration : m_rations) {
        if (ration.billId != id)
            continue;
        const int row = m_previewRations->rowCount();
        m_previewRations->insertRow(row);
        for (int column = 0; column < ration.cells.size(); ++column)
            m_previewRations->setItem(row, column, new QTableWidgetItem(ration.cells[column]));
    }
}

void TFrmBlockManager::Refresh()
{
    TBlockLibs& libs = GetBlockLibs();
    // The name is kept, not the pointer, because the library is looked up again after Reload(). If
    // that name is gone, whatever library is active then is used.
    const QString active = ActiveLibName();
    libs.Reload();
    libs.NotifyLibsChanged(libs.FindLib(active) ? libs.FindLib(active) : libs.ActiveLib());
}

// Deletes the selected block or category after a confirmation, then moves the selection to the
// node that stood above it.
void TFrmBlockManager::DeleteSelected()
{
    QTreeWidgetItem* node = SelectedNode();
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!node || !lib)
        return;
    // The neighbour's text and kind are copied now, because a rebuild of the tree during the
    // deletion destroys its nodes. For the first block of a category the neighbour is the category
    // itself; for the first category there is none, position is -1 and the selection is left
    // alone.
    QTreeWidgetItem* before = m_tree->itemAbove(node);
    const int position = before ? m_tree->indexFromItem(before).row() : -1;
    const QString beforeText = before ? before->text(0) : QString();
    const bool beforeIsCategory = before && !before->parent();
    if (const TBlockFile* block = SelectedBlock()) {
        if (!Ask(u"确定要删除块文件“"_s + block->FileName() + u"”吗？"_s, u"删除块文件"_s))
            return;
        if (!lib->DeleteFile(block))
            ShowHintMessage(u"块文件删除失败！该文件正在被使用。"_s);
    } else {
        if (!Ask(u"确定要删除分类“"_s + node->text(0) + u"”及其包含的所有块文件吗？"_s, u"删除分类"_s))
            return;
        lib->DeleteCategory(node->text(0));
    }
    if (position < 0)
        return;
    const QList<QTreeWidgetItem*> found = m_tree->findItems(beforeText, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : found) {
        // A block and a category can share a name, so the match must also be of the same kind as
        // the remembered neighbour.
        if (!item->parent() == beforeIsCategory) {
            m_tree->setCurrentItem(item);
            break;
        }
    }
}

// Renames a block file within its folder, or a category. An unchanged name ends without a message.
// A block name gets its extension and is refused if invalid, whereas a category name first has its
// invalid characters replaced.
void TFrmBlockManager::RenameSelected()
{
    QTreeWidgetItem* node = SelectedNode();
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!node || !lib)
        return;
    const QString old = node->text(0);
    const std::optional<QString> typed = InputNewName(old, NamePurpose::Rename);
    if (!typed || *typed == old)
        return;
    if (TBlockFile* block = SelectedBlock()) {
        const std::optional<QString> name = BlockFileName(*typed);
        if (!name)
            return;
        const QString path = QFileInfo(block->Path()).absolutePath() + u'/' + *name;
        // A lookup that finds the selected block itself is not a clash; only a different entry at
        // that path blocks the rename.
        if (lib->FindFile(path) && lib->FindFile(path) != block) {
            ShowHintMessage(u"该名称的块文件已存在，请重新设置。"_s);
            return;
        }
        // The entry object stays the same through a rename, so the node is found again by its
        // pointer.
        if (block->Rename(path))
            SelectBlockFile(block);
        else
            ShowHintMessage(u"块名称修改失败！该文件正在被使用。"_s);
        return;
    }
    const QString name = ReplaceInvalidFileNameChars(*typed);
    if (!IsPlainFileName(name)) {
        ShowInvalidFileNameMessage();
        return;
    }
    // exists() also matches a plain file, which would block a folder of that name just the same.
    if (QFileInfo::exists(lib->GetFolder() + name)) {
        ShowHintMessage(u"该分类已存在，请重新设置。"_s);
        return;
    }
    if (lib->RenameCategory(old, name))
        SelectCategory(name);
}

// Asks again until a category has been created or the user cancels. The conditions are tested from
// left to right, so the library is asked to create the folder only for a valid name that is not in
// use. The next prompt starts from the cleaned name, not the one typed.
void TFrmBlockManager::NewCategory()
{
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!lib)
        return;
    std::optional<QString> typed = InputNewName({}, NamePurpose::NewCategory);
    while (typed) {
        const QString name = ReplaceInvalidFileNameChars(*typed);
        if (IsPlainFileName(name) && !QFileInfo::exists(lib->GetFolder() + name) && lib->NewCategory(name)) {
            SelectCategory(name);
            return;
        }
        ShowHintMessage(u"该分类已存在，请重新设置。"_s);
        typed = InputNewName(name, NamePurpose::Rename);
    }
}

// One open category is enough to collapse everything; the tree is expanded only when all
// categories are closed. With three categories and one open, the first click closes it and the
// second opens all three.
void TFrmBlockManager::ToggleExpansion()
{
    bool anyExpanded = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        anyExpanded = anyExpanded || m_tree->topLevelItem(i)->isExpanded();
    if (anyExpanded)
        m_tree->collapseAll();
    else
        m_tree->expandAll();
}

void TFrmBlockManager::InsertBlock()
{
    if (const TBlockFile* block = SelectedBlock())
        InsertBlockFile(m_frame, block->Path(), u"插入块"_s, true);
}

// Needs both a selected block and a current bill in the project; without either it returns before
// showing the options. The double click on a block also ends up here.
void TFrmBlockManager::CloneOneToOne()
{
    const TBlockFile* block = SelectedBlock();
    if (!block || !m_frame.Project().BillsData().GetCurrentBill())
        return;
    const std::optional<CloneOptions> options = ShowBlockCloneOptions(this, OverwriteMode::Overwrite);
    // The namespace is required: the member function of the same name would hide the free
    // function.
    if (options)
        kovalt::CloneOneToOne(m_frame.Project(), *block, *options);
}

void TFrmBlockManager::CloneOneToMore()
{
    const TBlockFile* block = SelectedBlock();
    if (!block || !m_frame.Project().BillsData().GetCurrentBill())
        return;
    // Starts with the question button checked, unlike the other clones, which start with replace.
    const std::optional<CloneOptions> options = ShowBlockCloneOptions(this, OverwriteMode::Ask);
    if (options)
        CloneOneToMany(m_frame.Project(), *block, *options);
}

// The selected node has to be a category; its text is passed on as the category name.
void TFrmBlockManager::CloneMoreToMore()
{
    if (TBlockLib* lib = GetBlockLibs().ActiveLib(); lib && SelectedNode() && !SelectedBlock())
        CloneManyToMany(*lib, SelectedNode()->text(0));
}

void TFrmBlockManager::CloneManyToMany(TBlockLib& library, const QString& category)
{
    if (!m_frame.Project().BillsData().GetCurrentBill())
        return;
    // The "全部分类" label is only a display text, so it is turned into an empty name before the call;
    // a real category name is passed on unchanged.
    const std::optional<CloneOptions> options = ShowBlockCloneOptions(this, OverwriteMode::Overwrite);
    if (options)
        kovalt::CloneManyToMany(m_frame.Project(), library, category == kAllCategories ? QString() : category,
                                *options);
}

void TFrmBlockManager::ImportBlock()
{
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!lib)
        return;
    const std::optional<FileChoice> file =
        ChooseFileToOpen({.folder = BlockExchangeFolder(), .filter = u"块(*.BLK)|*.BLK"_s});
    if (!file)
        return;
    // Remembered as soon as a file is chosen, so the next dialog starts there even if the import
    // is cancelled afterwards.
    RememberBlockFolder(file->paths.front());
    const std::optional<BlockLocation> location =
        ShowBlockLibSelect(this, BlockLibSelectKind::ImportBlock, lib->Name(), GetSelectedCategory());
    if (!location)
        return;
    const QString source = file->paths.front();
    // The block keeps its file name, so the clash is looked for under that name in the chosen
    // folder. Answering anything but yes leaves both files untouched.
    if (QFileInfo::exists(location->folder + QFileInfo(source).fileName()) &&
        !Ask(u"该名称的块文件已存在，是否覆盖？"_s))
        return;
    // The returned entry serves as the success flag and as the key for selecting the new node;
    // null means the import failed.
    if (const TBlockFile* entry = lib->ImportFile(source, location->folder))
        SelectBlockFile(entry);
    else
        ShowErrorMessage(u"块文件导入失败。"_s);
}

void TFrmBlockManager::ExportBlock()
{
    const TBlockFile* block = SelectedBlock();
    if (!block)
        return;
    const std::optional<FileChoice> file = ChooseFileToSave(
        {.folder = BlockExchangeFolder(), .fileName = block->FileName(), .filter = u"块(*.BLK)|*.BLK"_s});
    if (!file)
        return;
    RememberBlockFolder(file->paths.front());
    // The extension is added before the clash test, so that the test looks at the name that will
    // really be written.
    const QString target = WithExtension(file->paths.front(), kBlockExtension);
    if (QFileInfo::exists(target) && !Ask(u"存在同名称的块文件，是否覆盖？"_s))
        return;
    // The block is copied to a ".part" file beside the target first, so a copy that fails leaves
    // an existing target untouched. A leftover from an earlier run has to go, because QFile::copy
    // does not overwrite.
    const QString temporary = target + u".part"_s;
    QFile::remove(temporary);
    // The steps run in order and stop at the first failure. QFile::rename does not replace a file,
    // so the target is removed before it. Removing reports false when there is no target, and the
    // exists() test lets that case pass.
    if (!QFile::copy(block->Path(), temporary) || !(QFile::remove(target) || !QFileInfo::exists(target)) ||
        !QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        ShowErrorMessage(u"块文件导出失败。"_s);
        return;
    }
    ShowFilesWritten(*this, {target});
}

void TFrmBlockManager::MoveBlock()
{
    const TBlockFile* block = SelectedBlock();
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!block || !lib)
        return;
    // The dialog opens at the block's present library and category.
    const std::optional<BlockLocation> location =
        ShowBlockLibSelect(this, BlockLibSelectKind::MoveBlock, lib->Name(), block->Category());
    if (!location)
        return;
    const QString target = location->folder + block->FileName();
    // Must come before the clash test: for an unchanged location the block's own file exists, and
    // the user would be asked to overwrite it with itself.
    if (SamePath(target, block->Path()))
        return;
    if (QFileInfo::exists(target) && !Ask(u"该名称的块文件已存在，是否覆盖？"_s))
        return;
    if (const TBlockFile* moved = lib->MoveFile(block, location->folder))
        SelectBlockFile(moved);
    else
        ShowErrorMessage(u"块文件移动失败。"_s);
}

void TFrmBlockManager::ImportLib()
{
    const std::optional<FileChoice> file = ChooseFileToOpen({.filter = u"模板库文件(*.BLB)|*.BLB"_s});
    if (!file)
        return;
    // Only the last extension is dropped, so "a.b.BLB" suggests the library name "a.b".
    // FreeLibName then asks for another name if that one is taken or invalid.
    const std::optional<QString> name = FreeLibName(QFileInfo(file->paths.front()).completeBaseName());
    if (!name)
        return;
    try {
        // The cursor object lives inside the try block, so it is already destroyed when the
        // handler shows its message.
        const TKvWaitCursor wait;
        GetBlockLibs().ImportLib(file->paths.front(), *name);
    } catch (const Error& error) {
        ShowErrorMessage(error.Message());
    }
}

void TFrmBlockManager::ExportLib()
{
    const TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!lib)
        return;
    const std::optional<FileChoice> file =
        ChooseFileToSave({.fileName = lib->Name(), .filter = u"模板库文件(*.BLB)|*.BLB"_s});
    if (!file)
        return;
    // As in ExportBlock, the final name is settled before asking about an existing file.
    const QString target = WithExtension(file->paths.front(), kBlockLibExtension);
    if (QFileInfo::exists(target) && !Ask(u"存在同名称的模板库文件，是否覆盖？"_s))
        return;
    try {
        const TKvWaitCursor wait;
        GetBlockLibs().ExportLib(*lib, target);
    } catch (const Error& error) {
        ShowErrorMessage(error.Message());
        return;
    }
    // Reached only when the export did not throw, since the handler returns.
    ShowFilesWritten(*this, {target});
}

void TFrmBlockManager::NewLib()
{
    const std::optional<QString> typed = AskNewBlockLibName(this);
    if (!typed)
        return;
    // The dialog has already trimmed the text, so a name of blanks arrives here empty and gets its
    // own message before FreeLibName looks at it.
    if (typed->isEmpty()) {
        ShowHintMessage(u"模板库名称不能为空，请重试！"_s);
        return;
    }
    const std::optional<QString> name = FreeLibName(*typed);
    if (name && !GetBlockLibs().NewLib(*name))
        ShowErrorMessage(u"无法创建模板库“"_s + *name + u"”。"_s);
}

void TFrmBlockManager::DeleteLib()
{
    TBlockLib* lib = GetBlockLibs().ActiveLib();
    if (!lib)
        return;
    // The predefined library is refused before any question is asked.
    if (lib->IsPredefined()) {
        WarningMessageBox(u"“我的块模板库”是系统预定义的模板库，不能删除！"_s, u"警告"_s);
        return;
    }
    const QString caption = u"删除模板库"_s;
    // Two confirmations, both with No as the default button. The second appears only after a Yes
    // to the first, and any other answer to either ends the command.
    if (WarningMessageBox(u"确定要删除模板库“"_s + lib->Name() + u"”及所包含的所有块文件吗？"_s, caption,
                          Buttons::YesNo, Answer::No) != Answer::Yes ||
        WarningMessageBox(u"模板库删除后将无法恢复，十分确定要删除吗？"_s, caption, Buttons::YesNo, Answer::No) !=
            Answer::Yes)
        return;
    // The lib pointer must not be used after this call.
    GetBlockLibs().DeleteLib(lib);
}

} // namespace kovalt
