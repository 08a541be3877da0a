/*
 * Renders cells, borders and a preview into an in-memory image and judges the result mostly by its
 * dark pixels. Painted supplies a white canvas, InkOf reduces it to the rectangle around the ink,
 * and two tests compare that rectangle with the cell's own. The preview test records instead which
 * pages get laid out.
 */
#include "reporting/layout/sample_report.h"
#include "reporting/output/canvas_output.h"

#include <QPainter>

namespace kovalt {

namespace {

using ReportPainting = SampleReport;

QImage Painted(const std::function<void(QPainter&)>& paint)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Red (255, 0, 0) has a gray of 87 and counts as ink, while strokes as pale as 200 or more do not.
// An image without ink gives a null rectangle.
QRect InkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

TEST_F(ReportPainting, TextStaysInItsCellAtAnyZoom)
{
    const TOutputCellRecord cells[] = {
        {u"路基挖方及装运（含清表）"_s, {20, 20, 100, 60}},
        {u"1,234,567,890.12"_s, {20, 20, 100, 44}, {.Name = u"Arial Narrow"_s, .Height = 12}, ReportAlign::Right},
        {u"编制范围：第一合同段"_s, {20, 20, 44, 190}, {.Angle = 90}, ReportAlign::Left},
    };
    for (const TOutputCellRecord& cell : cells) {
        for (const int zoom : {1, 2}) {
            const QRect ink =
                InkOf(Painted([&](QPainter& painter) { DrawPage(painter, {.Cells = {cell}}, {}, zoom); }));
            const QRect box(20 * zoom, 20 * zoom, cell.Rect.Width() * zoom, cell.Rect.Height() * zoom);
            EXPECT_TRUE(box.contains(ink)) << qPrintable(cell.Text) << zoom;
            EXPECT_GT(ink.width() * ink.height(), box.width() * box.height() / 4) << qPrintable(cell.Text);
        }
    }
}

TEST_F(ReportPainting, LinesAreWhereTheCellEnds)
{
    // The colour has red in its lowest byte.
    const TPageItem page{.Cells = {{.Rect = {10, 10, 50, 30}, .Border = {.Left = {0.2}, .Right = {0.5, 0x0000FF}}}}};
    const QImage image = Painted([&](QPainter& painter) { DrawPage(painter, page, {100, 0}); });
    // 50 plus the offset of 100 puts the right line at x 150; y 10 to 30 inclusive makes 21
    // pixels.
    EXPECT_EQ(InkOf(image), QRect(150, 10, 1, 21));
    EXPECT_EQ(image.pixelColor(150, 20), QColor(Qt::red));
}

TEST_F(ReportPainting, SecondScreenOfFourShowsWhatIsLeftFromPageFive)
{
    std::vector<int> pages;
    engine.LayoutHooks().OnProgress = [&](const QString&, int, int page) { pages.push_back(page); };
    Prepare({}, CountingRows(65));
    Painted([&](QPainter& painter) {
        DrawPreview(painter, {0, 0, 400, 400}, engine.BuildAllPages(), {2, 2, 2}, PreviewStyle::Framed);
    });
    // Four pages to a screen put 5 to 8 on the second, but the rows end on page 7.
    EXPECT_EQ(pages, (std::vector{5, 6, 7}));
}

} // namespace

} // namespace kovalt
