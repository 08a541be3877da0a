/*
 * Runs a modal dialog for choosing a project file and hands the choice back through the caller's
 * reference. Both entry functions go through PickSection, which opens on a record ID and returns a
 * PickedSection only after OK. One entry starts from names, which StartRecord first turns into an
 * ID, the other from an ID directly. On cancel both return false and leave the caller's value
 * untouched.
 */
#include "views/gather/project_file_picker.h"

#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/gather/build_project_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace kovalt {
namespace {

constexpr QSize kClientSize{624, 360};
constexpr int kNameCol = 1;
// The names take what the numbers and the margins leave.
constexpr int kNameColumnMargin = 80;

// Carries both forms of the answer, so each entry function can take the one its caller works with.
struct PickedSection
{
    int id = 0;
    PickedProjectFile file;
};

/// "选择项目文件", opened on a record of the projects database; nothing when the user cancels.
std::optional<PickedSection> PickSection(QWidget* parent, TManageProjects& catalogue, int recordId)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TKvBrowseProjectFileForm"_s);
    dialog.setWindowTitle(u"选择项目文件"_s);
    auto* frame = new BuildProjectFrame(catalogue, &dialog);
    auto* ok = new QPushButton(u"确定"_s, &dialog);
    auto* cancel = new QPushButton(u"取消"_s, &dialog);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(u"建设项目"_s, &dialog));
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    dialog.resize(kClientSize);
    // 624 - 80 gives the name column 544 pixels.
    frame->SetColWidth(kNameCol, kClientSize.width() - kNameColumnMargin);
    frame->RevealRecord(recordId);

    std::optional<PickedSection> picked;
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        const BuildProjectFrame::Node* node = frame->SelectedNode();
        // With no node selected, or one that is not a project file, OK shows the hint and the
        // dialog stays open.
        if (!node || !node->IsProjectFile()) {
            ShowHintMessage(u"请先选择项目文件。"_s);
            return;
        }
        picked = PickedSection{.id = node->ID(), .file = {.fileName = node->FileName(), .sectionName = node->Name()}};
        // Under any other parent buildProjectName stays empty, which BrowseProjectFile takes as
        // the sign to keep the caller's name.
        if (node->Parent() && node->Parent()->IsBuildProject())
            picked->file.buildProjectName = TManageProjects::GetNodePath(node->Parent());
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return picked;
}

/// The section of that name in the construction project, else the construction project itself.
int StartRecord(const TManageProjects& catalogue, const PickedProjectFile& given)
{
    // -1 stands for no starting record when the name matches no construction project.
    const TManageProjects::Node* buildProject = catalogue.FindBuildProjectByName(given.buildProjectName);
    if (!buildProject)
        return -1;
    // Only direct children are compared, and the first project file of that name wins.
    for (const TManageProjects::Node* child = buildProject->FirstChild(); child; child = child->NextSibling()) {
        if (child->IsProjectFile() && child->Name() == given.sectionName)
            return child->ID();
    }
    return buildProject->ID();
}

} // namespace

bool BrowseProjectFile(QWidget* parent, TManageProjects& catalogue, PickedProjectFile& picked)
{
    // The starting record is worked out from the old names, before they are replaced below.
    std::optional<PickedSection> section = PickSection(parent, catalogue, StartRecord(catalogue, picked));
    if (!section)
        return false;
    // A section outside any construction project leaves the given one.
    if (section->file.buildProjectName.isEmpty())
        section->file.buildProjectName = picked.buildProjectName;
    picked = std::move(section->file);
    return true;
}

bool BrowseProjectFileByID(QWidget* parent, TManageProjects& catalogue, int& recordId)
{
    const std::optional<PickedSection> section = PickSection(parent, catalogue, recordId);
    if (!section)
        return false;
    recordId = section->id;
    return true;
}

} // namespace kovalt
