/*
 * Holds four modal dialogs, each a function that builds its widgets on a stack QDialog, runs it
 * and turns the widgets' state into a plain result. The two tick lists differ in where the truth
 * lies: the export list reads its answer from the check boxes, whereas the package list keeps it
 * in a vector of PackageFile that PackageFilesTree mirrors on screen. The dialogs only ask;
 * exporting and importing are left to the callers. Cancelling gives an empty list, false or
 * nothing, and the caller's data stays as it was.
 */
#include "views/manager/dialogs/package_dialogs.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"
#include "projects/packages/section_packages.h"
#include "views/common/form_helpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr QStringView kHintCaption = u"提示";

// The columns of the files dialog.
enum FileColumn { RowNumber, FileName, Import, Status };
// One width for each FileColumn, in the same order. The last one is only a starting value, as the
// header stretches the status column.
constexpr int kFileColumnWidths[] = {36, 300, 40, 200};
// Kept on the RowNumber cell: the file's index in the vector, which is not the number shown there.
constexpr int kFileIndexRole = Qt::UserRole;

void TickAll(QListWidget& list, Qt::CheckState state)
{
    for (int row = 0; row < list.count(); ++row)
        list.item(row)->setCheckState(state);
}

QStringList TickedTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            texts += list.item(row)->text();
    return texts;
}

// Shows each file under its group and keeps the files' ticks and the status texts in step.
class PackageFilesTree
{
public:
    // Holds references to both arguments and is itself captured by the tree's signal, so the tree,
    // the vector and this object must all last while the dialog runs. The vector must keep its
    // size and order too, because the rows refer to files by index.
    PackageFilesTree(QTreeWidget& tree, std::vector<PackageFile>& files)
        : m_tree(tree)
        , m_files(files)
    {
        m_tree.setObjectName(u"zgFiles"_s);
        m_tree.setColumnCount(4);
        m_tree.setHeaderLabels({QString(), u"文件"_s, u"导入"_s, u"文件状态"_s});
        for (int column = 0; column < 4; ++column)
            m_tree.setColumnWidth(column, kFileColumnWidths[column]);
        m_tree.header()->setStretchLastSection(true);
        m_tree.setRootIsDecorated(true);
        // The groups fold in the file column, so that the row numbers stay readable.
        m_tree.setTreePosition(FileName);
        m_tree.setSelectionMode(QAbstractItemView::SingleSelection);
        Fill();
        // Connected after Fill, and limited to the Import column, because itemChanged also fires
        // for texts and for check marks set by code.
        QObject::connect(&m_tree, &QTreeWidget::itemChanged, &m_tree, [this](QTreeWidgetItem* item, int column) {
            if (column == Import && !m_updating)
                Ticked(*item);
        });
    }

    // Ticking all passes over files that refuse a tick, without a message for each. Clearing asks
    // nothing and reaches every file.
    void TickAll(bool tick)
    {
        for (size_t i = 0; i < m_files.size(); ++i)
            if (!tick || m_files[i].RefusalToTick().isEmpty())
                SetTicked(i, tick);
    }

private:
    // Walks the groups in enum order and, within each, the files in vector order. A group's
    // heading is made when its first file turns up, so empty groups do not appear. The numbers run
    // on across groups: with files of groups 1, 0, 1 at indexes 0, 1, 2, the rows numbered 1, 2, 3
    // stand for indexes 1, 0, 2.
    void Fill()
    {
        std::array<QTreeWidgetItem*, 4> groups{};
        int number = 0;
        for (int group = 0; group < int(groups.size()); ++group) {
            for (size_t i = 0; i < m_files.size(); ++i) {
                if (int(m_files[i].Group()) != group)
                    continue;
                if (!groups[size_t(group)]) {
                    // The caption stands in the file column, beside the fold mark, above its files.
                    groups[size_t(group)] =
                        new QTreeWidgetItem(&m_tree, {QString(), PackageFileGroupCaption(PackageFileGroup(group))});
                    // Enabled only, so a heading can be folded but neither selected nor ticked.
                    groups[size_t(group)]->setFlags(Qt::ItemIsEnabled);
                }
                auto* row = new QTreeWidgetItem(groups[size_t(group)], {QString::number(++number), m_files[i].title});
                row->setData(RowNumber, kFileIndexRole, int(i));
                row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                // The row must be listed before Show is called, which finds it through m_rows.
                m_rows.push_back(row);
                Show(i);
            }
        }
        m_tree.expandAll();
    }

