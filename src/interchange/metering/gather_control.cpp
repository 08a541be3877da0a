#include "interchange/metering/gather_control.h"

#include "interchange/metering/data_checker.h"
#include "interchange/metering/full_gather.h"
#include "interchange/metering/metering_export.h"
#include "interchange/metering/temp_gather.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>

namespace kovalt {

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
    TFxFullGather(m_catalogue).Gather(m_gatherTree, m_sectionIds);
    TTempGather(m_standardFileName).Gather(m_gatherTree, m_tempTree);
    TGatherDataChecker(m_gatherTree, m_tempTree).Check(m_errors);
}

void TdsGatherControl::ExportTo(const QString& fileName)
{
    ExportMeteringDatabase(m_gatherTree, m_tempTree, fileName);
}

QString MeteringStandardsFolder()
{
    return WithTrailingSlash(GetAppPath()) + u"dsInterface/"_s;
}

QStringList ListMeteringStandards()
{
    QStringList names;
    for (const QFileInfo& file : QDir(MeteringStandardsFolder()).entryInfoList({u"*.dat"_s}, QDir::Files, QDir::Name))
        names.push_back(file.completeBaseName());
    return names;
}

QString MeteringStandardPath(const QString& name)
{
    return MeteringStandardsFolder() + name + u".dat"_s;
}

} // namespace kovalt
