/*
 * Prints report pages through QPrinter. The public functions choose the pages, title and scaling
 * of a PrintJob and pass it on to the default printer; RunPrintJob sets up the paper and paints
 * the pages one by one. The page numbers in a job are positions in the output it comes with,
 * counted from 1.
 */
#include "reporting/output/printer_output.h"

#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "reporting/engine/print_com.h"
#include "reporting/output/canvas_output.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace kovalt {

namespace {

std::vector<int> PagesOf(const TPrintComOutputData& data, int fromPage, int toPage)
{
    std::vector<int> pages;
    for (int page = std::max(1, fromPage); page <= std::min(toPage, data.PageCount()); ++page)
        pages.push_back(page);
    return pages;
}

void SetUp(QPrinter& printer, const OutputPaper& paper, const PrintJob& job)
{
    if (paper.Continuous)
        throw Error(u"“%1”是连续显示的报表，没有分页，无法打印。"_s.arg(job.Title));
    const bool landscape = paper.Landscape;
    // Centimetres to millimetres. The size is given upright and the orientation turns it: a
    // landscape paper of 29.7 by 21 becomes 210 by 297 mm, Landscape.
    const QSizeF millimetres = QSizeF(paper.Width, paper.Height) * 10;
    printer.setDocName(job.Title);
    printer.setPageSize(QPageSize(landscape ? millimetres.transposed() : millimetres, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true); // pages are measured from the edge of the paper
    // Landscape sheets turn over on the short side, so that the back is not upside down.
    if (job.Sides == Duplex::Off)
        printer.setDuplex(QPrinter::DuplexNone);
    else
        printer.setDuplex(landscape ? QPrinter::DuplexShortSide : QPrinter::DuplexLongSide);
}

double GetPrinterScale(const QPrinter& printer)
{
    // Printer dots for one report pixel.
    return static_cast<double>(printer.resolution()) / kReportPixelsPerInch;
}

bool PrintOnDefaultPrinter(const TPrintComOutputData& data, const PrintJob& job)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) {
        ShowHintMessage(u"请先安装打印机!"_s);
        return false;
    }
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    QPrinter printer(preferred.isNull() ? printers.front() : preferred, QPrinter::HighResolution);
    RunPrintJob(printer, data, job);
    return true;
}

} // namespace

QStringList PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Position 0 needs no move, and -1 means that the default printer is not in the list.
    if (const auto at = names.indexOf(QPrinterInfo::defaultPrinterName()); at > 0)
        names.move(at, 0);
    return names;
}

bool PrintOutputPages(const TPrintComOutputData& data, int fromPage, int toPage, Duplex duplex)
{
    return PrintOnDefaultPrinter(data, {data.ReportName(), PagesOf(data, fromPage, toPage), 1, duplex});
}

bool PrintPageRange(const TPrintCom& engine, int fromPage, int toPage)
{
    const TPrintComOutputData data = engine.BuildPrintedPages(fromPage, toPage);
    return PrintOnDefaultPrinter(
        data, {data.ReportName(), PagesOf(data, 1, data.PageCount()), engine.Model().Display.Scaling});
}

bool PrintAllCopies(const TPrintCom& engine, int copies)
{
    // Stops at the first copy that finds no printer; with no copies to make it returns true.
    for (int copy = 0; copy < copies; ++copy) {
        if (!PrintPageRange(engine, 1, engine.GetPageCount()))
            return false;
    }
    return true;
}

bool PrintPageCopies(const TPrintCom& engine, int page, int copies)
{
    const ReportTemplate& report = engine.Model();
    const QString title =
        (report.Titles.empty() ? QString() : report.Titles.front().Name + u" : "_s) + u"第%1页"_s.arg(page);
    const TPrintComOutputData data = engine.BuildPrintedPages(page, page);
    // The output is built for this page alone, so the job repeats position 1, not the page's
    // number: three copies give 1, 1, 1. A negative count is raised to 0, as it would otherwise
    // turn into a huge vector size.
    return PrintOnDefaultPrinter(
        data, {title, std::vector<int>(data.PageCount() * std::max(0, copies), 1), report.Display.Scaling});
}

void RunPrintJob(QPrinter& printer, const TPrintComOutputData& data, const PrintJob& job)
{
    if (job.Pages.empty())
        return;
    // Drawing reports no result of its own, so the printer's state is checked along with each
    // step's.
    const auto require = [&](bool done) {
        if (!done || printer.printerState() == QPrinter::Error)
            throw Error(u"无法打印“%1”，请检查打印机。"_s.arg(job.Title));
    };

    SetUp(printer, data.Paper(), job);
    QPainter painter;
    require(painter.begin(&printer));
    // Declared after the painter, so an exception aborts the job before the painter is destroyed.
    QScopeGuard cancel([&] { printer.abort(); });
    bool first = true;
    for (const int page : job.Pages) {
        // The painter's begin has already opened the first page, so newPage is called from the
        // second on.
        require(std::exchange(first, false) || printer.newPage());
        DrawOutputPage(painter, data, page, {}, GetPrinterScale(printer) * job.Scaling);
    }
    cancel.dismiss();
    require(painter.end());
}

} // namespace kovalt
