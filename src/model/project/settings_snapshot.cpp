/*
 * Makes changes to a project's settings undoable by comparing them before and after a command. A
 * snapshot reads the properties and the single rows of two fee tables when it is constructed;
 * FileWithStep later records what differs in the history of the bills. If an exception ends the
 * command first, the destructor puts the old values back instead. Either way uses the snapshot up.
 * A change to one property can take the shorter route of SetPropertyWithStep, which needs no
 * snapshot.
 */
#include "model/project/settings_snapshot.h"

#include "data/dataset/detail/unwinding.h"
#include "data/history/history_step.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

#include <optional>
#include <vector>

namespace kovalt {
namespace {

/// The one row of a small table, or none.
using Row = std::optional<std::vector<Variant>>;

// Copies the values, so later edits to the table do not reach them. No record gives nullopt, which
// lets RowChange tell an added row from a changed one.
Row ReadRow(TlmDataSet& table)
{
    TlmDataRecord* record = table.GetRecord(0);
    if (!record)
        return std::nullopt;
    std::vector<Variant> values;
    for (int field = 0; field < record->ValueCount(); ++field)
        values.push_back(record->GetValue(field).GetAsVariant());
    return values;
}

/// What a command did to the one row of a table: the fields that it changed, or the row that it added.
struct RowChange
{
    RowChange(TlmDataSet& table, Row then)
        : table(&table)
        , before(std::move(then))
        , after(ReadRow(table))
    {
        // A row present on one side only needs no list of fields: IsEmpty notices it by has_value,
        // and Put fills every field of a row that it adds.
        if (!before || !after)
            return;
        for (std::size_t field = 0; field < after->size(); ++field) {
            if ((*before)[field] != (*after)[field])
                fields.push_back(static_cast<int>(field));
        }
    }

    bool IsEmpty() const { return fields.empty() && before.has_value() == after.has_value(); }

    /// Before or after.
    void Put(const Row& row) const
    {
        // Ends in one of three ways: no row wanted deletes the record, a missing record is added
        // and filled, and an existing one gets only the changed fields. If the command changed
        // fields 2 and 5, undo writes those two and leaves a later value in field 3 alone.
        TlmDataRecord* record = table->GetRecord(0);
        if (!row) {
            if (record)
                table->DeleteRecord(record);
            return;
        }
        const bool adding = !record;
        if (adding)
            record = table->AddRecord(EditState::Open);
        // AddRecord was asked for an open record, so the edit is told to start from that state.
        const RecordEdit edit(*record, adding ? EditState::Open : EditState::Closed);
        for (int field = 0; field < record->ValueCount(); ++field) {
            if (adding || std::ranges::find(fields, field) != fields.end())
                record->GetValue(field).SetAsVariant((*row)[field]);
        }
    }

    TlmDataSet* table;
    Row before;
    Row after;
    std::vector<int> fields;
};

/// One property, swapped with the value kept at each undo or redo.
class PropertyFiler final : public IlmHistoryObject
{
public:
    struct Swap
    {
        TKvProjProperty* property;
        QString key;
        // Held by pointer because the history passes its data as const, yet each replay has to
        // replace the value.
        std::shared_ptr<Variant> kept;
    };

    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<Swap>(&data);
        if (!swap)
            return;
        // Read before the old value goes in, since it becomes the kept one. After a change from 1
        // to 2, undo sets 1 and keeps 2, and redo sets 2 and keeps 1.
        Variant current = swap->property->GetValue(swap->key);
        swap->property->SetValue(swap->key, *swap->kept);
        *swap->kept = std::move(current);
    }
};

} // namespace

struct SettingsSnapshot::State
{
    TKvProjProperty::Snapshot properties; // the digits among them
    Row others;
    Row estimate;
};

/// Only what the command changed goes back and forth: settings that change without a step of their own in between
/// keep their values.
struct SettingsSnapshot::Change
{
    TKvProjProperty::Change properties;
    RowChange others;
    RowChange estimate;

    bool IsEmpty() const
    {
        return properties.before.values.empty() && properties.before.floatValues.empty() && others.IsEmpty() &&
               estimate.IsEmpty();
    }
};

