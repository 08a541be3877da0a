#pragma once

#include "data/dataset/column.h"
#include "interchange/tender/tender_rules.h"
#include "interchange/xml/xml_port.h"

#include <QString>

#include <functional>
#include <optional>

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
        ExportKind kind = ExportKind::Bid;
        /// The tender side's totals and fees instead of the budget side's.
        Side side = Side::Budget;
        /// The fees of the bills on that side.
        const BillFeeTable* fees = nullptr;
        /// The identifier of a row without one of its own.
        std::function<QString(int id)> fallbackGuid;
        /// Called on a chapter's row each time a bill under it has been written with all that it holds, so that the
        /// port can set the bill aside as text: the bills are most of the document.
        std::function<void(XmlElement& chapterRow)> billWritten;
    };

    TenderSectionExport(TKvProject& project, Options options);

    void WriteBills(XmlElement& table);
    void WriteDayWork(XmlElement& table);
    void WriteCostSummary(XmlElement& table);
    void WriteResourceSummary(XmlElement& table);

private:
    bool PricesShown() const { return m_options.kind != ExportKind::Tender; }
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
    std::optional<ChapterTable> m_chapters;
    int m_currentChapter = 0;
};

} // namespace kovalt
