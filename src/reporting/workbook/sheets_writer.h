#pragma once

#include <QString>

namespace kovalt {

class Workbook;
class Worksheet;

/// Writes a workbook's file a sheet at a time, in the order of the sheets: each one as it is handed over, so that its
/// cells can go, and at the end what depends on all of them. What the sheets share (texts, formats) stays until then.
class SheetsWriter
{
public:
    virtual ~SheetsWriter() = default;

    /// Throws where the sheet exceeds the format's limits.
    virtual void AddSheet(const Worksheet& sheet) = 0;
    /// After the last sheet of the workbook: throws unless it has one. Through ReplaceFile, so that on any failure a
    /// file that was there stays as it was.
    virtual void Save(const Workbook& workbook, const QString& fileName) = 0;
};

} // namespace kovalt
