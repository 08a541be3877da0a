/*
 * Lists deleted sections in a tree of two levels, with build projects as groups and sections below
 * them, and restores or permanently removes the chosen ones. The sections are read once when the
 * dialog is created, and a section row stores its index into that vector. Both actions go through
 * TakeTargets, which works out the affected rows, runs the given function on each and takes the
 * rows out of the tree. UpdateActions follows the current row and the ticks to enable the buttons.
 */
#include "views/manager/backups/deleted_projects_dialog.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/management/restoring.h"
#include "views/common/pane_layout.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// Looks only at direct children and compares column 0. The invisible root can be passed as parent
// to search the groups.
QTreeWidgetItem* ChildNamed(const QTreeWidgetItem& parent, const QString& name)
{
    for (int index = 0; index < parent.childCount(); ++index) {
        if (SameText(parent.child(index)->text(0), name))
            return parent.child(index);
    }
    return nullptr;
}

class TKvDeletedProjectsForm : public QDialog
{
public:
    TKvDeletedProjectsForm(TManageProjects& catalogue, QWidget* parent);

private:
    // The restore action keeps a reference to the catalogue, which must therefore outlive the
    // dialog.
    QToolBar* CreateToolBar(TManageProjects& catalogue);
    void LoadBackups();
    QTreeWidgetItem& GroupNamed(const QString& name);
    QList<QTreeWidgetItem*> CheckedSections() const;
    QList<QTreeWidgetItem*> Targets() const;
    void TakeTargets(const std::function<void(const DeletedSection&)>& work);
    void Find(const QString& text, QTreeWidgetItem* after);
    void UpdateActions();

    // Rows refer to this vector by index, so it must not be reordered or shortened while the tree
    // exists, even after a row has been removed.
    std::vector<DeletedSection> m_sections = ListDeletedSections();
    QTreeWidget* m_tree = new QTreeWidget;
    QAction* m_restore = nullptr;
    QAction* m_delete = nullptr;
};

TKvDeletedProjectsForm::TKvDeletedProjectsForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"还原已删除项目"_s);
    resize(640, 440);
    m_tree->setHeaderLabels({u"名称"_s, u"项目类型"_s, u"删除时间"_s});
    m_tree->header()->resizeSection(0, 340);

    auto* layout = new QVBoxLayout(this);
    // The toolbar has to exist before the first UpdateActions, which uses both action pointers.
    layout->addWidget(CreateToolBar(catalogue));
    layout->addWidget(m_tree);

    LoadBackups();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_tree->setFocus();
    // The signals are connected after the tree is filled, so loading does not trigger them; the
    // call at the end sets the first state of the buttons.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // Ticking a group ticks the sections below it, so it is opened to show what has been
        // chosen.
        if (item->checkState(0) == Qt::Checked)
            item->setExpanded(true);
        UpdateActions();
    });
    UpdateActions();
}

QToolBar* TKvDeletedProjectsForm::CreateToolBar(TManageProjects& catalogue)
{
    QToolBar* bar = MakePaneBar();
    m_restore = bar->addAction(QIcon::fromTheme(u"document-revert"_s), u"还原项目"_s, this, [this, &catalogue] {
        TakeTargets([&catalogue](const DeletedSection& section) { RestoreDeletedSection(catalogue, section); });
    });
    m_delete = bar->addAction(QIcon::fromTheme(u"edit-delete"_s), u"删除备份"_s, this, [this] {
        if (ConfirmOkCancel(u"永久删除备份文件吗？"_s, u"询问"_s))
            TakeTargets(RemoveDeletedSection);
    });
    bar->addSeparator();

    auto* search = new QLineEdit;
    search->setPlaceholderText(u"按名称查找定位"_s);
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) { Find(text, nullptr); });
    bar->addWidget(search);
    bar->addAction(QIcon::fromTheme(u"go-down-search"_s), u"查找下一个"_s, this,
                   [this, search] { Find(search->text(), m_tree->currentItem()); });
    return bar;
}

