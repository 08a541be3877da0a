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

namespace kovalt {

bool BrowseProjectFile(QWidget* parent, TManageProjects& catalogue, PickedProjectFile& picked)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TKvBrowseProjectFileForm"_s);
    dialog.setWindowTitle(u"选择项目文件"_s);
    auto* frame = new BuildProjectFrame(catalogue, &dialog);
    frame->RevealNode(catalogue.FindBuildProjectByName(picked.buildProjectName));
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
    dialog.resize(624, 360);

    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        const BuildProjectFrame::Node* node = frame->SelectedNode();
        if (!node || !node->IsProjectFile()) {
            ShowHintMessage(u"请先选择项目文件。"_s);
            return;
        }
        picked.fileName = node->GetRecord()->FileName();
        picked.sectionName = node->GetRecord()->Name();
        if (node->Parent() && node->Parent()->IsBuildProject())
            picked.buildProjectName = TManageProjects::GetNodePath(node->Parent());
        dialog.accept();
    });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kovalt
