#pragma once

#include "model/bills/page/sheet_paste.h"
#include "platform/xml.h"

#include <QString>

#include <optional>

namespace kovalt {

class SheetGrid;
class TKvProject;

/// The block sheet as a document of the quantity-takeoff vocabulary: `Data` with `Info` and a `BillList` of nested
/// `Bills`, each with its `RationList`, `MultiList` and `DeviceList`. Built in memory; nothing when cell A1 of the
/// sheet does not read "层次".
std::optional<XmlDocument> ConvertExcelBlock(const SheetGrid& sheet, const QString& fileName, bool billsProject);

/// Reads the workbook and converts its first sheet. Nothing, after one message, when the file is no Excel block.
std::optional<XmlDocument> ReadExcelBlock(const QString& path, bool billsProject);

/// Puts the block's bills, with their rations and items, at the place beside or below the bill, and calculates, as
/// one undo step "导入Excel块". False, after one message, when the place takes no bill; the project is then as it was.
bool ImportExcelBlock(TKvProject& project, const XmlDocument& block, int anchorId, PastePosition position);

} // namespace kovalt
