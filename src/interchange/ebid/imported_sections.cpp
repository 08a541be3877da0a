#include "interchange/ebid/imported_sections.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "projects/catalogue/manager_tree.h"
#include "projects/workspace.h"

namespace kovalt {

ImportedSections::ImportedSections(Workspace& workspace)
    : m_workspace(workspace)
    , m_catalogue(workspace.Catalogue())
    , m_held(std::in_place, m_catalogue)
    , m_files(std::in_place)
{
    for (const TKvProjManagerTreeNode* node : m_catalogue.Tree().Nodes())
        m_nodesBefore.insert(node->ID());
}

ImportedSections::~ImportedSections()
{
    if (!m_registered)
        RunGuarded([this] { TakeBack(); });
}

TKvProject& ImportedSections::Add(int buildProjectId, const QString& name, ProjectType type)
{
    const QString title = FreeTitle(buildProjectId, name);
    if (title != name)
        m_renamed << u"%1 → %2"_s.arg(name, title);
    // A new section's fee-rate and unit-price files are written as it is made, so they are listed before.
    const LinkedFiles files{.feeRate = kNewLinkedFile,
                            .unitPrice = kNewLinkedFile,
                            .newFeeRate = GetConfigInfo().GetUniqueProjectFileName(),
                            .newUnitPrice = GetConfigInfo().GetUniqueProjectFileName()};
    m_files->Add({files.newFeeRate, files.newUnitPrice});
    TKvProject* section = m_workspace.NewProject({.title = title,
                                                  .buildProjectId = buildProjectId,
                                                  .type = type,
                                                  .minorType = type == ProjectType::Bills ? 0 : -1,
                                                  .files = files,
                                                  .naming = NewProjectRequest::Naming::Later});
    if (!section)
        throw Abort(); // the workspace has told the user why
    m_titles << title;
    return *m_sections.emplace_back(section);
}

const std::vector<TKvProject*>& ImportedSections::Register()
{
    for (TKvProject* section : m_sections) {
        TKvProjBaseData& file = section->BaseData();
        const QString fileName = GetConfigInfo().GetUniqueProjectFileName() + file.GetProjectExtension();
        m_files->Add({fileName});
        if (!file.SaveAs(fileName))
            throw Abort(); // the save has told the user why
    }
    m_held.reset();
    m_catalogue.Save();
    m_files->Commit();
    m_registered = true;
    if (!m_renamed.isEmpty())
        ShowHintMessage(u"以下分段与已有的分段同名，导入时已改名：\n"_s + m_renamed.join(u'\n'));
    return m_sections;
}

QString ImportedSections::FreeTitle(int buildProjectId, const QString& wanted) const
{
    QString title = wanted;
    for (int number = 2;
         m_catalogue.FindChildID(buildProjectId, title) >= 0 || m_titles.contains(title, Qt::CaseInsensitive); ++number)
        title = u"%1(%2)"_s.arg(wanted).arg(number);
    return title;
}

void ImportedSections::TakeBack()
{
    for (TKvProject* section : m_sections)
        m_workspace.Close(*section);
    m_files.reset();
    // The new nodes that stand under old ones or at the top; everything below goes with them.
    std::vector<int> made;
    for (const TKvProjManagerTreeNode* node : m_catalogue.Tree().Nodes()) {
        const TKvProjManagerTreeNode* parent = node->Parent();
        if (!m_nodesBefore.contains(node->ID()) && (!parent || m_nodesBefore.contains(parent->ID())))
            made.push_back(node->ID());
    }
    for (const int id : made) {
        if (TKvProjManagerTreeNode* node = m_catalogue.FindNode(id))
            m_catalogue.DeleteNode(*node);
    }
}

} // namespace kovalt
