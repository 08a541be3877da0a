#pragma once

#include "data/dataset/record_table.h"
#include "foundation/resources/resource_types.h"
#include "model/rations/glj_record.h"
#include "platform/errors.h"

#include <vector>

namespace kovalt {

class TKvProject;
class TKvProjectGLJRecord;

/// A ration holds two lines for one library resource.
class EKvGLJData : public Error
{
public:
    using Error::Error;
};

/// What one unit of a ration costs, at the project's prices and at the library's base prices.
struct TKvRationResourceSums
{
    Currency Labour;
    Currency LabourBase;
    Currency Material; // with equipment
    Currency MaterialBase;
    Currency Machine;
    Currency MachineBase;
    Currency PurchasedBase; // ready-made materials, on which no other fees are levied
    Currency MachineLabour; // the wages of the machines' operators
};

/// How a bill's bid multiplies the consumption of its lines, by the line's resource type. 1 leaves it alone.
struct TenderCoefficients
{
    double labour = 1;
    double material = 1;
    double machine = 1;

    double Of(ResourceType type) const;
};

/// Whether deleted rows are first copied into the recycle bin.
enum class Recycle { No, Yes };

/// The resource lines of all rations of a project.
class TKvGLJData
{
public:
    using Lines = RecordRange<TKvGLJRecord>;

    explicit TKvGLJData(TKvProject& project);
    Q_DISABLE_COPY_MOVE(TKvGLJData)

    RecordTable<TKvGLJRecord>& lmsGLJ() { return m_lines; }
    const RecordTable<TKvGLJRecord>& lmsGLJ() const { return m_lines; }
    /// RationID;Type;Code
    RecordIndex<TKvGLJRecord> idxRationID() const { return m_byRation; }
    RecordIndex<TKvGLJRecord> idxGLJID() const { return m_byResource; }
    RecordIndex<TKvGLJRecord> idxRGLJID() const { return m_byLibraryResource; }
    RecordIndex<TKvGLJRecord> idxBillsID() const { return m_byBill; }

    bool IsActive() const { return m_lines.Active(); }
    void SetActive(bool active);
    bool IsModified() const { return m_lines.HasChanges(); }
    void Save();

    int LineCount() const { return m_lines.RecordCount(); }
    TKvGLJRecord* GetLine(int position) const { return m_lines.GetRecord(position); }
    /// By type, then by code.
    Lines GetLinesOfRation(int rationId) const { return m_byRation.Range(rationId); }
    Lines GetLinesOfGLJ(int gljId) const { return m_byResource.Range(gljId); }
    Lines GetLinesOfBill(int billId) const { return m_byBill.Range(billId); }
    /// The project resource that the line uses now, or null.
    TKvProjectGLJRecord* ResourceOf(const TKvGLJRecord& line) const;

    // The first matching line of a ration, or null. Codes and names are those of the project resources.
    TKvGLJRecord* FindLineByGLJ(int rationId, int gljId) const;
    TKvGLJRecord* FindLineByRGLJ(int rationId, int rgljId) const;
    TKvGLJRecord* FindLineByCode(int rationId, const QString& code) const;
    TKvGLJRecord* FindLineByOrgCode(int rationId, const QString& code) const;
    TKvGLJRecord* FindLineByName(int rationId, const QString& name) const;

    /// Also when a line only prescribes the resource and uses another.
    bool IsGLJUsed(int gljId) const;
    /// Each ration once.
    std::vector<int> GetRationIDsUsingGLJ(int gljId) const;

    /// To sum many rations, keep one ResourceSummer instead.
    TKvRationResourceSums SumRationResourcesByID(int rationId, Side side) const;
    /// Labour, materials and machines at their base prices.
    double SumRationBasePrice(int rationId) const;
    /// With the machine operators'.
    double TotalLabourDays() const;
    double TotalElectricity() const;
    Currency TotalBudgetAmount() const;
    /// The quantity of concrete, mortar and other mixes under a bill, to four decimals.
    Currency GetBillConcreteQuantity(int billId) const;

    void DeleteRationLines(int rationId, Recycle recycle = Recycle::No);
    void DeleteLineByRGLJ(int rationId, int rgljId);
    /// Whether any line held another quantity.
    bool SetRationItemQuantity(int rationId, double quantity);
    void SetAllRationItemQuantities(double quantity);
    /// Gives a line its library resource and quantity, at the project's prices. Also initialises a new line.
    void ResetLineToLibrary(TKvGLJRecord& line);
    void RecalcBasePriceLines();

    /// Every line bids at its budget price times the coefficient, or at the budget price for a resource that is not
    /// bid, with its budget quantity.
    void SetTenderLinePrices(double priceCoefficient);
    /// The bid quantities of the bill's lines, from their budget quantities.
    void ApplyTenderCoefficients(int billId, const TenderCoefficients& coefficients);

    /// For bulk rewrites of a large table. A change that leaves the line's key alone is never checked.
    void SuppressDuplicateCheck() { m_duplicateCheckSuppressed = true; }
    void ResumeDuplicateCheck() { m_duplicateCheckSuppressed = false; }

private:
    void CheckDuplicate(TKvGLJRecord& line) const;

    TKvProject& m_project;
    RecordTable<TKvGLJRecord> m_lines;
    RecordIndex<TKvGLJRecord> m_byResource;
    RecordIndex<TKvGLJRecord> m_byLibraryResource;
    RecordIndex<TKvGLJRecord> m_byBill;
    RecordIndex<TKvGLJRecord> m_byRation;
    bool m_duplicateCheckSuppressed = false;
};

} // namespace kovalt
