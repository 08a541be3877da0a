/*
 * Shows the info packs on disk as a tree of folders and files, and the restore points of the
 * selected pack as a list with tick boxes. Selecting a node reads its file into the list. Each row
 * keeps its restore point's id, which goes back to the deleting functions together with the pack's
 * path. The steps that delete something call LoadBackups afterwards, because the list is a
 * snapshot of the file.
 */
#include "views/manager/backups/backup_manager_dialog.h"

#include "foundation/files/folder_entries.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/history/backup_folders.h"
#include "model/history/info_pack.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/management/backup_cleaning.h"
#include "views/common/form_helpers.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// Mirrors the folder below parent by calling itself for each subfolder. The full path goes into
// UserRole of column 0, where CurrentPath reads it, because the caption alone does not lead back
// to the file.
void AddInfoPacks(QTreeWidgetItem& parent, const QString& folder)
{
    for (const QFileInfo& entry : ListEntries(folder)) {
        // Entries whose names start with a dot get no node, and their contents are not visited
        // either.
        if (entry.fileName().startsWith(u'.'))
            continue;
        const bool isFolder = IsRealFolder(entry);
        // A file loses only its last suffix, so "a.b.xml" is shown as "a.b", while a folder keeps
        // its name whole. The new item belongs to parent.
        auto* item = new QTreeWidgetItem(&parent, {isFolder ? entry.fileName() : entry.completeBaseName()});
        item->setIcon(0, QIcon::fromTheme(isFolder ? u"folder"_s : u"x-office-spreadsheet"_s));
        item->setData(0, Qt::UserRole, entry.filePath());
        if (isFolder)
            AddInfoPacks(*item, entry.filePath());
    }
}

class TBackUpManagerFrm : public QDialog
{
public:
    explicit TBackUpManagerFrm(QWidget* parent);

private:
    QLayout* CreateButtons();
    void AddMenus();
    /// Empty without a selected node.
    QString CurrentPath() const;
    void LoadBackups();
    QSet<int> CheckedIds() const;
    bool AreAllChecked() const;

    void ToggleAll();
    void DeleteFiles();
    void DeleteNode();
    void OpenFolder() const;
    void ClearOld();

    // These widgets start without a parent. The splitter and the button row take them over in the
    // constructor, after which the dialog owns them.
    QTreeWidget* m_folders = new QTreeWidget;
    QTreeWidget* m_backups = new QTreeWidget;
    QPushButton* m_selectAll = new QPushButton(u"全部选择"_s);
};

TBackUpManagerFrm::TBackUpManagerFrm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"清理还原点"_s);
    resize(820, 480);
    m_folders->setObjectName(u"tvFolderManager"_s);
    m_folders->setHeaderLabel(u"建设项目 / 标段"_s);
    m_backups->setObjectName(u"zgFiles"_s);
    m_backups->setRootIsDecorated(false);
    m_backups->setHeaderLabels({u"名称"_s, u"保存时间"_s, u"类型"_s, u"文件状态"_s, u"备注"_s});
    m_backups->header()->resizeSection(1, 150);
    AddInfoPacks(*m_folders->invisibleRootItem(), InfoPacksFolder());
    m_folders->expandAll();
    AddMenus();

    auto* splitter = new QSplitter;
    splitter->addWidget(m_folders);
    splitter->addWidget(m_backups);
    splitter->setSizes({220, 580});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(CreateButtons());

    // Connected before the first setCurrentItem below, so that this selection already fills the
    // list.
    connect(m_folders, &QTreeWidget::currentItemChanged, this, [this] { RunGuarded([this] { LoadBackups(); }); });
    // Ticking a row by hand and ToggleAll both arrive here, which keeps the button's caption in
    // step with what its next click will do.
    connect(m_backups, &QTreeWidget::itemChanged, this,
            [this] { m_selectAll->setText(AreAllChecked() ? u"清除勾选"_s : u"全部选择"_s); });
    // Starts on the first node without children, normally a pack rather than a folder. An empty
    // tree yields null, and nothing is selected.
    m_folders->setCurrentItem(*QTreeWidgetItemIterator(m_folders, QTreeWidgetItemIterator::NoChildren));
}

QLayout* TBackUpManagerFrm::CreateButtons()
{
    auto* row = new QHBoxLayout;
    const auto add = [row](QPushButton* button, std::function<void()> work) {
        OnClick(button, std::move(work));
        row->addWidget(button);
    };
    add(new QPushButton(u"删除节点"_s), [this] { DeleteNode(); });
    add(new QPushButton(u"清理旧备份"_s), [this] { ClearOld(); });
    row->addStretch();
    add(m_selectAll, [this] { ToggleAll(); });
    add(new QPushButton(u"删除文件"_s), [this] { DeleteFiles(); });
    add(new QPushButton(u"关闭"_s), [this] { reject(); });
    return row;
}