    // Searches by the stored index, since m_rows is in display order. Null would mean a file
    // without a row, and Show relies on Fill having made one for each.
    QTreeWidgetItem* RowOf(size_t index) const
    {
        for (QTreeWidgetItem* row : m_rows)
            if (row->data(RowNumber, kFileIndexRole).toInt() == int(index))
                return row;
        return nullptr;
    }

    void Show(size_t index)
    {
        QTreeWidgetItem* row = RowOf(index);
        // Setting the cells below fires itemChanged again. The flag stops that from being taken
        // for a click by the user, and the rollback restores the former value on every way out.
        const QScopedValueRollback updating(m_updating, true);
        row->setCheckState(Import, m_files[index].ticked ? Qt::Checked : Qt::Unchecked);
        row->setText(Status, m_files[index].StatusText());
    }

    void SetTicked(size_t index, bool tick)
    {
        m_files[index].ticked = tick;
        Show(index);
    }

    // By now the box already shows the user's click. If the file refuses, the tick is turned back
    // to false and SetTicked redraws the row, which takes the mark off again. Unticking is never
    // refused.
    void Ticked(QTreeWidgetItem& row)
    {
        const auto index = size_t(row.data(RowNumber, kFileIndexRole).toInt());
        bool tick = row.checkState(Import) == Qt::Checked;
        if (const QString refusal = m_files[index].RefusalToTick(); tick && !refusal.isEmpty()) {
            HintMessageBox(refusal, kHintCaption.toString());
            tick = false;
        }
        SetTicked(index, tick);
    }

    QTreeWidget& m_tree;
    std::vector<PackageFile>& m_files;
    std::vector<QTreeWidgetItem*> m_rows;
    bool m_updating = false;
};

} // namespace

QStringList ChooseBuildProjectsToExport(const QStringList& fullNames, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"导出建设项目"_s);
    dialog.resize(420, 360);

    auto* list = new QListWidget;
    list->setObjectName(u"clbBuildProject"_s);
    for (const QString& name : fullNames)
        (new QListWidgetItem(name, list))->setCheckState(Qt::Unchecked);

    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"全选"_s, [list] { TickAll(*list, Qt::Checked); });
    AddButton(*buttons, u"清除"_s, [list] { TickAll(*list, Qt::Unchecked); });
    buttons->addStretch();
    auto* box = new QDialogButtonBox;
    QPushButton* exportButton = box->addButton(u"导出"_s, QDialogButtonBox::AcceptRole);
    exportButton->setDefault(true);
    box->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    // The dialog closes only with at least one tick, so an empty result can only mean that the
    // user cancelled.
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&] {
        if (TickedTexts(*list).isEmpty())
            HintMessageBox(u"请先选择建设项目。"_s, kHintCaption.toString());
        else
            dialog.accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    buttons->addWidget(box);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addLayout(buttons);
    return dialog.exec() == QDialog::Accepted ? TickedTexts(*list) : QStringList();
}

bool SelectPackageFiles(std::vector<PackageFile>& files, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"选择文件"_s);
    dialog.resize(640, 400);

    // The dialog works on a copy, so cancelling leaves the caller's ticks untouched.
    std::vector<PackageFile> shown = files;
    auto* tree = new QTreeWidget;
    PackageFilesTree rows(*tree, shown);

    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"全选"_s, [&rows] { rows.TickAll(true); });
    AddButton(*buttons, u"清除"_s, [&rows] { rows.TickAll(false); });
    buttons->addStretch();
    buttons->addWidget(CreateKeyedOkCancel(dialog));

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree);
    layout->addLayout(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Ticks decide what comes back, and the remaining files keep their order. OK with no tick
    // gives true and an empty list, which differs from cancelling.
    std::erase_if(shown, [](const PackageFile& file) { return !file.ticked; });
    files = std::move(shown);
    return true;
}

