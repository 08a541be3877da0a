#pragma once

#include "foundation/messages/progress_display.h"

namespace kovalt {

/// A progress window whose user presses Esc once a running step has asked it a few times.
class EscapingProgress : public ProgressDisplay
{
public:
    void Show(const ProgressState& state) override { offered = offered || state.cancellable; }
    void Close(bool) override {}
    bool IsCancelRequested() override { return ++polls > kPollsBeforeEscape; }
    void SetStatus(int, const QString&, int) override {}
    void StepStatus(int, const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    static constexpr int kPollsBeforeEscape = 3;
    bool offered = false;
    int polls = 0;
};

} // namespace kovalt
