/*
 * Runs a modal form that gathers the name, construction project, type and two related files of a
 * new section into a NewProjectRequest. The text of the construction project box drives the rest:
 * a change to it reloads the fee and price lists, and its cleaned path serves the lookup, the
 * check on OK and the final request. The constructor has to fill that box before it builds the
 * file rows, because loading a file list reads it. CollectResults may add to the catalogue, so it
 * runs only once the form is accepted.
 */
#include "views/manager/dialogs/new_project_dialog.h"

#include "controls/widgets/hint.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "platform/strings.h"
#include "projects/management/attached_files.h"
#include "projects/management/node_operations.h"
#include "views/common/form_helpers.h"
#include "views/manager/dialogs/related_file_chooser.h"
#include "views/manager/dialogs/selection_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kovalt {
namespace {

struct OfferedType
{
    ProjectType type;
    QStringView caption;
};

// The buttons appear in this order, but each one carries its enum value as ID, so the rows can
// change places without changing the result. BillsBudget has no button.
constexpr OfferedType kTypes[] = {
    {ProjectType::ProposalEstimate, u"建议估算"}, {ProjectType::FeasibilityEstimate, u"可行性估算"},
    {ProjectType::BudgetEstimate, u"概算"},       {ProjectType::Budget, u"预算"},
    {ProjectType::Bills, u"工程量清单"},
};

// The result must be a type from kTypes, because CreateTypes looks up its button and ticks it at
// once. No last type and BillsBudget both give Bills. For the rest the numeric order of
// ProjectType decides: a value up to ProposalEstimate is kept and a higher one becomes
// ProposalEstimate, so reordering that enum changes what is proposed.
ProjectType ProposedType(std::optional<ProjectType> last)
{
    if (!last || last == ProjectType::BillsBudget)
        return ProjectType::Bills;
    return *last <= ProjectType::ProposalEstimate ? *last : ProjectType::ProposalEstimate;
}

class TKvNewProjForm : public QDialog
{
public:
    TKvNewProjForm(TManageProjects& catalogue, int buildProjectId, QWidget* parent);

    NewProjectRequest CollectResults() const;

private:
    QString BuildProjectPath() const { return CleanBuildProjectPath(m_buildProject->currentText()); }
    // Everything but FeeRate lands in the price box, so a third file type would need a case of its
    // own here.
    QComboBox& FilesOf(RelatedFileType type) const { return type == RelatedFileType::FeeRate ? *m_fees : *m_prices; }

    void SetUpBuildProjects(int buildProjectId);
    QWidget* CreateTypes(int buildProjectId);
    QLayout* CreateFileRow(RelatedFileType type);
    void LoadFiles(RelatedFileType type, const QString& selected);
    void Browse(RelatedFileType type);
    bool Validate() const;

