#pragma once

#include "tools/data/source_error.h"

#include <vector>

namespace kovalt::datatool {

struct CsvCell : Token
{
    bool quoted = false;

    bool IsNull() const { return text.isEmpty() && !quoted; }
};

using CsvRow = std::vector<CsvCell>;

// Commas divide cells. A cell in double quotes may hold commas, line breaks and doubled quotes. Blank lines are
// skipped. Throws SourceError.
std::vector<CsvRow> ParseCsv(const QString& text, const QString& fileName);

} // namespace kovalt::datatool
