#pragma once

#include "foundation/messages/progress_display.h"

namespace kovalt {

/// Keeps what the progress window was asked to show.
class RecordedProgress : public ProgressDisplay
{
public:
    void Show(const ProgressState& state) override { shown.append(state.title + u' ' + state.message); }
    void Close(bool) override { ++closings; }
    void SetStatus(int, const QString&, int) override {}
    void StepStatus(int, const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    QStringList shown;
    int closings = 0;
};

} // namespace kovalt
