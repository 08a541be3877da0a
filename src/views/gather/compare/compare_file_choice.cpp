/*
 * Lets the user browse for a file and passes it on only if it exists and is of a kind that the
 * caller takes.
 */
#include "views/gather/compare/compare_file_choice.h"

#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"

#include <QFile>

namespace kovalt {

std::optional<PickedProjectFile> BrowseCompareFile(QWidget* parent, TManageProjects& catalogue,
                                                   const QString& buildProjectName, FixedBillsFiles fixedBills)
{
    PickedProjectFile picked{.buildProjectName = buildProjectName};
    if (!BrowseProjectFile(parent, catalogue, picked))
        return std::nullopt;
    const bool isFixedBills = IsFixedBillsFile(picked.fileName);
    // A fixed-bills file is kept out of the project test, so that such a file is accepted only
    // through the caller's FixedBillsFiles::Taken.
    const bool isProject = IsProjectFile(picked.fileName) && !isFixedBills;
    // Existence is judged before the kind, so a missing file is reported as missing and not as an
    // invalid project.
    if (!QFile::exists(picked.fileName)) {
        WarningMessageBox(u"文件[%1]不存在！"_s.arg(picked.sectionName), u"警告"_s);
        return std::nullopt;
    }
    if (!isProject && !(isFixedBills && fixedBills == FixedBillsFiles::Taken)) {
        WarningMessageBox(u"文件[%1]不是有效的Kovalt项目文件！"_s.arg(picked.sectionName), u"警告"_s);
        return std::nullopt;
    }
    return picked;
}

QString CompareDisplayName(const PickedProjectFile& file)
{
    return file.buildProjectName + u'\\' + file.sectionName;
}

} // namespace kovalt