    TManageProjects& m_catalogue;
    // These widgets start without a parent. The layouts give them one when the constructor
    // installs them, and from then on the form deletes them.
    QLineEdit* m_name = new QLineEdit;
    QComboBox* m_buildProject = new QComboBox;
    QComboBox* m_fees = new QComboBox;
    QComboBox* m_prices = new QComboBox;
    // Button IDs are ProjectType values, which CollectResults casts straight back.
    QButtonGroup m_types;
};

TKvNewProjForm::TKvNewProjForm(TManageProjects& catalogue, int buildProjectId, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
{
    setWindowTitle(u"Kovalt"_s);
    m_name->setObjectName(u"edtProjName"_s);
    m_fees->setObjectName(u"cbbFeeFile"_s);
    m_prices->setObjectName(u"cbbPriceFile"_s);
    AcceptOnlyFileNames(*m_name);
    SetUpBuildProjects(buildProjectId);

    auto* form = new QFormLayout;
    form->addRow(u"编制范围或标段名称"_s, m_name);
    form->addRow(u"所属建设项目"_s, m_buildProject);
    form->addRow(u"费率文件"_s, CreateFileRow(RelatedFileType::FeeRate));
    form->addRow(u"单价文件"_s, CreateFileRow(RelatedFileType::UnitPrice));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    // The form keeps the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addWidget(CreateTypes(buildProjectId));
    layout->addWidget(CreateKeyedOkCancel(*this, [this] { return Validate(); }));
    m_name->setFocus();
}

void TKvNewProjForm::SetUpBuildProjects(int buildProjectId)
{
    m_buildProject->setObjectName(u"cbBuildProjName"_s);
    // This has to come first: lineEdit() is null until the box is editable, and setEditable
    // installs a completer that the next line removes.
    m_buildProject->setEditable(true);
    m_buildProject->setCompleter(nullptr);
    m_buildProject->setInsertPolicy(QComboBox::NoInsert);
    m_buildProject->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_buildProject->lineEdit()->setPlaceholderText(u"选择建设项目，或输入新的名称"_s);
    for (const BuildProjectEntry& entry : m_catalogue.ListBuildProjects())
        m_buildProject->addItem(entry.path, entry.id);
    // A combo box makes its first item current by itself when filled, so the index is always set
    // here. An unknown ID gives -1, which empties the text and lets the placeholder show.
    m_buildProject->setCurrentIndex(m_buildProject->findData(buildProjectId));

    // The backslash is allowed here, unlike in the section name, because the box holds catalogue
    // paths.
    FilterKeys(
        *m_buildProject->lineEdit(),
        [](QChar& key) { return CheckFileNameChar(key, CheckFileNameKind::AllowBackslash); },
        [this] {
            ShowRefusalBelow(*m_buildProject->lineEdit(),
                             u"建设项目文件名不能包含无效字符(/, :, *, ?, <, >, |, \")。"_s);
        });
    // Fires for typing as well as for choosing an entry. It is connected after the index above is
    // set, so the first load of the lists is left to CreateFileRow. Both lists fall back to their
    // first entry, since a file chosen for the former project need not exist in the new one.
    connect(m_buildProject, &QComboBox::editTextChanged, this, [this] {
        RunGuarded([this] {
            LoadFiles(RelatedFileType::FeeRate, {});
            LoadFiles(RelatedFileType::UnitPrice, {});
        });
    });
}

QWidget* TKvNewProjForm::CreateTypes(int buildProjectId)
{
    auto* group = new QGroupBox(u"项目类型"_s);
    auto* row = new QHBoxLayout(group);
    row->setSpacing(24);
    for (const auto& [type, caption] : kTypes) {
        auto* button = new QRadioButton(caption.toString());
        m_types.addButton(button, static_cast<int>(type));
        row->addWidget(button);
    }
    // As the proposed construction project's last section, else as that of the manager's selection.
    const int typesFrom = buildProjectId != kNoNode ? buildProjectId : GetBuildProjectID(m_catalogue);
    m_types.button(static_cast<int>(ProposedType(GetLastSectionProjectType(m_catalogue, typesFrom))))->setChecked(true);
    return group;
}

QLayout* TKvNewProjForm::CreateFileRow(RelatedFileType type)
{
    FilesOf(type).setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LoadFiles(type, {});
    auto* browse = new QToolButton;
    browse->setText(u"…"_s);
    browse->setToolTip(u"选择"_s + RelatedFileCaption(type));
    OnClick(browse, [this, type] { Browse(type); });

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(&FilesOf(type), 1);
    row->addWidget(browse);
    return row;
}

// Rebuilds the list from the files of the construction project now named in the box. Row 0 is
// always the entry for a new file, with kNewLinkedFile as its data; the other rows show the title
// and carry the file name.
void TKvNewProjForm::LoadFiles(RelatedFileType type, const QString& selected)
{
    QComboBox& files = FilesOf(type);
    files.clear();
    files.addItem(u"<<新建%1>>"_s.arg(RelatedFileCaption(type)), kNewLinkedFile);
    const int id = CatalogueNode::IdOf(m_catalogue.FindBuildProjectByName(BuildProjectPath()));
    for (const LibraryFile& file : ListTitledFiles(m_catalogue, id, type))
        files.addItem(file.title, file.fileName);
    // A file that is not in the list gives -1, which becomes row 0, the new file.
    files.setCurrentIndex(std::max(0, files.findData(selected)));
}

void TKvNewProjForm::Browse(RelatedFileType type)
{
    if (BuildProjectPath().isEmpty()) {
        ShowHintMessage(u"请先输入或选择建设项目名称。"_s);
        return;
    }
    const QString current = FilesOf(type).currentData().toString();
    // A cancelled chooser returns nothing and the former choice is kept. The list is reloaded even
    // then, because files may have been copied or imported before the user cancelled.
    LoadFiles(type, BrowseRelaFile(m_catalogue, BuildProjectPath(), type, current, this).value_or(current));
}

// ReasonAgainstNewSection gives an empty text when nothing stands against the section, so the same
// string is both the verdict and the message.
bool TKvNewProjForm::Validate() const
{
    const QString reason = ReasonAgainstNewSection(m_catalogue, BuildProjectPath(), m_name->text());
    if (!reason.isEmpty())
        ShowHintMessage(reason);
    return reason.isEmpty();
}

// Call this once per accepted form: it creates the construction project if the typed path is not
// found. The files go fee rate first, then unit price.
NewProjectRequest TKvNewProjForm::CollectResults() const
{
    return {.title = Trim(m_name->text()),
            .buildProjectId = m_catalogue.FindOrCreateBuildProject(BuildProjectPath()).ID(),
            .type = static_cast<ProjectType>(m_types.checkedId()),
            .files = {m_fees->currentData().toString(), m_prices->currentData().toString()}};
}

} // namespace

std::optional<NewProjectRequest> ExecuteNewProjForm(TManageProjects& catalogue, int buildProjectId, QWidget* parent)
{
    TKvNewProjForm form(catalogue, buildProjectId, parent);
    return form.exec() == QDialog::Accepted ? std::optional(form.CollectResults()) : std::nullopt;
}

} // namespace kovalt
