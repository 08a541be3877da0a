#pragma once

#include "platform/xml.h"

#include <QString>

#include <optional>

namespace kovalt {

class SheetGrid;
class UnreadNumbers;

/// The block sheet as a document of the quantity-takeoff vocabulary: `Data` with `Info` and a `BillList` of nested
/// `Bills`, each with its `RationList`, `MultiList` and `DeviceList`. Built in memory; nothing when cell A1 of the
/// sheet does not read "层次", or when a level is deeper than the sheet has rows. Quantities are read as the bills
/// list reads them; those that hold no number are left empty and kept in `numbers`.
std::optional<XmlDocument> ConvertExcelBlock(const SheetGrid& sheet, const QString& fileName, bool billsProject,
                                             UnreadNumbers& numbers);

/// Reads the workbook and converts its first sheet. Nothing, after one message, when the file is no Excel block.
std::optional<XmlDocument> ReadExcelBlock(const QString& path, bool billsProject);

} // namespace kovalt
