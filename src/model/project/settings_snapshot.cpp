#include "model/project/settings_snapshot.h"

#include "data/dataset/detail/unwinding.h"
#include "data/history/history_step.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

namespace kovalt {

struct SettingsSnapshot::State
{
    TKvProjProperty::Snapshot properties; // the digits among them
    TKvFeeRates::OwnRates rates;
};

class SettingsSnapshot::Filer final : public IlmHistoryObject
{
public:
    struct Swap
    {
        TKvProject* project;
        std::shared_ptr<std::unique_ptr<State>> kept;
    };

    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<Swap>(&data);
        if (!swap)
            return;
        std::unique_ptr<State> current = Take(*swap->project);
        Put(*swap->project, **swap->kept);
        *swap->kept = std::move(current);
    }
};

SettingsSnapshot::SettingsSnapshot(TKvProject& project)
    : m_project(project)
    , m_state(Take(project))
{
}

SettingsSnapshot::~SettingsSnapshot()
{
    if (m_state && m_scope.IsUnwinding())
        CleanUpQuietly([this] { Put(m_project, *m_state); });
}

std::unique_ptr<SettingsSnapshot::State> SettingsSnapshot::Take(TKvProject& project)
{
    return std::make_unique<State>(State{project.Property().TakeSnapshot(), project.FeeRates().TakeOwnRates()});
}

void SettingsSnapshot::Put(TKvProject& project, State& state)
{
    project.Property().Restore(state.properties);
    TKvDigitManager& digits = project.Digits();
    digits.LoadDigits();
    digits.ApplyDisplayFormats();
    project.FeeRates().RestoreOwnRates(state.rates);
}

void SettingsSnapshot::FileWithStep()
{
    if (!m_state)
        return;
    static Filer filer;
    m_project.BillsModule().lmsBills().RecordExternalOperation(
        HistoryKind::Changed, filer,
        Filer::Swap{&m_project, std::make_shared<std::unique_ptr<State>>(std::move(m_state))});
}

} // namespace kovalt
