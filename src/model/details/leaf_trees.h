#pragma once

#include "data/dataset/record_table.h"
#include "model/details/detail_record.h"

#include <memory>
#include <vector>

namespace kovalt {

class TBaseTree;
class TGCFeeLib;
class TKvBillsItem;
class TKvProject;
class XmlElement;

/// The detail rows of all bills of a project, and a tree for each bill that has some.
/// They travel with the project; the bills' amounts do not depend on them.
class TLeafTreesDM
{
public:
    explicit TLeafTreesDM(TKvProject& project);
    ~TLeafTreesDM();
    Q_DISABLE_COPY_MOVE(TLeafTreesDM)

    /// Writing here runs none of the trees' rules.
    RecordTable<DetailRecord>& cdsAll() { return m_rows; }
    const std::vector<std::unique_ptr<TBaseTree>>& Trees() const { return m_trees; }
    /// Read on first use.
    const TGCFeeLib& GCFeeLib();

    void SetActive(bool active);
    bool IsModified() const { return m_rows.HasChanges(); }
    void SaveTrees() { m_rows.Save(); }

    int GetNextID() const;
    /// With the unit price that follows from it.
    void WriteRowTotal(int id, Currency total);

    static DetailKind TreeKindOfBill(const TKvBillsItem& bill);
    /// A further tree, even if the bill has one.
    TBaseTree& CreateTree(int billId, DetailKind kind);
    /// The `Ground` element, those that follow it, and all inside them.
    void ImportGroundXml(const TKvBillsItem& bill, const XmlElement& element);

private:
    void LoadTrees();

    TKvProject& m_project;
    RecordTable<DetailRecord> m_rows;
    RecordIndex<DetailRecord> m_byId;
    std::vector<std::unique_ptr<TBaseTree>> m_trees;
    std::unique_ptr<TGCFeeLib> m_feeLib;
};

} // namespace kovalt