void TKvDeletedProjectsForm::LoadBackups()
{
    for (int index = 0; index < std::ssize(m_sections); ++index) {
        const DeletedSection& section = m_sections[index];
        QTreeWidgetItem& group = GroupNamed(section.buildProject);
        // Within one group a name gets one row, for the first section listed under it. Later ones
        // with the same name are skipped.
        if (ChildNamed(group, section.name))
            continue;
        auto* item = new QTreeWidgetItem(
            &group, {section.name, section.isBills ? u"清单"_s : u"估概预算"_s, section.time.ToString()});
        // The index is that of the vector, not of the row: if section 1 is skipped, the next row
        // still stores 2.
        item->setData(0, Qt::UserRole, index);
        item->setCheckState(0, Qt::Unchecked);
    }
}

QTreeWidgetItem& TKvDeletedProjectsForm::GroupNamed(const QString& name)
{
    if (QTreeWidgetItem* group = ChildNamed(*m_tree->invisibleRootItem(), name))
        return *group;
    auto* group = new QTreeWidgetItem(m_tree, {name});
    QFont bold = font();
    bold.setBold(true);
    group->setFont(0, bold);
    // With this flag Qt derives the group's tick from its children, showing it as partial when
    // only some are ticked, and passes a tick on the group down to them.
    group->setFlags(group->flags() | Qt::ItemIsAutoTristate);
    group->setCheckState(0, Qt::Unchecked);
    return *group;
}

QList<QTreeWidgetItem*> TKvDeletedProjectsForm::CheckedSections() const
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator item(m_tree); *item; ++item) {
        // The test for a parent leaves out the groups, which also count as checked once their
        // sections are all ticked.
        if ((*item)->parent() && (*item)->checkState(0) == Qt::Checked)
            items.append(*item);
    }
    return items;
}

// Ticked sections win over the current row. Without ticks, a current section stands for itself and
// a current group for its sections. Groups are never returned: they store no index, and reading
// one would give 0, the first section.
QList<QTreeWidgetItem*> TKvDeletedProjectsForm::Targets() const
{
    QList<QTreeWidgetItem*> items = CheckedSections();
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!items.isEmpty() || !current)
        return items;
    if (current->parent())
        return {current};
    for (int index = 0; index < current->childCount(); ++index)
        items.append(current->child(index));
    return items;
}

void TKvDeletedProjectsForm::TakeTargets(const std::function<void(const DeletedSection&)>& work)
{
    // The targets are collected once before the loop, so removing rows does not disturb it.
    for (QTreeWidgetItem* item : Targets()) {
        RunGuarded([&] { work(m_sections[item->data(0, Qt::UserRole).toInt()]); });
        // A group goes together with its last section. With two targets in a group of two, the
        // first pass deletes the row and the second deletes the group, which frees the remaining
        // row too.
        delete (item->parent()->childCount() == 1 ? item->parent() : item);
    }
    // Removing ticked rows need not move the current one, so the buttons are worked out again
    // here.
    UpdateActions();
}

// Typing searches from the top, while the next-match button starts behind the current row. Group
// names are searched as well. The search does not wrap: without a further match the selection
// stays.
void TKvDeletedProjectsForm::Find(const QString& text, QTreeWidgetItem* after)
{
    const QString wanted = text.trimmed();
    auto item = after ? ++QTreeWidgetItemIterator(after) : QTreeWidgetItemIterator(m_tree);
    while (*item && !(*item)->text(0).contains(wanted, Qt::CaseInsensitive))
        ++item;
    // Blank text is contained in every name and would stop at the first row, so it is ruled out
    // before selecting.
    if (*item && !wanted.isEmpty()) {
        m_tree->setCurrentItem(*item);
        m_tree->scrollToItem(*item);
    }
}

void TKvDeletedProjectsForm::UpdateActions()
{
    const QTreeWidgetItem* current = m_tree->currentItem();
    m_delete->setEnabled(current != nullptr);
    // Deleting accepts a group on its own, restoring does not. On an unticked group of three
    // sections, delete takes all three, while restore stays disabled until a section is ticked.
    m_restore->setEnabled(current && (current->parent() || !CheckedSections().isEmpty()));
}

} // namespace

void ShowDeletedProjectsForm(TManageProjects& catalogue, QWidget* parent)
{
    TKvDeletedProjectsForm(catalogue, parent).exec();
}

} // namespace kovalt
