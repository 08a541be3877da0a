#pragma once

#include <QString>

namespace kovalt {

class TKvBidGrade;
class Workbook;

/// The workbook of a bid grading: the scores of the ticked bids, with their rank as a formula, and the validity of
/// each with the figures of the grading.
Workbook BuildBidGradeWorkbook(TKvBidGrade& grade);

/// Adds ".xls" unless the name has it.
QString BidGradeWorkbookName(const QString& fileName);
/// Writes the .xls file; an existing one only when the user agrees. False when nothing was written.
bool ExportBidGradeWorkbook(TKvBidGrade& grade, const QString& fileName);

} // namespace kovalt
