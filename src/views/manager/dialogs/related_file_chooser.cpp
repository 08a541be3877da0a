/*
 * Runs a modal chooser for one type of related file in one construction project. The upper list
 * shows the project's own files and is the only one the result is taken from. Files from another
 * project or from disk must first be brought in with Copy or Import, after which ShowOwnFiles
 * refills the upper list and selects the newcomer. Items show the title and carry the file name as
 * user data, and that name is what passes between the methods and back to the caller.
 */
#include "views/manager/dialogs/related_file_chooser.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"
#include "projects/management/attached_files.h"
#include "views/common/form_helpers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kovalt {
namespace {

constexpr QSize kListSize(470, 170);

class TKvBrowseRelaFilesForm : public QDialog
{
public:
    TKvBrowseRelaFilesForm(TManageProjects& catalogue, const QString& buildProjectPath, RelatedFileType type,
                           QWidget* parent);

    void ShowOwnFiles(const QString& selected);
    /// Empty without a selection.
    QString ChosenFile() const;

private:
    QWidget* CreateOtherProjects();
    void Fill(QListWidget& list, int buildProjectId) const;
    void Copy();
    void Import();

    TManageProjects& m_catalogue;
    // The project that receives copies and imports. It is set in the initialiser list because
    // CreateOtherProjects already needs its ID to leave it out.
    BuildProjectEntry m_target;
    RelatedFileType m_type;
    QListWidget* m_ownFiles = new QListWidget;
    QListWidget* m_otherFiles = new QListWidget;
};

TKvBrowseRelaFilesForm::TKvBrowseRelaFilesForm(TManageProjects& catalogue, const QString& buildProjectPath,
                                               RelatedFileType type, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_target{TManageProjects::Node::IdOf(catalogue.FindBuildProjectByName(buildProjectPath)), buildProjectPath}
    , m_type(type)
{
    setWindowTitle(u"选择"_s + RelatedFileCaption(type));
    m_ownFiles->setObjectName(u"lbCurRelaFiles"_s);
    m_ownFiles->setFixedSize(kListSize);
    connect(m_ownFiles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    QWidget* others = CreateOtherProjects();
    auto* showOthers = new QPushButton(u"从其他项目复制"_s);
    showOthers->setCheckable(true);
    // Tests isHidden, the panel's own flag, because isVisible is also false while the dialog
    // itself is not shown. The button starts unchecked and the panel hidden, so the two stay in
    // step.
    OnClick(showOthers, [others] { others->setVisible(others->isHidden()); });
    auto* import = new QPushButton(u"导入"_s);
    OnClick(import, [this] { Import(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showOthers);
    buttons->addWidget(import);
    // The check looks only at the upper list; a file selected in the other project's list does not
    // count until it is copied.
    buttons->addWidget(CreateKeyedOkCancel(*this, [this] {
        if (ChosenFile().isEmpty())
            ShowHintMessage(u"请选择一个文件。"_s);
        return !ChosenFile().isEmpty();
    }));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(u"当前项目"_s + RelatedFileCaption(type)));
    layout->addWidget(m_ownFiles);
    layout->addLayout(buttons);
    layout->addWidget(others);
    others->hide();
}

QWidget* TKvBrowseRelaFilesForm::CreateOtherProjects()
{
    auto* projects = new QListWidget;
    projects->setObjectName(u"etvBuildProjects"_s);
    for (const BuildProjectEntry& entry : m_catalogue.ListBuildProjects()) {
        if (entry.id != m_target.id)
            (new QListWidgetItem(entry.path, projects))->setData(Qt::UserRole, entry.id);
    }
    // Must be connected before the first row is made current below, since that change is what
    // fills the file list for the first time. The item is null when there is no current project,
    // and the list is then filled for kNoNode.
    connect(projects, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        RunGuarded([&] { Fill(*m_otherFiles, item ? item->data(Qt::UserRole).toInt() : kNoNode); });
    });
    projects->setCurrentRow(0);
    m_otherFiles->setObjectName(u"lbRelaFiles"_s);
    // Ignoring the width hint keeps long paths and titles from widening the dialog, whose size is
    // fixed by its layout. The two lists share the width through the equal column stretches.
    for (QListWidget* list : {projects, m_otherFiles})
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* copy = new QPushButton(QIcon::fromTheme(u"go-up"_s), u"复制"_s);
    OnClick(copy, [this] { Copy(); });

    auto* group = new QGroupBox(u"选择其它项目中的"_s + RelatedFileCaption(m_type));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"建设项目"_s), 0, 0);
    grid->addWidget(new QLabel(RelatedFileCaption(m_type)), 0, 1);
    grid->addWidget(projects, 1, 0);
    grid->addWidget(m_otherFiles, 1, 1);
    grid->addWidget(copy, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

// Serves both lists. Whatever was selected before is lost with the old items, so a caller that
// wants a selection must make it afterwards.
void TKvBrowseRelaFilesForm::Fill(QListWidget& list, int buildProjectId) const
{
    list.clear();
    for (const LibraryFile& file : ListTitledFiles(m_catalogue, buildProjectId, m_type))
        (new QListWidgetItem(file.title, &list))->setData(Qt::UserRole, file.fileName);
}

// Refills the list and selects the file whose name matches under SameFileName. Without a match no
// row is selected, and ChosenFile then gives an empty text.
void TKvBrowseRelaFilesForm::ShowOwnFiles(const QString& selected)
{
    Fill(*m_ownFiles, m_target.id);
    for (int row = 0; row < m_ownFiles->count(); ++row) {
        if (SameFileName(m_ownFiles->item(row)->data(Qt::UserRole).toString(), selected))
            m_ownFiles->setCurrentRow(row);
    }
}

QString TKvBrowseRelaFilesForm::ChosenFile() const
{
    // Goes by the selection and not by the current row, as a list can have a current row that is
    // not selected. value(0) gives null for an empty selection.
    const QListWidgetItem* item = m_ownFiles->selectedItems().value(0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TKvBrowseRelaFilesForm::Copy()
{
    const QListWidgetItem* item = m_otherFiles->selectedItems().value(0);
    if (!item)
        return;
    // The title is taken from the item's text and the file name from its data, the way Fill stored
    // them.
    const AttachedFile source{m_type, item->text(), item->data(Qt::UserRole).toString()};
    if (const auto copy = CopyFromBuildProject(m_catalogue, m_target, source))
        ShowOwnFiles(*copy);
}

void TKvBrowseRelaFilesForm::Import()
{
    const auto fileName = SelectFileToOpen(RelatedFileFilter(m_type));
    // A cancelled file dialog and an import that yields nothing end the same way: the list and its
    // selection stay as they are.
    if (const auto copy = fileName ? ImportRelaFile(m_catalogue, m_target, *fileName, m_type) : std::nullopt)
        ShowOwnFiles(*copy);
}

} // namespace

std::optional<QString> BrowseRelaFile(TManageProjects& catalogue, const QString& buildProjectPath, RelatedFileType type,
                                      const QString& fileName, QWidget* parent)
{
    TKvBrowseRelaFilesForm form(catalogue, buildProjectPath, type, parent);
    // The own files are loaded here and not in the constructor, so this call must come before
    // exec. Copies and imports made in the form are not undone when the user cancels it.
    form.ShowOwnFiles(fileName);
    return form.exec() == QDialog::Accepted ? std::optional(form.ChosenFile()) : std::nullopt;
}

} // namespace kovalt
