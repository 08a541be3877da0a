#pragma once

#include "reporting/engine/page/output_data.h"

#include <memory>

namespace kovalt {

/// A PDF document that collects pages of any number of reports, each on its own paper. Nothing reaches the disk before
/// Save.
class TReportPdfHelper
{
public:
    TReportPdfHelper();
    ~TReportPdfHelper();

    void AppendReportToPdf(const TPrintComOutputData& output) { AppendOutputPagesToPdf(output, 1, output.PageCount()); }
    /// The first report to be appended names the document, unless it has a title already.
    void AppendOutputPagesToPdf(const TPrintComOutputData& output, int firstPage, int lastPage);
    void SetTitle(const QString& title);

    /// Ends the document, which has one empty page if none was appended, and starts a new one. On failure it throws,
    /// and a file that was there stays as it was.
    void Save(const QString& fileName);

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

void SaveReportToPdf(const TPrintComOutputData& output, const QString& fileName);
void SaveReportPagesToPdf(const TPrintComOutputData& output, const QString& fileName, int firstPage, int lastPage);

} // namespace kovalt
