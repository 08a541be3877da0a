#pragma once

#include "data/dataset/column.h"
#include "interchange/tender/tender_rules.h"
#include "platform/currency.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>

namespace kovalt {

class TKvBillsItem;
class TKvProject;
class TKvRationRecord;
class XmlElement;

/// Writes the content of one `公路标段工程`: the bill list with its rations, the day work, the cost summary and the
/// resource summary of a bills project. Reads the section in memory and changes nothing in it.
class TenderSectionExport
{
public:
    struct Options
    {
        TenderKind kind = TenderKind::Bid;
        /// The tender side's totals and fees instead of the budget side's.
        Side side = Side::Budget;
        /// The identifier of a row without one of its own.
        std::function<QString(int id)> fallbackGuid;
    };

    TenderSectionExport(TKvProject& project, Options options);

    void WriteBills(XmlElement& table);
    void WriteDayWork(XmlElement& table);
    void WriteCostSummary(XmlElement& table);
    void WriteResourceSummary(XmlElement& table);

private:
    /// The fees that a bill row carries, in the order of its attributes.
    enum class RowFee { Labour, Material, Machine, Other1, Other2, Manage, Locale, Profit, Tax, Count };
    using Fees = std::array<Currency, static_cast<int>(RowFee::Count)>;

    bool PricesShown() const { return m_options.kind != TenderKind::Tender; }
    const Fees& SumFees(const TKvBillsItem& bill);
    Fees RationFees(int billId) const;
    void WriteBill(const TKvBillsItem& bill, XmlElement& parent);
    void WriteBillAttributes(const TKvBillsItem& bill, XmlElement& row) const;
    void WriteBillFees(const TKvBillsItem& bill, XmlElement& row) const;
    void WriteMainMaterials(const TKvBillsItem& bill, XmlElement& row) const;
    void WriteRations(const TKvBillsItem& bill, XmlElement& row) const;
    void WriteRation(const TKvRationRecord& ration, XmlElement& row) const;
    bool UsesEvaluatedResource(const TKvRationRecord& ration) const;
    QString RationUnitPrice(const TKvRationRecord& ration) const;
    QString RowGuid(const QString& own, int id) const;

    TKvProject& m_project;
    Options m_options;
    std::unordered_map<int, Fees> m_fees;
    std::optional<ChapterTable> m_chapters;
    int m_currentChapter = 0;
};

} // namespace kovalt
