/*
 * Runs the gathering from chosen sections to finished trees and error list, and saves the results
 * to files the user picks. SetSources comes first, then Run, then the save methods, which read
 * what Run left in the members. The free functions manage the folder of standard files, where a
 * standard is known by its file name without the extension.
 */
#include "interchange/metering/gather_control.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/metering/data_checker.h"
#include "interchange/metering/error_list_export.h"
#include "interchange/metering/full_gather.h"
#include "interchange/metering/metering_export.h"
#include "interchange/metering/temp_gather.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt {
namespace {

/// `replaceQuestion` is asked when the chosen file is there already.
std::optional<QString> ChooseTarget(const QString& filter, const QString& extension, const QString& replaceQuestion)
{
    const auto choice = ChooseFileToSave({.filter = filter, .defaultExt = extension});
    if (!choice)
        return std::nullopt;
    QString fileName = choice->Path();
    // "list" becomes "list.db", while "list.DB" stays. The extension is added before the existence
    // test, so the question concerns the file that will really be written.
    if (!fileName.endsWith(extension, Qt::CaseInsensitive))
        fileName += extension;
    if (QFileInfo::exists(fileName) && !AskYesNo(replaceQuestion))
        return std::nullopt;
    return fileName;
}

} // namespace

TdsGatherControl::TdsGatherControl(TManageProjects& catalogue)
    : m_catalogue(catalogue)
{
}

void TdsGatherControl::SetSources(std::vector<int> sectionIds, QString standardFileName)
{
    m_sectionIds = std::move(sectionIds);
    m_standardFileName = std::move(standardFileName);
}

void TdsGatherControl::Run()
{
    // The order matters: the second step reads the gathered tree, and the checker needs both trees
    // filled.
    TFxFullGather(m_catalogue).Gather(m_gatherTree, m_sectionIds);
    TTempGather(m_standardFileName).Gather(m_gatherTree, m_tempTree);
    TGatherDataChecker(m_gatherTree, m_tempTree).Check(m_errors);
}

void TdsGatherControl::ExportTo(const QString& fileName)
{
    ExportMeteringDatabase(m_gatherTree, m_tempTree, fileName);
}

bool TdsGatherControl::SaveInterfaceData()
{
    // Errors do not block the export; they only ask for confirmation first. False means the user
    // backed out here or in the file dialog.
    if (m_errors.Count() > 0 && !ConfirmOkCancel(u"汇总结果存在错误，可能无法导入进行计量，是否继续？"_s, u"询问"_s))
        return false;
    const auto fileName = ChooseTarget(u"接口数据文件(*.db)|*.db"_s, u".db"_s, u"存在同名文件，是否覆盖？"_s);
    if (fileName)
        ExportTo(*fileName);
    return fileName.has_value();
}

bool TdsGatherControl::SaveErrorList()
{
    const auto fileName = ChooseTarget(u"Excel文件(*.xls)|*.xls"_s, u".xls"_s, u"存在同名文件，是否替换？"_s);
    if (fileName)
        ExportErrorList(m_errors, *fileName);
    // True is reached only after the export has returned; an exception from it passes to the
    // caller.
    return fileName.has_value();
}

QString MeteringStandardsFolder()
{
    return WithTrailingSlash(GetAppPath()) + u"dsInterface/"_s;
}

QStringList ListMeteringStandards()
{
    QStringList names;
    // Just the last suffix is cut, so "a.b.dat" is listed as "a.b" and MeteringStandardPath leads
    // back to the same file.
    for (const QFileInfo& file : QDir(MeteringStandardsFolder()).entryInfoList({u"*.dat"_s}, QDir::Files, QDir::Name))
        names.push_back(file.completeBaseName());
    return names;
}

QString MeteringStandardPath(const QString& name)
{
    return MeteringStandardsFolder() + name + u".dat"_s;
}

std::optional<QString> ImportMeteringStandard(const QString& fileName)
{
    // The copy is stored with the .dat suffix whatever the source had, so the list finds it under
    // the returned name. Declining to replace gives nullopt and leaves the existing file alone.
    const QString name = QFileInfo(fileName).completeBaseName();
    const QString target = MeteringStandardPath(name);
    if (QFileInfo::exists(target) && !AskYesNo(u"存在同名标准清单，是否替换？"_s))
        return std::nullopt;
    CopyFileSafely(fileName, target);
    return name;
}

} // namespace kovalt
