/*
 * Opens the files that a project depends on: ration libraries, the fee-rate file, the unit-price
 * file and the price and tax standards. Fee rates and unit prices share one set of rules, written
 * once in OpenLink against a Link, whose functions lead to the library concerned.
 * FilesReadOnOpening and TellMissingLinkedFiles use the same Links to foresee or report what
 * opening would do, so a change to the choice in OpenLink must be matched there. SwitchLinkedFile
 * and CatchUpWithLinkedFiles serve a project that is already open and bring its calculated values
 * up to date.
 */
#include "model/project/linked_files.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/correct_glj.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/materials/standard_files.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>
#include <QFileInfo>

namespace kovalt {
namespace {

constexpr int kRationLibsProgressShare = 20;

/// The fee-rate file and the unit-price file are found by the same rules.
struct Link
{
    RelatedFileType type;
    SummaryColumn titleColumn;
    // An empty name asks for the default file, and kNewLinkedFile for a file of the project's own.
    QString requestedFile;
    QString newFile; // where the project's own goes; empty for a free name
    QString noDefaultFileHint;
    std::function<bool(const QString& fileName)> open; // an empty name is the default file
    std::function<bool()> reopen;
    std::function<QString()> recorded; // the file that reopen opens, if it finds one
    std::function<void()> tellMissing; // as reopen does when it finds none
    std::function<bool(const QString& title, const QString& fileName)> create;
    std::function<bool(const QString& title, const QString& fileName)> isLinkedTo;
};

// The functions hold a reference to the project's library, so a Link must not outlive the project.
// It is built afresh for each use, which also picks up the current requested files.
Link FeeRateLink(TKvProject& project)
{
    auto& lib = project.FeeRateLib();
    return {.type = RelatedFileType::FeeRate,
            .titleColumn = SummaryColumn::FeeRateFile,
            .requestedFile = project.BaseData().RequestedFiles().feeRate,
            .newFile = project.BaseData().RequestedFiles().newFeeRate,
            .noDefaultFileHint = u"找不到默认费率文件，请手工选择费率文件！"_s,
            .open = [&lib](const QString& fileName) { return lib.OpenFeeRateFile(fileName); },
            .reopen = [&lib] { return lib.ReopenLinkedFile(); },
            .recorded = [&lib] { return lib.RecordedFile(); },
            .tellMissing = [&lib] { lib.TellRecordedFileMissing(); },
            .create = std::bind_front(&TKvProjectFeeRateLib::NewFeeRateFile, &lib),
            .isLinkedTo = std::bind_front(&TKvProjectFeeRateLib::IsLinkedFile, &lib)};
}

Link UnitPriceLink(TKvProject& project)
{
    auto& lib = project.UnitPriceLib();
    return {.type = RelatedFileType::UnitPrice,
            .titleColumn = SummaryColumn::UnitPriceFile,
            .requestedFile = project.BaseData().RequestedFiles().unitPrice,
            .newFile = project.BaseData().RequestedFiles().newUnitPrice,
            .noDefaultFileHint = u"找不到默认单价文件，请手工选择单价文件！"_s,
            .open = [&lib](const QString& fileName) { return lib.OpenFile(fileName); },
            .reopen = [&lib] { return lib.LoadLink(); },
            .recorded = [&lib] { return lib.RecordedFile(); },
            .tellMissing = [&lib] { lib.TellRecordedFileMissing(); },
            .create = std::bind_front(&TKvProjectUnitPriceLib::NewFile, &lib),
            .isLinkedTo = std::bind_front(&TKvProjectUnitPriceLib::IsLinkedTo, &lib)};
}

// Without this test an empty title would be looked up in the catalogue like any other.
QString AttachedFile(const TKvProjBaseData& file, RelatedFileType type, const QString& title)
{
    return title.isEmpty() ? QString() : file.Catalogue().FindRelaFileName(file.BuildProjectID(), title, type);
}

/// The file of the construction project that the user has chosen in the manager while the project was closed; empty
/// unless it is another than the linked one.
QString NewlyChosenFile(const TKvProject& project, const Link& link)
{
    const TKvProjBaseData& file = project.BaseData();
    const QString title = file.Catalogue().GetValue(file.GetManagerRecordID(), link.titleColumn);
    const QString chosen = AttachedFile(file, link.type, title);
    // An empty or vanished file does not exist and so counts as no choice, which leaves the
    // recorded link in force.
    return QFile::exists(chosen) && !link.isLinkedTo(title, chosen) ? chosen : QString();
}

// Tries the sources in order of precedence: a file newly chosen in the manager, the recorded link,
// and, only for a project that may take defaults, the requested file or one of its own.
void OpenLink(TKvProject& project, const Link& link, OpenMode mode)
{
    const TKvProjBaseData& file = project.BaseData();
    // The default opened here is only a base for a keep-values file: the steps below still run and
    // can put a chosen or recorded file in its place.
    if (file.IsKeepValuesFile() && !link.open({}))
        ShowHintMessage(link.noDefaultFileHint);

    if (const QString chosen = NewlyChosenFile(project, link); !chosen.isEmpty()) {
        link.open(chosen);
        return;
    }

    const bool takesDefault = mode != OpenMode::Existing && mode != OpenMode::NewFromFile;
    // reopen stands first because it must be tried in every mode. If it fails, a link that is on
    // record still keeps the default from being opened in its place.
    if (link.reopen() || !takesDefault || project.RelaFiles().FirstFile(link.type))
        return;
    // For kNewLinkedFile, a file already attached to the construction project under this project's
    // name is shared; a new one is created only when there is none, which avoids a second file of
    // the same title.
    if (link.requestedFile != kNewLinkedFile)
        link.open(link.requestedFile);
    else if (const QString namesake = AttachedFile(file, link.type, file.GetProjectName()); QFile::exists(namesake))
        link.open(namesake);
    else
        link.create(file.GetProjectName(),
                    link.newFile.isEmpty() ? GetConfigInfo().GetUniqueProjectFileName() : link.newFile);
}

// Project types not listed here start without ration libraries.
QStringList DefaultRationLibs(const TKvProject& project)
{
    TKvConfigInfo& config = GetConfigInfo();
    switch (project.GetProjType()) {
    case ProjectType::Bills:
        return config.GetRationLibs();
    case ProjectType::BudgetEstimate:
        return config.GetRationLibs2();
    case ProjectType::FeasibilityEstimate:
    case ProjectType::ProposalEstimate:
        return config.GetRationLibs3();
    case ProjectType::Budget:
    case ProjectType::BillsBudget:
    case ProjectType::Final:
        return config.GetRationLibs1();
    default:
        return {};
    }
}

/// The installed standard of the name the project has recorded, else the recorded file itself.
QString FeeTaxStandardOf(const TKvProject& project)
{
    const QString taxFile = project.Property().GetFeeTaxFile();
    const QString installed = WithTrailingSlash(GetConfigInfo().GetFeeTaxFilePath()) + ExtractFileName(taxFile);
    return FindStandardFile(installed, FileSearch::ExactPath).value_or(taxFile);
}

void LoadFeeTaxStandard(TKvProject& project)
{
    project.ProjectGLJ().MachineData().LoadFeeTaxFile(FeeTaxStandardOf(project), FileSearch::AlsoStandardsFolder);
}

/// The file that opening an existing project links; empty when it links none.
QString FileLinkedOnOpening(const TKvProject& project, const Link& link)
{
    const QString chosen = NewlyChosenFile(project, link);
    return chosen.isEmpty() ? link.recorded() : chosen;
}

} // namespace

void OpenRationLibs(TKvProject& project, OpenMode mode)
{
    TKvProjectRationLibs& libs = project.RationLibs();
    libs.Load();
    // An existing project without libraries stays without them, unless it is a keep-values file.
    // Libraries already on record are never added to.
    if (libs.Count() == 0 && (mode != OpenMode::Existing || project.BaseData().IsKeepValuesFile())) {
        QStringList defaults = DefaultRationLibs(project);
        if (project.GetProjArea() == kInnerMongoliaArea)
            defaults += GetConfigInfo().GetAddRationLibs();
        libs.AddLibs(defaults, 0);
    }
    libs.OpenAll(kRationLibsProgressShare);
}

// The link is opened before the rates are activated, and the arrays are loaded last so that they
// include the defaults a new project gets in between.
void OpenFeeRates(TKvProject& project, OpenMode mode)
{
    OpenLink(project, FeeRateLink(project), mode);
    TKvFeeRates& rates = project.FeeRates();
    rates.SetActive(true);
    if (project.BaseData().IsNew()) {
        rates.SetDefaultProfitAndTax();
        // Rates joined from the linked file already settle the standard, so a new project's own is
        // set only without them.
        if (!project.FeeRateLib().HasJoinedRates())
            rates.SetNewProjectStandard();
    }
    rates.LoadAllRateArrays();
}

void OpenUnitPrices(TKvProject& project, OpenMode mode)
{
    TProjectGLJ& resources = project.ProjectGLJ();
    // Machines that come from the unit-price file are taxed by the standard that is open then.
    LoadFeeTaxStandard(project);
    OpenLink(project, UnitPriceLink(project), mode);
    resources.SetViewsActive(true);
    resources.AddLineResources();
    resources.MaterialData().LoadOrgPriceFile(project.Property().GetMtOrgPriceFile(), FileSearch::AlsoStandardsFolder);
    // Loaded again because the link has since been opened and line resources added; the load above
    // came before either.
    LoadFeeTaxStandard(project);
    resources.MaterialData().FillMissingNames();
}

// Gives no list for a keep-values file, since OpenLink may open default files for it that the
// Links do not record.
std::optional<OpeningFiles> FilesReadOnOpening(TKvProject& project)
{
    if (project.BaseData().IsKeepValuesFile())
        return std::nullopt;
    OpeningFiles files;
    // A library that cannot be resolved is listed under its recorded name, so it still appears in
    // the list.
    for (const RelatedFile& lib : project.RelaFiles().Files(RelatedFileType::RationLib))
        files.all << project.RationLibs().ResolveFileName(lib.fileName).value_or(lib.fileName);
    files.feeRates = FileLinkedOnOpening(project, FeeRateLink(project));
    files.unitPrices = FileLinkedOnOpening(project, UnitPriceLink(project));
    const auto standard = [](const QString& fileName) {
        return FindStandardFile(fileName, FileSearch::AlsoStandardsFolder).value_or(QString());
    };
    // Entries can be empty: a link with no file and a standard that is not found both add an empty
    // name, so callers must allow for that.
    files.all << files.feeRates << files.unitPrices << standard(FeeTaxStandardOf(project))
              << standard(project.Property().GetMtOrgPriceFile()) << TKvCorrectGLJ::FileName();
    return files;
}

void TellMissingLinkedFiles(TKvProject& project)
{
    for (const Link& link : {FeeRateLink(project), UnitPriceLink(project)}) {
        // When another file has been chosen, opening links that one, so the loss of the recorded
        // file does not matter.
        if (NewlyChosenFile(project, link).isEmpty())
            link.tellMissing();
    }
}

QString LinkedFileTitle(const TKvProject& project, RelatedFileType type)
{
    return type == RelatedFileType::FeeRate ? project.FeeRateLib().GetFeeFileTitle()
                                            : project.UnitPriceLib().GetFileTitle();
}

// Does nothing when the title is already linked, ignoring case. If no file has the title or it
// does not open, the function ends before any recalculation or signal.
void SwitchLinkedFile(TKvProject& project, RelatedFileType type, const QString& title)
{
    if (title.compare(LinkedFileTitle(project, type), Qt::CaseInsensitive) == 0)
        return;
    const bool isFeeRate = type == RelatedFileType::FeeRate;
    const Link link = isFeeRate ? FeeRateLink(project) : UnitPriceLink(project);
    if (const QString fileName = AttachedFile(project.BaseData(), type, title);
        fileName.isEmpty() || !link.open(fileName))
        return;

    // Reloading or recalculating is skipped while the page that shows these values is the active
    // one; the signal is sent in either case.
    if (isFeeRate && project.ActiveView() != ProjectPage::FeeRates)
        project.FeeRates().ReloadRates();
    else if (!isFeeRate && project.ActiveView() != ProjectPage::Resources)
        project.ProjectGLJ().RecalcBillsIfChanged();
    emit project.LinkedFilesChanged();
}

void CatchUpWithLinkedFiles(TKvProject& project)
{
    // Uses the same page conditions as SwitchLinkedFile, so rates that wait while their page is
    // active stay waiting until a later call.
    if (project.FeeRates().HasWaitingRates() && project.ActiveView() != ProjectPage::FeeRates)
        project.FeeRates().ReloadRates();
    // Only prices that another section brought call for a calculation: prices left unsaved here are in the totals
    // already, and recalculating them would end what could be redone.
    TProjectGLJ& resources = project.ProjectGLJ();
    // Must be asked before the flush, as the answer has to describe the prices that were waiting
    // when the call began.
    const bool pricesArrived = resources.HasWaitingPrices();
    resources.FlushPriceChanges();
    if (pricesArrived && project.ActiveView() != ProjectPage::Resources)
        resources.RecalcBillsIfChanged();
}

} // namespace kovalt
