#include "reporting/output/pdf_output.h"

#include "foundation/messages/progress.h"
#include "platform/files.h"
#include "reporting/output/canvas_output.h"
#include "reporting/output/pdf_text_map.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kovalt {

namespace {

QPageLayout PageLayoutOf(const OutputPaper& paper)
{
    constexpr double kPointsPerPixel = 72.0 / kReportPixelsPerInch;
    const QSizeF points(std::round(paper.PixelWidth() * kPointsPerPixel),
                        std::round(paper.PixelHeight() * kPointsPerPixel));
    return {QPageSize(points, QPageSize::Point, {}, QPageSize::ExactMatch), QPageLayout::Portrait, QMarginsF()};
}

} // namespace

struct TReportPdfHelper::Document
{
    Document()
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setCreator(u"Kovalt"_s);
        writer.setResolution(kReportPixelsPerInch);
    }

    void StartPage(const OutputPaper& paper)
    {
        const bool started = writer.setPageLayout(PageLayoutOf(paper)) &&
                             (painter.isActive() ? writer.newPage() : painter.begin(&writer));
        if (!started)
            throw Error(u"无法生成 PDF 页面，请检查报表的纸张大小。"_s);
    }

    QBuffer buffer;
    QPdfWriter writer{&buffer};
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
    const auto document = std::exchange(m_document, std::make_unique<Document>());
    if (!document->painter.isActive())
        document->StartPage({});
    if (!document->painter.end())
        throw FileError(u"无法生成文件“%1”。"_s.arg(fileName));
    QByteArray& pdf = document->buffer.buffer();
    NamePrintedCharacters(pdf, document->printed);
    ReplaceFile(fileName, pdf);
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
