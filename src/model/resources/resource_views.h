#pragma once

#include "model/resources/project_glj.h"

#include <optional>

namespace kovalt {

/// A price that is calculated would be overwritten by the next calculation. Tells the user why it is refused.
bool AllowsTypedPrice(const TProjectGLJ& resources, const TKvProjectGLJRecord& resource);

/// What the resource page shows: the list with its filter and editing rules, and the bills and rations that use the
/// current resource.
class ResourceViews
{
public:
    struct Relations
    {
        QSet<int> billIds;
        QSet<int> rationIds;
    };

    explicit ResourceViews(TProjectGLJ& resources);

    void OpenResources();
    void OpenRelations();
    void Close();

    RecordView<TKvProjectGLJRecord>& Resources() { return m_view; }
    TlmDataView& Bills() { return m_bills; }
    TlmDataView& Rations() { return m_rations; }

    /// Found when first asked for: labour is used by every ration.
    const Relations& CurrentRelations();
    void ForgetRelations() { m_relations.reset(); }
    void ShowBillRations(int billId);

    void SetFilterParts(const QString& part1, const QString& part2);
    void ApplyFilter();
    bool HideUnused() const { return m_hideUnused; }
    void SetHideUnused(bool hide) { m_hideUnused = hide; }

private:
    void InstallTexts();
    void InstallRules();
    void AfterValueChanged(TlmValue value);
    void AfterRecordChanged(TKvProjectGLJRecord& resource);
    void FollowCurrentResource();
    void FollowCurrentBill();

    TProjectGLJ& m_resources;
    TKvProject& m_project;
    RecordView<TKvProjectGLJRecord> m_view;
    TlmDataView m_bills;
    TlmDataView m_rations;
    std::optional<Relations> m_relations;
    std::array<QString, 2> m_filterParts;
    bool m_hideUnused = true;
};

} // namespace kovalt
