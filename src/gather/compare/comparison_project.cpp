#include "gather/compare/comparison_project.h"

#include "data/archive/compatibility.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/page/comparison_source.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/strings.h"
#include "projects/catalogue/background_section.h"

#include <QFileInfo>

#include <optional>

namespace kovalt {

bool LoadComparisonProject(TKvProject& project, const QString& fileName)
{
    std::optional<BackgroundSection> source;
    const bool exists = QFileInfo::exists(fileName);
    if (exists && !CheckIsDataFile(fileName, kProjectFileKind))
        return false;
    if (exists) {
        try {
            source.emplace(fileName, -1, fileName);
        } catch (const std::exception& error) {
            LogError(MessageOf(error));
        }
    }
    if (!source) {
        ShowWarningMessage(u"无法打开文件[%1]"_s.arg(fileName));
        return false;
    }
    LoadComparisonSource(project, source->Project().BillsTree());
    return true;
}

} // namespace kovalt
