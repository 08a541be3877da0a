#pragma once

#include "reporting/engine/page/page_item.h"

#include <deque>
#include <functional>
#include <memory>

namespace kovalt {

/// The paper of a laid-out report. Lengths are in centimetres.
struct OutputPaper
{
    QString Name;
    int Code = 9; // the spreadsheet's paper number, for a name that has none
    double Width = 21;
    double Height = 29.7;
    double LeftMargin = 0;
    double RightMargin = 0;
    double TopMargin = 0;
    double BottomMargin = 0;
    bool Landscape = false;
    bool Continuous = false; // the page is a roll of many sheets

    int PixelWidth() const { return NearestPixel(Width * kReportPixelsPerCentimetre); }
    int PixelHeight() const { return NearestPixel(Height * kReportPixelsPerCentimetre); }
};

/// The user's lines around the table of every page.
struct FrameLines
{
    bool Horizontal = false;
    bool Vertical = false;
    int Width = 0;
};

/// The pages of one report. A page is laid out when it is asked for, from a template and data that belong to this
/// object alone, so it stays valid whatever its engine does next. Copies share them.
class TPrintComOutputData
{
public:
    /// Lays out the page with that number in the whole report.
    using PageSource = std::function<TPageItem(int number)>;

    TPrintComOutputData(QString reportName, OutputPaper paper, int firstPage, int lastPage, PageSource source);

    const QString& ReportName() const { return m_reportName; }
    /// The title of its sheet in a book of several reports; at first the report's name.
    const QString& SheetName() const { return m_sheetName; }
    void SetSheetName(const QString& name) { m_sheetName = name; }
    const OutputPaper& Paper() const { return m_paper; }

    int PageCount() const { return m_pageCount; }
    /// The number, in the whole report, of the first page of this output.
    int FirstPageNumber() const { return m_firstPage; }
    /// Counts from 1 within this output; null for a page that it does not have.
    std::shared_ptr<const TPageItem> Page(int position) const;
    /// The same report with only those of the pages that lie in the range.
    TPrintComOutputData Range(int fromPage, int toPage) const;

    /// Gives the cells at the edge of each page's table the frame's width there.
    void SetFrameLines(const FrameLines& lines);

private:
    QString m_reportName;
    QString m_sheetName;
    OutputPaper m_paper;
    int m_firstPage;
    int m_pageCount;
    PageSource m_source;
    FrameLines m_frameLines;
    mutable std::deque<std::shared_ptr<const TPageItem>> m_recentPages;
};

} // namespace kovalt
