#pragma once

#include "data/dataset/guards.h"

#include <QStringView>

#include <memory>

namespace kovalt {

class TKvProject;
class Variant;
struct HistoryStep;

/// A project's settings as they stood before a command changed them: its properties, its digits and its own rates
/// (profit, tax, those of an estimate). The settings have no history of their own, so a command that works out figures
/// from them files this with the figures, and undo and redo never part the two.
///
/// Declared inside the command's undo step, it also puts the settings back if an exception leaves it, as the step does
/// with the figures.
class [[nodiscard]] SettingsSnapshot
{
public:
    /// Takes the settings as they stand.
    explicit SettingsSnapshot(TKvProject& project);
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

    /// What has changed since, into the open undo step with the bills: each undo of the step puts those settings back
    /// as they were, and each redo as the command left them.
    void FileWithStep();

    /// Whether the step being undone or redone is one of these, which has just put settings back.
    static bool Restores(const HistoryStep& step);

private:
    struct State;
    struct Change;
    class Filer;
    enum class Moment { Before, After };

    /// What changed since the settings were taken; they are then no longer held.
    Change TakeChange();
    static void Put(TKvProject& project, const Change& change, Moment moment);

    TKvProject& m_project;
    std::unique_ptr<State> m_state;
    UnwindDetector m_scope;
};

/// Sets one property that goes with the figures of the open undo step, such as the wage that a typed labour price
/// leaves for 高寒高海拔 to scale, and files it with them: each undo or redo of the step swaps that key alone.
void SetPropertyWithStep(TKvProject& project, QStringView key, const Variant& value);

} // namespace kovalt
