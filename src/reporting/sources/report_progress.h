#pragma once

#include "foundation/messages/progress.h"
#include "reporting/engine/page/output_data.h"

namespace kovalt {

/// The progress window of a print or an export. Pages are laid out as they are used, so it is they that move it.
class ReportProgress
{
public:
    ReportProgress();

    /// The same pages, each of which announces itself when it is asked for.
    TPrintComOutputData Follow(const TPrintComOutputData& pages) const;

private:
    ProgressScope m_scope;
};

} // namespace kovalt
