#include "model/project/opening_stamp.h"

#include "foundation/settings/version.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/linked_files.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/project/project_summary.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/file_stamp.h"
#include "platform/paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kStampKey = u"OpeningStamp";
const QString kProgram = u"program"_s;
const QString kFiles = u"files"_s;

/// A file in the user's folder is named from there, as a project records it, so that the record names no folder of
/// this computer that the file may travel from.
QString NameInStamp(const QString& file)
{
    const QString folder = GetAppPath();
    return file.startsWith(folder) ? u"{app}/"_s + file.mid(folder.size()) : file;
}

/// Each file with its size and time of writing: a file written since, even with the same content, may hold more.
QJsonArray EntriesOf(const QStringList& files)
{
    QJsonArray entries;
    for (const QString& file : files)
        entries.append(QJsonArray{NameInStamp(file), FileStamp::SizeAndTime(file)});
    return entries;
}

/// Rates or prices that another project has brought into a shared file, which this one has not taken up yet.
bool HasWaitingChanges(const TKvProject& project)
{
    return project.FeeRates().HasWaitingRates() || project.ProjectGLJ().HasWaitingPrices();
}

/// Whether the project is linked to the fee-rate and the unit-price file that opening it would link.
bool LinkedAsOnOpening(const TKvProject& project, const OpeningFiles& files)
{
    const TKvFeeRateLib* rates = project.FeeRateLib().FeeRateFile();
    return SamePath(rates ? rates->FileName() : QString(), files.feeRates) &&
           SamePath(project.UnitPriceLib().FileName(), files.unitPrices);
}

/// An open library with changes that its file does not hold yet, which opening a project would take from memory.
bool HeldChangedInMemory(const QString& file)
{
    if (const TKvUnitPriceLib* prices = GetUnitPriceLibs().FindByFileName(file); prices && prices->HasChanges())
        return true;
    if (const TKvFeeRateLib* rates = GetFeeRateLibs().FindByFileName(file); rates && rates->IsModified())
        return true;
    const TKvRationLib* rations = GetRationLibs().FindByFileName(file);
    return rations && !rations->MayBeKept();
}

} // namespace

void StampOpening(TKvProject& project)
{
    const std::optional<OpeningFiles> files =
        project.IsFullyOpen() && !HasWaitingChanges(project) ? FilesReadOnOpening(project) : std::nullopt;
    if (!files || !LinkedAsOnOpening(project, *files)) {
        DropOpeningStamp(project.Property());
        return;
    }
    const QJsonObject stamp{{kProgram, GetAppVersion()}, {kFiles, EntriesOf(files->all)}};
    project.Property().SetString(kStampKey, QString::fromUtf8(QJsonDocument(stamp).toJson(QJsonDocument::Compact)));
}

bool DropOpeningStamp(TKvProjProperty& properties)
{
    if (!properties.ValueExists(kStampKey))
        return false;
    properties.SetValue(kStampKey, {});
    return true;
}

bool OpeningChangesNothing(TKvProject& project)
{
    const QString text = project.Property().GetString(kStampKey);
    if (text.isEmpty() || project.Summary().HasManagerEdits())
        return false;
    const QJsonObject stamp = QJsonDocument::fromJson(text.toUtf8()).object();
    const std::optional<OpeningFiles> files = FilesReadOnOpening(project);
    return files && stamp.value(kProgram).toString() == GetAppVersion() &&
           stamp.value(kFiles).toArray() == EntriesOf(files->all) &&
           std::ranges::none_of(files->all, HeldChangedInMemory);
}

} // namespace kovalt
