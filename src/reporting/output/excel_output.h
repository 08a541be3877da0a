#pragma once

#include "reporting/engine/print_com.h"
#include "reporting/output/sheet_builder.h"
#include "reporting/output/sheet_rules.h"

#include <span>

namespace kovalt {

class Workbook;

enum class SheetMode { PerPage, Single };

/// Adds the output's pages to a workbook: on a sheet each, named "第1页" and so on, or all on one, named "全部页".
/// Pages beyond what one sheet holds go on following sheets, named "第1至1024页" and so on.
void AddOutputSheets(Workbook& workbook, const TPrintComOutputData& data, SheetMode mode, SheetCapacity capacity,
                     SheetRules rules = SheetRules::Report);

/// Adds the output's pages to a book of several reports, on a sheet named by its SheetName, and more where it is too
/// long for one.
void AddBookSheets(Workbook& workbook, const TPrintComOutputData& data, SheetCapacity capacity);

// Each of these throws when it fails, and a file that was there stays as it was.

/// Always in the .xlsx format.
void SaveOutputToXlsx(const TPrintComOutputData& data, SheetMode mode, const QString& fileName);
/// One sheet for each output that has pages, named by its SheetName, and more where it is too long for one.
void SaveOutputsToXlsxBook(std::span<const TPrintCom::Output> outputs, const QString& fileName);

// These take pages of the engine's prepared report. They do nothing, and return false, unless it has them all.

/// Always in the .xls format.
bool ExportPagesToXls(const TPrintCom& engine, int fromPage, int toPage, SheetMode mode, const QString& fileName,
                      const TPrintCom::Frame& frame = {});
/// In the format that the file's extension names, .xls or .xlsx.
bool ExportPagesToXlsx(const TPrintCom& engine, int fromPage, int toPage, SheetMode mode, const QString& fileName,
                       const TPrintCom::Frame& frame = {});
/// Onto a new sheet, named after the report, of a workbook that the caller saves as .xlsx; onto more where the pages
/// are too many for one.
bool ExportPagesToXlsx(const TPrintCom& engine, int fromPage, int toPage, Workbook& workbook,
                       const TPrintCom::Frame& frame = {});

} // namespace kovalt
