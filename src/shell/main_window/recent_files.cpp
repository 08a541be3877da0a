/*
 * Keeps the list of recent sections in the settings, without a copy of its own. Reading and
 * writing both cut it to the configured length, so a lowered limit counts at once.
 */
#include "shell/main_window/recent_files.h"

#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "model/project/project_base_data.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "views/common/main_frame.h"

#include <QFile>

namespace kovalt {
namespace {

// A negative count becomes 0 and gives an empty list, since mid() would take a negative length as
// "everything".
QStringList Limited(const QStringList& entries)
{
    return entries.mid(0, std::max(0, GetConfigInfo().GetMRUFilesCount()));
}

QStringList Without(const QString& entry)
{
    QStringList entries = RecentFiles();
    entries.removeAll(entry);
    return entries;
}

} // namespace

QStringList RecentFiles()
{
    return Limited(GetConfigInfo().GetRecentFiles());
}

QString RecentFileEntry(const TKvProjBaseData& file)
{
    return file.BuildProjectPath().isEmpty() ? QString() : file.BuildProjectPath() + u'\\' + file.GetProjectName();
}

void AddRecentFile(const QString& entry)
{
    // Old copies go before the entry is put in front: with a limit of 3, adding C to A, B, C gives
    // C, A, B, and adding D gives D, A, B.
    GetConfigInfo().SetRecentFiles(Limited(QStringList{entry} + Without(entry)));
}

void OpenRecentFile(MainFrame& main, const QString& entry)
{
    TManageProjects& catalogue = main.GetWorkspace().Catalogue();
    const TManageProjects::Node* section = catalogue.FindSectionByPath(entry);
    if (!section)
        return;
    // Both values are read before the project opens, so the node pointer is not needed afterwards.
    const int id = section->ID();
    const QString fileName = ExpandPathMacros(section->GetRecord()->FileName());
    if (!QFile::exists(fileName))
        GetConfigInfo().SetRecentFiles(Without(entry));
    main.OpenProject(fileName);
    catalogue.SelectNode(id);
}

QString RecentFileCaption(const QString& entry)
{
    return entry.split(u'\\').join(u" / "_s);
}

} // namespace kovalt
