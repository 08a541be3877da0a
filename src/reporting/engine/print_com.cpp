/*
 * Takes a report from a loaded template to finished outputs, with each step working on the model
 * inside the template document. Calculating leaves a list of rows per master, planning turns that
 * list into a page plan, and the output builders lay out pages from a copy of the model and the
 * shared plan. Loading, clearing, opening and calculating begin by putting an empty plan in place,
 * so pages of earlier data no longer count. Outputs already built share ownership of the plan they
 * were made with and are not touched by this.
 */
#include "reporting/engine/print_com.h"

#include "reporting/engine/formula/field_reading.h"
#include "reporting/engine/formula/formula.h"
#include "reporting/engine/layout/master_detail.h"
#include "reporting/engine/layout/report_layout.h"
#include "reporting/engine/layout/row_heights.h"

#include <algorithm>

namespace kovalt {

namespace {

OutputPaper PaperOf(const ReportTemplate& report)
{
    const ReportPageSetup& page = report.Page;
    const auto margin = [&](MarginSide side) {
        // Margins are held in page units: PixelsPerUnit turns them into pixels, and the division
        // turns those into centimetres.
        return page.Margin(side) * (page.PixelsPerUnit / kReportPixelsPerCentimetre);
    };
    // A page taller in pixels than its paper counts as a continuous roll, whose length is then
    // derived from the pixels. The paper's height is rounded first, so that a fraction of a pixel
    // does not make a roll of a sheet.
    const bool roll = page.Height > NearestPixel(page.HeightCm * kReportPixelsPerCentimetre);
    return {.Name = page.PaperName,
            .Code = page.PaperCode,
            .Width = page.WidthCm,
            .Height = roll ? page.Height / kReportPixelsPerCentimetre : page.HeightCm,
            .LeftMargin = margin(MarginSide::Left),
            .RightMargin = margin(MarginSide::Right),
            .TopMargin = margin(MarginSide::Top),
            .BottomMargin = margin(MarginSide::Bottom),
            .Landscape = page.WidthCm > page.HeightCm,
            .Continuous = roll};
}

// Lays out the whole range at once and in ascending order. Later requests are served from the
// stored pages, in whatever order they come, without a second layout. With fromPage 3, page 5 is
// at index 2; a number outside the range makes at() throw.
TPrintComOutputData::PageSource LaidOutInOrder(const ReportLayout& layout, int fromPage, int toPage)
{
    auto pages = std::make_shared<std::vector<TPageItem>>();
    for (int number = fromPage; number <= toPage; ++number)
        pages->push_back(layout.LayoutPage(number));
    return [pages, fromPage](int number) { return pages->at(number - fromPage); };
}

} // namespace

TPrintCom::TPrintCom(const TextMeasure& measure)
    : m_measure(measure)
{
    ForgetPlan();
}

void TPrintCom::LoadFromStream(const QByteArray& xml)
{
    // The plan goes before the load, so that a load that throws does not leave the previous
    // report's pages behind.
    ForgetPlan();
    m_document.LoadFromStream(xml, ReadingHook());
}

void TPrintCom::LoadFromFile(const QString& fileName, TemplateForm form)
{
    ForgetPlan();
    m_document.LoadFromFile(fileName, form, ReadingHook());
}

void TPrintCom::Reload()
{
    // The load replaces the model, so both settings are copied out first. It also drops the plan,
    // and the data must be opened and prepared again.
    const NumberSwitches numbers = Model().Numbers;
    const int paperCode = Model().Page.PaperCode;
    LoadFromStream(m_document.SaveToStream());
    Model().Numbers = numbers;
    Model().Page.PaperCode = paperCode;
}

void TPrintCom::ClearModel()
{
    ForgetPlan();
    m_document.ClearModel();
}

void TPrintCom::ApplyFontSettings(const IniFile& settings)
{
    m_document.ApplyFontSettings(settings);
    const bool rowsGrew = FitRowsToTheirText(Model());
    // The rows per master come from the old plan, because PlanPages has emptied m_rowsPerMaster. A
    // new plan object is made, so outputs built earlier keep the page division they were laid out
    // with.
    if (GetPageCount() > 0 && (rowsGrew || !Model().Flow.RowHeightFields.empty()))
        m_plan = std::make_shared<PagePlan>(Paginate(Model(), m_plan->RowsPerMaster, m_measure));
}

void TPrintCom::OpenData()
{
    ForgetPlan();
    // The marks must be set before the data is opened, since they settle which fields are filled.
    MarkHowFieldsAreRead(Model(), m_dataHooks.HostFieldIDs);
    OpenReportData(Model(), m_dataHooks);
}

void TPrintCom::PrepareData()
{
    CalculateData();
    PlanPages();
}

void TPrintCom::CalculateData()
{
    ForgetPlan();
    ReportTemplate& report = Model();
    CheckData(report);
    DropOrphanDetails(report);
    EvaluateFormulas(report, m_dataHooks);
    FitRowsToTheirText(report);
    m_rowsPerMaster = AlignMasterDetail(report);
}

bool TPrintCom::HasRows() const
{
    return HasPlanRows(Model(), m_rowsPerMaster);
}

void TPrintCom::PlanPages()
{
    // The list moves into the plan, so HasRows or a second call would afterwards work on an empty
    // one.
    m_plan = std::make_shared<PagePlan>(Paginate(Model(), std::exchange(m_rowsPerMaster, {}), m_measure));
}

void TPrintCom::SetPreviewGrid(int rows, int columns)
{
    constexpr int kMost = 4;
    m_previewRows = std::clamp(rows, 1, kMost);
    m_previewCols = std::clamp(columns, 1, kMost);
}

TPrintComOutputData TPrintCom::BuildOutputPages(int fromPage, int toPage, const Frame& frame) const
{
    return BuildPages(fromPage, toPage, OptionsWith(frame), Model().Clone());
}

TPrintComOutputData TPrintCom::TakeAllPages(const Frame& frame)
{
    // The clone is made without the values, which then move into it whole.
    std::vector<std::vector<Variant>> values;
    std::vector<std::optional<NumberColumn>> numbers;
    values.reserve(Model().Fields.size());
    numbers.reserve(Model().Fields.size());
    for (TFieldRec& field : Model().Fields) {
        values.push_back(std::exchange(field.Values, {}));
        numbers.push_back(std::exchange(field.Numbers, std::nullopt));
    }
    ReportTemplate report = Model().Clone();
    // Values are matched to fields by index, which relies on the clone having its fields in the
    // model's order.
    for (size_t index = 0; index < values.size(); ++index) {
        report.Fields[index].Values = std::move(values[index]);
        report.Fields[index].Numbers = std::move(numbers[index]);
    }
    return BuildPages(1, GetPageCount(), OptionsWith(frame), std::move(report));
}

TPrintComOutputData TPrintCom::BuildPrintedPages(int fromPage, int toPage) const
{
    LayoutOptions options = OptionsWith({});
    options.IsPrinting = true;
    return BuildPages(fromPage, toPage, std::move(options), Model().Clone());
}

TPrintComOutputData TPrintCom::BuildOutline() const
{
    const auto layout = std::make_shared<ReportLayout>(Model().Clone(), m_plan, OptionsWith({}), m_measure);
    return {Model().Name, PaperOf(Model()), 1, 1, [layout](int) { return layout->LayoutOutline(); }};
}

TPrintCom::Output TPrintCom::CreateOutputPages(int fromPage, int toPage, EarlierOutput earlier, const Frame& frame)
{
    // Building comes first, so that an exception leaves the kept outputs and the current one as
    // they were. With Keep, several outputs can share a name, and FindOutput then returns the
    // oldest.
    m_currentOutput = std::make_shared<TPrintComOutputData>(BuildOutputPages(fromPage, toPage, frame));
    if (const auto found = FindOutput(Model().Name); found != m_outputs.end() && earlier == EarlierOutput::Replace)
        m_outputs.erase(found);
    return m_outputs.emplace_back(m_currentOutput);
}

bool TPrintCom::HasOutputPages(const QString& name) const
{
    return FindOutput(name) != m_outputs.end();
}

void TPrintCom::SelectOutputPages(const QString& name)
{
    if (const auto found = FindOutput(name); found != m_outputs.end())
        m_currentOutput = *found;
}

void TPrintCom::ClearOutputPages()
{
    m_currentOutput.reset();
    m_outputs.clear();
}

void TPrintCom::ForgetPlan()
{
    m_plan = std::make_shared<PagePlan>();
    m_rowsPerMaster.clear();
}

NarrowFontHook TPrintCom::ReadingHook() const
{
    return [this](TFontRec& font, ReportDataType type) {
        // The host's hook is looked up when a font is read, so an unset hook simply leaves the
        // font alone.
        if (m_layoutHooks.OnContentDisplay)
            m_layoutHooks.OnContentDisplay(font, type, ReportDrawType::Reading, m_printing);
    };
}

LayoutOptions TPrintCom::OptionsWith(const Frame& frame) const
{
    return {m_layoutHooks, frame, m_backgroundText, m_printing};
}

TPrintComOutputData TPrintCom::BuildPages(int fromPage, int toPage, LayoutOptions options, ReportTemplate report) const
{
    // Pages 0 to 99 of a five-page report become 1 to 5. A report without pages gives 1 to 0, and
    // the output then has an empty page source.
    fromPage = std::max(fromPage, 1);
    toPage = std::min(toPage, GetPageCount());

    TPrintComOutputData::PageSource source;
    if (fromPage <= toPage) {
        const auto layout = std::make_shared<ReportLayout>(std::move(report), m_plan, std::move(options), m_measure);
        // A host that handles the flow data event gets its calls in page order because the pages
        // are laid out now. Otherwise a page is laid out on each request, by a function that keeps
        // the layout alive.
        if (m_layoutHooks.OnFlowDataPrintEvent)
            source = LaidOutInOrder(*layout, fromPage, toPage);
        else
            source = [layout](int number) { return layout->LayoutPage(number); };
    }
    return {Model().Name, PaperOf(Model()), fromPage, toPage, std::move(source)};
}

std::vector<TPrintCom::Output>::const_iterator TPrintCom::FindOutput(const QString& name) const
{
    return std::ranges::find(m_outputs, name, &TPrintComOutputData::ReportName);
}

} // namespace kovalt
