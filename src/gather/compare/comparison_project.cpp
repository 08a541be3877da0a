/*
 * Opens another section file for the length of one call, checks that it suits the project and
 * hands its bills to `LoadComparisonSource`. Each check returns before the project is touched, so
 * a refused file leaves it as it was.
 */
#include "gather/compare/comparison_project.h"

#include "data/archive/compatibility.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/page/comparison_source.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/strings.h"
#include "projects/catalogue/background_section.h"

#include <QFileInfo>

#include <optional>

namespace kovalt {
namespace {

// A bills list and a budget have no bills in common: each bill would be set beside nothing, or beside a namesake
// that measures something else.
bool IsSameFamily(const TKvProject& project, const BackgroundSection& source)
{
    if (IsBillsFamily(project.GetProjType()) == IsBillsFamily(source.Project().GetProjType()))
        return true;
    // The three-argument `arg` fills the places in one pass, so a project name that itself
    // contains `%2` stays intact.
    ShowWarningMessage(u"[%1]是%2项目，不能作为%3项目的对照项目。"_s.arg(
        source.File().GetProjectName(), source.Project().GetProjTypeCaption(), project.GetProjTypeCaption()));
    return false;
}

} // namespace

bool LoadComparisonProject(TKvProject& project, const QString& fileName)
{
    std::optional<BackgroundSection> source;
    const bool exists = QFileInfo::exists(fileName);
    // A refused file returns without a further message here, while a missing one goes on to the
    // warning below.
    if (exists && !CheckIsDataFile(fileName, kProjectFileKind))
        return false;
    if (exists) {
        try {
            source.emplace(fileName, -1, fileName);
        } catch (const std::exception& error) {
            // The exception goes to the log only. `source` stays empty, so the user gets the same
            // warning as for a missing file.
            LogError(MessageOf(error));
        }
    }
    if (!source) {
        ShowWarningMessage(u"无法打开文件[%1]"_s.arg(fileName));
        return false;
    }
    if (!IsSameFamily(project, *source))
        return false;
    LoadComparisonSource(project, source->Project().BillsTree());
    return true;
}

} // namespace kovalt
