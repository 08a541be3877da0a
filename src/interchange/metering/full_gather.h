#pragma once

#include <QString>

#include <span>

namespace kovalt {

class TdsGatherTree;
class TdsGatherNode;
class TKvBillsItem;
class TKvProject;
class TManageProjects;

/// Merges the bills of the chosen sections into the template of section items. Each section is read from memory,
/// so edits not yet saved count; a section that is not open is opened without a window and closed again.
class TFxFullGather
{
public:
    explicit TFxFullGather(TManageProjects& catalogue);

    /// Throws when a section cannot be opened.
    void Gather(TdsGatherTree& tree, std::span<const int> sectionIds);

private:
    void ReadSection(TKvProject& project);
    /// The item number by which the metering system knows a bill, empty for a section item. A three-level budget
    /// keeps it in B_Code, beside the section item's code; a bills section leaves B_Code empty and numbers the bills
    /// of its chapters in Code, while its day work and totals stay items.
    QString ListCodeOf(const TKvBillsItem& bill) const;
    bool IsSectionBill(const TKvBillsItem& bill) const;
    bool HasSectionBills(const TKvBillsItem& bill) const;
    void Walk(const TKvBillsItem* first, TdsGatherNode* parent);
    TdsGatherNode& MergeSectionItem(const TKvBillsItem& bill, TdsGatherNode* parent);
    void AddSectionBill(const TKvBillsItem& bill, TdsGatherNode* parent);

    TManageProjects& m_catalogue;
    TdsGatherTree* m_tree = nullptr;
    TKvProject* m_project = nullptr;
    QString m_tenderName;
    int m_sectionIndex = 0;
};

} // namespace kovalt
