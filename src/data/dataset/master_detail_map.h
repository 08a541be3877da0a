#pragma once

#include "data/dataset/record.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace kovalt {

/// A master record with its details.
struct TlmMasterItem
{
    RecordPtr record;
    std::vector<RecordPtr> details;

    int DetailCount() const { return static_cast<int>(details.size()); }
    TlmDataRecord* GetDetail(int position) const;
};

/// Joins two sequences of records that are sorted by their keys, in one pass. It does not follow later changes.
class TlmMasterDetailMap
{
public:
    virtual ~TlmMasterDetailMap() = default;

    /// Replaces the comparison of the keys: negative when the master sorts before the detail.
    std::function<int(const TlmDataRecord& master, const TlmDataRecord& detail)> OnCompare;

    void SetMasterField(const QString& name) { m_masterField = name; }
    void SetDetailField(const QString& name) { m_detailField = name; }
    void Build();

    const std::vector<TlmMasterItem>& Items() const { return m_items; }
    int MasterCount() const { return static_cast<int>(m_items.size()); }
    const TlmMasterItem* GetMasterItem(int position) const;
    const TlmMasterItem* FindMasterItem(const TlmDataRecord* master) const;
    /// The first item whose master has the detail's key; OnCompare plays no part.
    const TlmMasterItem* FindMasterItemOfDetail(const TlmDataRecord& detail) const;
    TlmDataRecord* FindMasterRecord(const TlmDataRecord& detail) const;

protected:
    virtual RecordList SortedMasters(const QString& field) const = 0;
    virtual RecordList SortedDetails(const QString& field) const = 0;

private:
    QString m_masterField;
    QString m_detailField;
    std::vector<TlmMasterItem> m_items;
    std::unordered_map<const TlmDataRecord*, int> m_positions;
};

/// Joins two datasets through the indexes that begin with the key fields.
class TlmDataSetMasterDetailMap : public TlmMasterDetailMap
{
public:
    void SetMasterDataSet(const TlmDataSet* dataSet) { m_masters = dataSet; }
    void SetDetailDataSet(const TlmDataSet* dataSet) { m_details = dataSet; }

private:
    RecordList SortedMasters(const QString& field) const override;
    RecordList SortedDetails(const QString& field) const override;

    const TlmDataSet* m_masters = nullptr;
    const TlmDataSet* m_details = nullptr;
};

/// Joins two lists that the caller has sorted.
class TlmListMasterDetailMap : public TlmMasterDetailMap
{
public:
    void SetMasterList(RecordList records) { m_masters = std::move(records); }
    void SetDetailList(RecordList records) { m_details = std::move(records); }

private:
    RecordList SortedMasters(const QString&) const override { return m_masters; }
    RecordList SortedDetails(const QString&) const override { return m_details; }

    RecordList m_masters;
    RecordList m_details;
};

} // namespace kovalt
