#pragma once

#include "reporting/workbook/shared_texts.h"

#include <QByteArray>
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
    /// The content of the file that Save writes.
    virtual QByteArray ToBytes(const Workbook& workbook) = 0;

    /// For a workbook filled whole: hands over every sheet, then writes the file or gives its content.
    void SaveWhole(const Workbook& workbook, const QString& fileName);
    QByteArray BytesOfWhole(const Workbook& workbook);

protected:
    /// The texts of every sheet, which the file lists once, after the last sheet is handed over.
    SharedTexts m_texts;

private:
    void AddSheets(const Workbook& workbook);
};

} // namespace kovalt