/// Undo and redo of a step replay its entries in turn, so each replay takes the settings to the other side.
class SettingsSnapshot::Filer final : public IlmHistoryObject
{
public:
    struct Swap
    {
        // Not owned: the project has to outlive the steps that point to it.
        TKvProject* project;
        std::shared_ptr<Change> change;
        // Starts as false and flips with each replay, so the first one puts back the values from
        // before and the next those from after.
        std::shared_ptr<bool> undone;
    };

    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<Swap>(&data);
        if (!swap)
            return;
        Put(*swap->project, *swap->change, *swap->undone ? Moment::After : Moment::Before);
        *swap->undone = !*swap->undone;
    }
};

// Has to be constructed before the command touches a setting, because what is read here becomes
// the side to return to.
SettingsSnapshot::SettingsSnapshot(TKvProject& project)
    : m_project(project)
    , m_state(
          std::make_unique<State>(State{project.Property().TakeSnapshot(), ReadRow(project.FeeRates().lmsFeeOthers()),
                                        ReadRow(project.FeeRates().lmsEstimateFeeRate())}))
{
}

SettingsSnapshot::~SettingsSnapshot()
{
    // Acts only when an exception is passing and the state is still here. After FileWithStep the
    // state is gone, and the settings stay as the command left them.
    if (m_state && m_scope.IsUnwinding())
        CleanUpQuietly([this] { Put(m_project, TakeChange(), Moment::Before); });
}

SettingsSnapshot::Change SettingsSnapshot::TakeChange()
{
    // Moving the state out marks the snapshot as used, so neither a second FileWithStep nor the
    // destructor works from it again.
    const std::unique_ptr<State> state = std::move(m_state);
    TKvFeeRates& rates = m_project.FeeRates();
    return {m_project.Property().ChangeSince(state->properties), RowChange(rates.lmsFeeOthers(), state->others),
            RowChange(rates.lmsEstimateFeeRate(), state->estimate)};
}

void SettingsSnapshot::Put(TKvProject& project, const Change& change, Moment moment)
{
    const auto side = [moment](const auto& both) -> const auto&
    {
        return moment == Moment::Before ? both.before : both.after;
    };
    project.Property().Put(side(change.properties));
    TKvDigitManager& digits = project.Digits();
    // The digits are among the properties just put back, so they are loaded again from there
    // before the display formats are applied.
    digits.LoadDigits();
    digits.ApplyDisplayFormats();
    change.others.Put(side(change.others));
    change.estimate.Put(side(change.estimate));
    // Comes last, when both fee tables hold the rows of the chosen side.
    project.FeeRates().TakeUpRestoredRates();
}

void SettingsSnapshot::FileWithStep()
{
    if (!m_state)
        return;
    auto change = std::make_shared<Change>(TakeChange());
    // A command that changed no setting leaves no step behind, so the user has no undo that does
    // nothing.
    if (change->IsEmpty())
        return;
    // One object serves all steps, as what differs between them travels in Swap; being static, it
    // stays alive while the history refers to it.
    static Filer filer;
    m_project.BillsModule().lmsBills().RecordExternalOperation(
        HistoryKind::Changed, filer, Filer::Swap{&m_project, std::move(change), std::make_shared<bool>(false)});
}

// Answers true only for steps from FileWithStep. Those of SetPropertyWithStep carry a different
// Swap type.
bool SettingsSnapshot::Restores(const HistoryStep& step)
{
    return step.DataAs<Filer::Swap>() != nullptr;
}

void SetPropertyWithStep(TKvProject& project, QStringView key, const Variant& value)
{
    TKvProjProperty& property = project.Property();
    Variant before = property.GetValue(key);
    property.SetValue(key, value);
    // Compares what the property reads now, not the value passed in, so a call that left it as it
    // was records no step.
    if (property.GetValue(key) == before)
        return;
    static PropertyFiler filer;
    project.BillsModule().lmsBills().RecordExternalOperation(
        HistoryKind::Changed, filer,
        PropertyFiler::Swap{&property, key.toString(), std::make_shared<Variant>(std::move(before))});
}

} // namespace kovalt
