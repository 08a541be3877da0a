#include "model/rations/vat_reform.h"

#include "data/history/history_step.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/project/settings_snapshot.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"
#include "platform/strings.h"

#include <QScopeGuard>

#include <memory>

namespace kovalt {
namespace {

/// The file that an attached library stands for, and how it is attached.
struct LibFile
{
    int id;
    QString fileName;
    LibState state;
};

std::vector<LibFile> FilesOf(const TKvProjectRationLibs& libs, std::span<const int> ids)
{
    std::vector<LibFile> files;
    for (const int id : ids) {
        if (const TKvProjectRationLib* lib = libs.LibByID(id))
            files.push_back({id, lib->GetFileName(), {.active = lib->IsActive(), .selected = lib->IsSelected()}});
    }
    return files;
}

/// The attached libraries have no history of their own. Their switch to the VAT editions is filed with the base
/// prices worked out from those, and each undo or redo points the libraries at the files kept.
class LibrarySwitchFiler final : public IlmHistoryObject
{
public:
    struct Swap
    {
        TKvProjectRationLibs* libs;
        std::shared_ptr<std::vector<LibFile>> kept;
    };

    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<Swap>(&data);
        if (!swap)
            return;
        std::vector<int> ids;
        for (const LibFile& file : *swap->kept)
            ids.push_back(file.id);
        std::vector<LibFile> current = FilesOf(*swap->libs, ids);
        for (const LibFile& file : *swap->kept)
            swap->libs->ReplaceLibFile(file.id, file.fileName, file.state);
        swap->libs->OpenAll();
        *swap->kept = std::move(current);
    }
};

void SwitchLibsWithStep(TKvProject& project)
{
    TKvProjectRationLibs& libs = project.RationLibs();
    std::vector<int> ids;
    for (const TKvProjectRationLib* lib : libs.Libs())
        ids.push_back(lib->ID());
    const std::vector<LibFile> before = FilesOf(libs, ids);

    const std::vector<int> switched = libs.SwitchToVatReformLibs();
    auto kept = std::make_shared<std::vector<LibFile>>();
    std::ranges::copy_if(before, std::back_inserter(*kept),
                         [&](const LibFile& file) { return std::ranges::find(switched, file.id) != switched.end(); });
    if (kept->empty())
        return;
    static LibrarySwitchFiler filer;
    project.BillsModule().lmsBills().RecordExternalOperation(HistoryKind::Changed, filer,
                                                             LibrarySwitchFiler::Swap{&libs, std::move(kept)});
}

} // namespace

void ConvertToVat(TKvProject& project)
{
    const TKvWaitCursor wait;
    const ProgressScope progress(100, u"调整营改增，请稍候>>>"_s);
    const auto status = qScopeGuard([] { SetMainStatusProgress(0, u"就绪"_s); });
    const UndoStep step(project.OpManager(), u"调整营改增"_s);
    // Profit and tax go back with the base prices when the command is undone.
    SettingsSnapshot before(project);

    SetProgressMessage(u"正在替换定额库..."_s);
    SwitchLibsWithStep(project);
    StepProgress(30, u"正在重新计算定额基价..."_s);
    project.GLJData().RecalcBasePriceLines();
    StepProgress(10, u"正在调整利润税金..."_s);
    project.FeeRates().SetDefaultProfitAndTax();
    before.FileWithStep();
    // The base prices have changed even if the rates have not.
    project.FeeRates().MarkRatesChanged();
    project.FeeRates().ReloadRates();
}

} // namespace kovalt
