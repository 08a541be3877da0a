#pragma once

#include "data/dataset/record_table.h"

#include <QStringView>

namespace kovalt {

class TKvGLJRecord;
class TKvProject;
class TKvProjectGLJRecord;
class TKvRationRecord;

/// The resources that count as used though nothing may use them: operators, fuels, power and water.
bool IsReservedGLJKey(QStringView key);

/// Finds the records of a project that nothing refers to any more: rations whose bill is gone, resource lines whose
/// ration is gone, and resources that nothing uses. Each list is a filtered view of the project's own table.
class ProjectDataCheck
{
public:
    explicit ProjectDataCheck(TKvProject& project);
    ~ProjectDataCheck();
    Q_DISABLE_COPY_MOVE(ProjectDataCheck)

    // Empty until the first Check.
    RecordView<TKvRationRecord>& OrphanRations() { return m_rations; }
    RecordView<TKvGLJRecord>& OrphanLines() { return m_lines; }
    RecordView<TKvProjectGLJRecord>& UnusedResources() { return m_resources; }
    bool HasChecked() const { return m_rations.Active(); }

    /// "开始检查".
    void Check();
    /// "清除冗余": after the user agrees, deletes what the last check listed, as one undo step. Nothing before the
    /// first check. False when nothing was deleted.
    bool Clear();

    bool IsRationOrphaned(const TKvRationRecord& ration) const;
    bool IsLineOrphaned(const TKvGLJRecord& line) const;
    bool IsResourceUsed(const TKvProjectGLJRecord& resource) const;

private:
    bool FeedsElectricity(int resourceId) const;

    TKvProject& m_project;
    RecordView<TKvRationRecord> m_rations;
    RecordView<TKvGLJRecord> m_lines;
    RecordView<TKvProjectGLJRecord> m_resources;
};

} // namespace kovalt
