#pragma once

#include "model/project/project_catalogue.h"

#include <vector>

namespace kovalt {

class TKvProject;

/// Keeps an open project and its summary in the catalogue in step, in both directions.
class ProjectSummary
{
public:
    enum class Libraries { Apply, Skip };

    explicit ProjectSummary(TKvProject& project);

    void UpdateManagerSummary();
    void UpdateManagerTotals();
    /// After an undo or redo that put settings back: the manager row shows them, and so does the catalogue's file,
    /// which its own edit of them had written.
    void StoreRestoredSettings();

    bool HasManagerEdits() const;
    /// Takes over what the user has edited in the manager. True when a rate has changed, so that totals are stale.
    bool SyncFromManager(Libraries libraries);
    /// The same for one column.
    bool ApplyManagerValue(SummaryColumn column, const QString& text, Libraries libraries = Libraries::Apply);

    void LoadProgressiveFlags();
    void RegisterRelaFiles(RelatedFileType type);

private:
    std::vector<SummaryValue> Totals() const;
    bool ApplyMachineBBFeeRate(double rate);

    TKvProject& m_project;
};

} // namespace kovalt
