#pragma once

#include "interchange/xml/national_port.h"
#include "platform/chunked_buffer.h"
#include "platform/sqlite.h"

#include <unordered_map>

namespace kovalt {

/// Writes the bills of the bound section, with their cost composition, fees and drawing quantities, as the children of
/// Items, apart from the rest of the document: a section's bills are most of the file.
class TQGXMLPort::BillsWriter
{
public:
    explicit BillsWriter(TQGXMLPort& port);
    ~BillsWriter();
    Q_DISABLE_COPY_MOVE(BillsWriter)

    /// In blocks, in order.
    std::vector<QByteArray> Write();

private:
    /// A bill's columns as text, read once for all bills.
    struct BillRow
    {
        QString code, bCode, name, units, quantity, designQuantity, designQuantity2, unitPrice, designPrice, totalPrice,
            interimType, memo, labourRatio, materialRatio, machineRatio, tenderUnitPrice, tenderTotalPrice, isQDYS;
        Currency total, rationTotal;
    };
    struct DrawingRow
    {
        QString name, unit, express, quantity, remark;
    };

    void ReadBills();
    void ReadDrawings();
    void SumBillFees();
    void WriteBill(const TKvBillsItem& bill);
    void WriteBillItem(const TKvBillsItem& bill, const BillRow& row);
    QString ItemTypeOf(const TKvBillsItem& bill) const;
    QString FormulaCodeOf(int id) const;
    void WriteCostComposition(const TKvBillsItem& bill, const BillRow& row);
    QString StandardFormula(const TKvBillsItem& bill) const;
    void WriteLoanDetails();
    void WriteRations();
    void WriteCost();
    void WriteNorm();
    void WriteRowFees();
    void WriteBillFees(int id);
    void WriteDesignDetails(int id);
    QString Column(int column) const;
    QString Expression(int owner, int id) const;
    void ReportMissingResources();

    TQGXMLPort& m_port;
    TKvProject& m_project;
    ChunkedBuffer m_buffer;
    XmlStreamWriter m_out;
    std::unordered_map<int, BillRow> m_bills;
    std::unordered_map<int, std::vector<DrawingRow>> m_drawings;
    BillFeeTable m_fees;
    SqlStatement m_rations;
    SqlStatement m_lines;
    SqlStatement m_portCode;
    QString m_profitRate;
    QString m_taxRate;
    int m_billCount = 0;
    int m_written = 0;
    QStringList m_missing;
};

} // namespace kovalt
