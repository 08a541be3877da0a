#pragma once

#include <QByteArray>

#include <span>

class QIODevice;

namespace kovalt {

class TKvBillsItem;
class TKvProject;
class TKvRationRecord;
class XmlStreamWriter;

/// Which bills a block holds: the bill at `firstRow` and its following siblings up to `lastRow`, each with all below
/// it. Rows are positions in the bills tree.
struct BillsBlockRange
{
    int firstRow = 0;
    int lastRow = 0;
    /// The section kind of the current bill.
    int billItemType = 0;

    /// The bill with all below it, as a block of the given section kind.
    static BillsBlockRange OfBill(const TKvBillsItem& bill, int billItemType);
};

/// The `HeadInfo` of every kind of document: the program's version, the document's and its area.
void WriteHeadInfo(XmlStreamWriter& xml);

/// Writes the bills as a bills block, element by element, in GBK.
void WriteBillsBlock(TKvProject& project, const BillsBlockRange& range, QIODevice& device);
QByteArray BillsBlockBytes(TKvProject& project, const BillsBlockRange& range);

/// Writes the rows, in that order, as a ration list.
void WriteRationList(TKvProject& project, std::span<const TKvRationRecord* const> rows, QIODevice& device);
QByteArray RationListBytes(TKvProject& project, std::span<const TKvRationRecord* const> rows);

} // namespace kovalt