void TBackUpManagerFrm::AddMenus()
{
    // The callback is copied into the action's lambda, since the action outlives this function.
    const auto add = [this](QWidget* widget, const QString& caption, const std::function<void()>& work) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        widget->addAction(caption, this, [work] { RunGuarded(work); });
    };
    add(m_folders, u"删除节点"_s, [this] { DeleteNode(); });
    add(m_folders, u"打开目标路径"_s, [this] { OpenFolder(); });
    add(m_backups, u"删除当前"_s, [this] { DeleteFiles(); });
}

QString TBackUpManagerFrm::CurrentPath() const
{
    const QTreeWidgetItem* item = m_folders->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TBackUpManagerFrm::LoadBackups()
{
    m_backups->clear();
    // Clearing the list reports no item change, so the caption left by the previous pack has to be
    // reset by hand.
    m_selectAll->setText(u"全部选择"_s);
    // A folder node and an empty path both end here with an empty list.
    if (!QFileInfo(CurrentPath()).isFile())
        return;
    std::vector<BackupEntry> entries = ReadInfoPack(CurrentPath());
    // Oldest first; entries with equal times keep the order they have in the pack.
    std::ranges::stable_sort(entries, {}, &BackupEntry::modifiedTime);
    for (const BackupEntry& entry : entries) {
        // The pack may list a restore point whose file is gone. Such a row is still shown, marked
        // as not existing, and can be deleted like the others.
        const bool exists = QFileInfo::exists(RestorePointFileName(entry.fileDir, entry.name));
        auto* item = new QTreeWidgetItem({entry.name, entry.modifiedTime.ToString(),
                                          entry.isDaily ? u"每日备份"_s : u"保存备份"_s,
                                          exists ? u"存在"_s : u"不存在"_s, entry.memo});
        // The id and the tick are set before the item joins the tree, so filling the list does not
        // fire itemChanged for every row.
        item->setData(0, Qt::UserRole, entry.id);
        item->setCheckState(0, Qt::Unchecked);
        m_backups->addTopLevelItem(item);
    }
    m_backups->setCurrentItem(m_backups->topLevelItem(0));
}

QSet<int> TBackUpManagerFrm::CheckedIds() const
{
    QSet<int> ids;
    for (QTreeWidgetItemIterator item(m_backups, QTreeWidgetItemIterator::Checked); *item; ++item)
        ids.insert((*item)->data(0, Qt::UserRole).toInt());
    return ids;
}

// Compares counts: with 5 rows, 5 ticked ids mean yes and 4 mean no.
bool TBackUpManagerFrm::AreAllChecked() const
{
    return CheckedIds().size() == m_backups->topLevelItemCount();
}

void TBackUpManagerFrm::ToggleAll()
{
    // The state is decided once before the loop, because the ticks change while it runs. With 2 of
    // 5 rows ticked all 5 become ticked, and the next call clears them.
    const Qt::CheckState state = AreAllChecked() ? Qt::Unchecked : Qt::Checked;
    for (QTreeWidgetItemIterator item(m_backups); *item; ++item)
        (*item)->setCheckState(0, state);
}

void TBackUpManagerFrm::DeleteFiles()
{
    QSet<int> ids = CheckedIds();
    // The current row stands in only when nothing is ticked; one tick elsewhere is enough for the
    // current row to be left alone.
    if (ids.isEmpty() && m_backups->currentItem())
        ids.insert(m_backups->currentItem()->data(0, Qt::UserRole).toInt());
    if (ids.isEmpty())
        return;
    RunGuarded([&] { DeleteRestorePoints(CurrentPath(), ids); });
    LoadBackups();
}

void TBackUpManagerFrm::DeleteNode()
{
    if (ConfirmOkCancel(u"删除该节点会把所有子节点及所有对应备份文件全部删除，确认删除吗？"_s, u"删除确认"_s) &&
        m_folders->currentItem()) {
        // The files go before the node, because CurrentPath reads the path from the node. If the
        // deletion throws, the node stays in the tree.
        DeleteInfoPacks(CurrentPath());
        delete m_folders->currentItem();
        LoadBackups();
    }
}

void TBackUpManagerFrm::OpenFolder() const
{
    // A folder opens itself, and a pack opens the folder it lies in.
    if (const QString path = CurrentPath(); !path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(IsFolder(path) ? path : ExtractFilePath(path)));
}

void TBackUpManagerFrm::ClearOld()
{
    // A single arg call fills both %1 marks with the same number of months.
    const QString question = u"即将自动清理下列备份文件：\r\n"
                             u"1.所有%1个月以前的还原点，但每个项目保留不可替换和可替换的还原点各一份；\r\n"
                             u"2.所有%1个月以前已删除的项目备份。"_s.arg(kOldBackupMonths);
    if (!ConfirmOkCancel(question, u"询问"_s))
        return;
    // The lambda limits the life of the wait cursor: it is gone before the list is reloaded and
    // the message appears.
    const double gained = [] {
        const TKvWaitCursor wait;
        return ClearOldBackups();
    }();
    LoadBackups();
    ShowHintMessage(u"已清理%1GB旧备份文件。"_s.arg(FormatFixed(gained, 2)));
}

} // namespace

void ShowBackUpManagerForm(QWidget* parent)
{
    TBackUpManagerFrm(parent).exec();
}

} // namespace kovalt
