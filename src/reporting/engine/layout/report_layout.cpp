/*
 * Turns a planned report into finished pages. The constructor prepares once what the pages share:
 * the field sums, the loaded pictures and a check of the bill pictures. LayoutPage then lays out
 * one planned page with a PageBuilder of its own, and LayoutOutline does the same for an empty
 * form, without body or graphics.
 */
#include "reporting/engine/layout/report_layout.h"

#include "foundation/messages/message_boxes.h"
#include "platform/number_format.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/page_sections.h"

#include <QFileInfo>
#include <QImageReader>

#include <set>

namespace kovalt {

namespace {

void LayOutSections(PageBuilder& page)
{
    LayOutBackground(page);
    LayOutTopBands(page);
    if (page.Plan().Rows.Kind == ReportKind::CrossTab)
        LayOutCrossBody(page);
    else
        LayOutFlowBody(page);
    LayOutTotals(page);
    LayOutBottomBands(page);
    LayOutGraphics(page);
    LayOutBillObjects(page);
    LayOutActiveAreas(page);
}

std::set<const TFieldRec*> SummedFields(const ReportTemplate& report)
{
    // A set, so a field behind several totals or charts is summed once.
    std::set<const TFieldRec*> fields;
    for (const TSumRec& total : report.Totals)
        fields.insert(total.Visible ? total.Field : nullptr);
    for (const TActiveAreaRec& area : report.ActiveAreas) {
        for (const AreaObject& object : area.Objects) {
            if (const auto* total = std::get_if<TSumRec>(&object); total && total->Visible)
                fields.insert(total->Field);
        }
    }
    for (const TFigRec& chart : report.Charts)
        fields.insert(chart.DataFields.begin(), chart.DataFields.end());
    // Hidden totals, and those without a field, have put in a null, which SumFields would
    // dereference.
    fields.erase(nullptr);
    return fields;
}

} // namespace

ReportLayout::ReportLayout(ReportTemplate report, std::shared_ptr<const PagePlan> plan, LayoutOptions options,
                           const TextMeasure& measure)
    : m_report(std::move(report))
    , m_plan(std::move(plan))
    , m_options(std::move(options))
    , m_measure(measure)
{
    SumFields();
    LoadPictures();
    CheckBillPictures();
}

TPageItem ReportLayout::LayoutPage(int number) const
{
    const ReportLayoutHooks& hooks = m_options.Hooks;
    if (hooks.OnProgress)
        hooks.OnProgress(m_report.Name, m_plan->PageCount(), number);

    // Pages are numbered from 1; at() throws for a number outside the plan.
    PageBuilder builder(*this, number, m_plan->Pages.at(number - 1));
    LayOutSections(builder);
    TPageItem page = builder.Finish();
    if (hooks.OnMergeCellsEvent)
        hooks.OnMergeCellsEvent(page, m_report.Name);
    return page;
}

TPageItem ReportLayout::LayoutOutline() const
{
    // This page has no lines but is the first and the last in one, so what belongs to either can
    // appear on it.
    PageBuilder builder(*this, 1, {.Role = {PageKind::Last, true}});
    LayOutBackground(builder);
    LayOutTopBands(builder);
    LayOutTotals(builder);
    LayOutBottomBands(builder);
    LayOutBillObjects(builder);
    LayOutActiveAreas(builder);

    constexpr BorderSide kDottedSilver{.Width = 1, .Color = 0xC0C0C0, .Style = 2};
    TPageItem page = builder.Finish();
    for (TOutputCellRecord& cell : page.Cells)
        cell.Border = {kDottedSilver, kDottedSilver, kDottedSilver, kDottedSilver};
    return page;
}

void ReportLayout::SumFields()
{
    // The totals of a cross-tab are its own; those of the bands show 0.
    const bool sums = m_plan->Rows.Kind != ReportKind::CrossTab;
    // A field gets its entry even when it has no rows or the report is a cross-tab; the sum is
    // then 0.
    for (const TFieldRec* field : SummedFields(m_report)) {
        Extended sum = 0;
        for (int row = 0; sums && row < field->Count(); ++row)
            sum += ReportNumber(field->At(row));
        m_grandTotals[field] = RequireFinite(sum);
    }
}

void ReportLayout::LoadPictures()
{
    for (const TPicRec& picture : m_report.Pictures) {
        if (picture.Kind != PictureKind::Image)
            continue;
        const QString path = QString(picture.Shape).replace(u'\\', u'/');
        // The key is the picture's address in m_report, so the list of pictures must not change
        // afterwards. The entry is made before the file is tested and stays a null image when
        // there is none; only a file that exists but cannot be loaded brings a warning.
        QImage& image = m_images[&picture];
        if (QFileInfo(path).isFile() && !image.load(path))
            WarningMessageBox(u"请检测文件是否正确!"_s, u"文件有误"_s);
    }
}

void ReportLayout::CheckBillPictures() const
{
    // A set, so each kind of problem brings one message, however many values have it.
    std::set<QString> problems;
    for (const TContentRec& item : m_report.BillContents) {
        if (!item.Field || item.Field->DataType != ReportDataType::Blob)
            continue;
        for (const Variant& value : item.Field->Values) {
            const QString path = value.ToString();
            if (path.isEmpty())
                continue;
            if (!IsPictureFile(path))
                problems.insert(u"Defer realizing OLE"_s);
            else if (!QImageReader(path).canRead())
                problems.insert(u"没有流"_s);
        }
    }
    for (const QString& problem : problems)
        WarningMessageBox(problem, u"Warning!"_s);
}

} // namespace kovalt