std::optional<TenderKindChoice> SelectTenderKind(QWidget* parent)
{
    // With these flags the window has a title but no close button, which leaves the buttons below
    // as the visible way out.
    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle(u"电子标文件"_s);

    const auto radioGroup = [&dialog](const QString& title, const QString& objectName, const QStringList& captions) {
        auto* box = new QGroupBox(title);
        box->setObjectName(objectName);
        // A button group is not a widget and enters no layout, so the dialog is made its parent to
        // delete it.
        auto* group = new QButtonGroup(&dialog);
        auto* row = new QHBoxLayout(box);
        for (int i = 0; i < captions.size(); ++i) {
            auto* button = new QRadioButton(captions[i]);
            // The ID is the caption's position. For the first group it is cast to TenderKind, so
            // its captions must follow that enum: 0 is Tender, 1 is Bid.
            group->addButton(button, i);
            row->addWidget(button);
        }
        group->button(0)->setChecked(true);
        return std::pair(box, group);
    };
    const auto [kindBox, kind] = radioGroup(u"请选择文件类型"_s, u"rgTenderKind"_s, {u"招标"_s, u"投标"_s});
    const auto [adjustedBox, adjusted] = radioGroup(QString(), u"rgIsTender"_s, {u"调价前"_s, u"调价后"_s});
    const auto follow = [kind, adjustedBox] { adjustedBox->setEnabled(kind->checkedId() == int(TenderKind::Bid)); };
    QObject::connect(kind, &QButtonGroup::idClicked, &dialog, follow);
    // idClicked reports only clicks by the user, so the first state is set by hand: Tender is
    // ticked and the second box starts disabled.
    follow();

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(kindBox);
    layout->addWidget(adjustedBox);
    layout->addWidget(CreateKeyedOkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The second box keeps its tick while disabled. Choosing Bid, then the second option, then
    // Tender again therefore gives adjusted = false, because the enabled state is tested as well.
    return TenderKindChoice{TenderKind(kind->checkedId()), adjustedBox->isEnabled() && adjusted->checkedId() == 1};
}

std::optional<QString> SelectInterfaceFile(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"导入接口文件"_s);
    dialog.setMinimumWidth(420);

    auto* province = new QComboBox;
    auto* city = new QComboBox;
    province->addItem(u"浙江"_s);
    city->addItem(u"浙江"_s);
    auto* region = new QHBoxLayout;
    region->addWidget(province, 1);
    region->addWidget(city, 1);

    // A path typed or pasted into the box counts as much as one chosen with 浏览, which only fills the box.
    auto* fileName = new QLineEdit;
    fileName->setObjectName(u"edtFileName"_s);
    auto* file = new QHBoxLayout;
    file->addWidget(fileName, 1);
    AddButton(*file, u"浏览"_s, [fileName] {
        const std::optional<FileChoice> choice =
            ChooseFileToOpen({.filter = u"电子招标文件(*.xml)|*.xml"_s, .defaultExt = u"xml"_s});
        if (choice)
            fileName->setText(QDir::toNativeSeparators(choice->paths.first()));
    });
    // Reads the box afresh each time, so the check on OK and the returned value treat the path
    // alike: blanks trimmed, separators turned to forward slashes.
    const auto chosen = [fileName] { return QDir::fromNativeSeparators(fileName->text().trimmed()); };

    auto* form = new QFormLayout;
    form->addRow(u"接口地区"_s, region);
    form->addRow(u"选择文件"_s, file);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(CreateOkCancel(dialog, [&chosen, fileName] {
        const QString path = chosen();
        if (path.isEmpty()) {
            ShowWarningMessage(u"请选择要导入的电子招标文件。"_s);
        } else if (!QFileInfo(path).isFile()) {
            ShowWarningMessage(u"文件%1不存在。"_s.arg(QDir::toNativeSeparators(path)));
        } else {
            return true;
        }
        // Reached by both refusals: the user goes back to the path and the dialog stays open.
        fileName->setFocus();
        return false;
    }));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen();
}

} // namespace kovalt
