/*
 * Gathers report pages into one PDF in a scratch file. Appending opens a PDF page on the report's
 * paper, records its characters and paints it. Save ends the painting, corrects the text names
 * from those records and only then copies the file to its destination.
 */
#include "reporting/output/pdf_output.h"

#include "foundation/messages/progress.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "reporting/output/canvas_output.h"
#include "reporting/output/pdf_text_map.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kovalt {

namespace {

QPageLayout PageLayoutOf(const OutputPaper& paper)
{
    constexpr double kPointsPerPixel = 72.0 / kReportPixelsPerInch;
    // Whole points. ExactMatch keeps Qt from swapping in a similar standard size, and a wide paper
    // just has the larger width, so the orientation stays Portrait.
    const QSizeF points(std::round(paper.PixelWidth() * kPointsPerPixel),
                        std::round(paper.PixelHeight() * kPointsPerPixel));
    return {QPageSize(points, QPageSize::Point, {}, QPageSize::ExactMatch), QPageLayout::Portrait, QMarginsF()};
}

} // namespace

/// The pages go to a scratch file as they are painted: a report of many thousand pages makes a PDF of hundreds of
/// megabytes.
struct TReportPdfHelper::Document
{
    Document()
        : file(WorkingFolder() + u"report-XXXXXX.pdf"_s)
    {
        if (!file.open())
            throw FileError(u"无法建立临时文件：%1"_s.arg(file.fileName()));
        writer.setCreator(u"Kovalt"_s);
        writer.setResolution(kReportPixelsPerInch);
    }

    void StartPage(const OutputPaper& paper)
    {
        // The layout applies to the page opened next, so it is set first. The painter's begin
        // opens page one itself; newPage there would add a blank page.
        const bool started = writer.setPageLayout(PageLayoutOf(paper)) &&
                             (painter.isActive() ? writer.newPage() : painter.begin(&writer));
        if (!started)
            throw Error(u"无法生成 PDF 页面，请检查报表的纸张大小。"_s);
    }

    // Destroyed in reverse order: the painter before its writer, the writer before its file.
    QTemporaryFile file;
    QPdfWriter writer{&file};
    QPainter painter;
    PrintedCharacters printed;
};

TReportPdfHelper::TReportPdfHelper()
    : m_document(std::make_unique<Document>())
{
}

TReportPdfHelper::~TReportPdfHelper() = default;

void TReportPdfHelper::AppendOutputPagesToPdf(const TPrintComOutputData& output, int firstPage, int lastPage)
{
    if (m_document->writer.title().isEmpty())
        SetTitle(output.ReportName());
    // The range is cut to the pages there are: 3 to 99 of a 10-page output gives 3 to 10.
    for (int page = std::max(1, firstPage); page <= std::min(lastPage, output.PageCount()); ++page) {
        m_document->StartPage(output.Paper());
        if (const auto shown = output.Page(page)) {
            m_document->printed.Add(*shown);
            DrawPage(m_document->painter, *shown);
        }
    }
}

void TReportPdfHelper::SetTitle(const QString& title)
{
    m_document->writer.setTitle(title);
}

void TReportPdfHelper::Save(const QString& fileName)
{
    // The helper gets its new, untitled document before anything below can throw, so it stays
    // usable after a failure.
    const auto document = std::exchange(m_document, std::make_unique<Document>());
    if (!document->painter.isActive())
        document->StartPage({});
    QTemporaryFile& pdf = document->file;
    if (!document->painter.end() || (!pdf.isOpen() && !pdf.open()))
        throw FileError(u"无法生成文件“%1”。"_s.arg(fileName));
    // Has to wait for the painter's end, which completes the PDF. The flush then brings the
    // corrections to disk, since the copy goes by file name.
    NamePrintedCharacters(pdf, document->printed);
    if (!pdf.flush())
        throw FileError(u"无法生成文件“%1”。"_s.arg(fileName));
    CopyFileSafely(pdf.fileName(), fileName);
}

void SaveReportToPdf(const TPrintComOutputData& output, const QString& fileName)
{
    SaveReportPagesToPdf(output, fileName, 1, output.PageCount());
}

void SaveReportPagesToPdf(const TPrintComOutputData& output, const QString& fileName, int firstPage, int lastPage)
{
    const TKvWaitCursor cursor;
    TReportPdfHelper pdf;
    pdf.AppendOutputPagesToPdf(output, firstPage, lastPage);
    pdf.Save(fileName);
}

} // namespace kovalt
