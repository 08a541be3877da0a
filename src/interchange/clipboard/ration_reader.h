#pragma once

#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/library_numbers.h"

#include <QHash>
#include <QString>

#include <optional>

#include <vector>

namespace kovalt {

class TKvProject;
class TKvProjectGLJRecord;
class TKvRationRecord;

/// Whether a pasted ration keeps its quantity, or its share of the bill's quantity.
enum class KeepMode { Quantity, Share };

/// The bill that pasted rows go under, as far as their quantities are fitted to it.
struct TargetBill
{
    int id = 0;
    QString units;
    double quantity = 0;
    int sectionKind = 0;
};

/// Creates rations, items, their resource lines, adjustments and drawing quantities from the elements of a document,
/// against the resources and libraries of the project. One lives for one paste.
class RationReader
{
public:
    RationReader(TKvProject& project, LibraryNumbers& libraries);

    KeepMode keepMode = KeepMode::Quantity;
    bool zeroQuantities = false;
    /// The `XMLVer` of a bills block; empty for a ration list.
    QString xmlVersion;
    /// `BillItemType` of the block.
    int docBillItemType = 1;
    /// Set while the rations view shows an apportionment bill: rations go there.
    std::optional<int> apportionBillId;

    /// The rations; the serial counter advances. Gives how many were created.
    int PasteRations(std::span<const ClipRation> elements, const TargetBill& bill, int& serialNo);
    /// The count-price items, numbered from 200.
    int PasteItems(std::span<const ClipRation> elements, const TargetBill& bill);
    /// Binds each to the new ration of its old ID, as the rations of the same bill brought.
    void PasteDrawings(std::span<const ClipRecord> elements, int billId);
    /// Forgets the old IDs of the bill before.
    void StartBill() { m_rationIds.clear(); }
    /// A bill of a block: its rations, items and drawings go into the target bill, whose rows are then numbered
    /// afresh.
    void PasteBillContents(const ClipBill& element, const TargetBill& bill);

private:
    TKvRationRecord& ReadRation(const ClipRation& element, int billId, int& serialNo, bool countPrice);
    /// Binds a count-price item to the resource that its element names.
    void BindResource(TKvRationRecord& row, const ClipRation& element);
    void FitQuantity(TKvRationRecord& row, const ClipRecord& element, const TargetBill& bill);
    void ReadResourceLines(const ClipRation& element, int libId, const TKvRationRecord& ration);
    void ReadAdjustments(const ClipRation& element, int rationId);
    TKvProjectGLJRecord* ResolveResource(const std::optional<ClipRecord>& detail);
    TKvProjectGLJRecord* FindResource(const QString& key);

    TKvProject& m_project;
    LibraryNumbers& m_libraries;
    int m_nextRationId;
    QHash<int, int> m_rationIds; // old ID to new, within one bill
    QHash<QString, TKvProjectGLJRecord*> m_resources;
};

} // namespace kovalt
