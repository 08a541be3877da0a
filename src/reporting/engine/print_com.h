#pragma once

#include "reporting/engine/data/report_data.h"
#include "reporting/engine/layout/layout_hooks.h"
#include "reporting/engine/layout/page_plan.h"
#include "reporting/engine/page/output_data.h"
#include "reporting/engine/template/template_document.h"

namespace kovalt {

struct LayoutOptions;

/// The report engine. It holds one template at a time and turns it, with the host's data, into laid-out outputs, which
/// it keeps by name. Use it in this order: load, OpenData, PrepareData (or CalculateData and PlanPages),
/// CreateOutputPages. The functions of reporting/output/ show, print and save an output.
///
/// Every step throws when it fails.
class TPrintCom
{
public:
    using Output = std::shared_ptr<TPrintComOutputData>;
    /// The lines that the cells on the outside of the table take; without any they keep their own.
    using Frame = std::optional<ItemBorder>;

    explicit TPrintCom(const TextMeasure& measure = ReportTextMeasure());

    ReportDataHooks& DataHooks() { return m_dataHooks; }
    ReportLayoutHooks& LayoutHooks() { return m_layoutHooks; }

    void LoadFromStream(const QByteArray& xml);
    void LoadFromFile(const QString& fileName, TemplateForm form);
    /// Passes the template through its own text, so that edits take effect. The number switches and the paper code
    /// are kept.
    void Reload();
    void ClearModel();

    /// Edits go through the document and take effect at Reload.
    TemplateDocument& Document() { return m_document; }
    ReportTemplate& Model() { return m_document.Model(); }
    const ReportTemplate& Model() const { return m_document.Model(); }
    /// Takes effect at once, also in a report that is prepared.
    void ApplyFontSettings(const IniFile& settings);

    /// Fields that nothing in the template, nor the host by DataHooks().HostFieldIDs, reads are left empty.
    void OpenData();
    /// CalculateData, then PlanPages.
    void PrepareData();
    /// Checks the values read and runs the formulas, which may still ask the host for data; after it the report's
    /// values are final, and what the host lent for them may go before PlanPages, which needs only them.
    void CalculateData();
    /// Between CalculateData and PlanPages: whether the report has rows, and so pages.
    bool HasRows() const;
    /// Once after CalculateData.
    void PlanPages();
    ReportKind Kind() const { return m_plan->Rows.Kind; }
    const PagePlan& Plan() const { return *m_plan; }
    /// Of the prepared report; 0 means that it has no data.
    int GetPageCount() const { return m_plan->PageCount(); }

    /// Written faintly on every page of later outputs, but not into workbooks.
    void SetBackgroundText(const QString& text) { m_backgroundText = text; }
    /// What later outputs tell OnContentDisplay.
    void SetPrinting(bool printing) { m_printing = printing; }

    int PreviewRows() const { return m_previewRows; }
    int PreviewCols() const { return m_previewCols; }
    /// Each from 1 to 4.
    void SetPreviewGrid(int rows, int columns);

    /// The pages of the range that the prepared report has, as an output that is not kept.
    TPrintComOutputData BuildOutputPages(int fromPage, int toPage, const Frame& frame = {}) const;
    TPrintComOutputData BuildAllPages(const Frame& frame = {}) const
    {
        return BuildOutputPages(1, GetPageCount(), frame);
    }
    /// All the pages of the prepared report, which take the values it read with them: once laid out, a report needs
    /// them nowhere else, and a large one would otherwise hold them twice. The engine keeps its plan; OpenData reads
    /// its values again.
    TPrintComOutputData TakeAllPages(const Frame& frame = {});
    /// The same for the printer, whatever SetPrinting has said.
    TPrintComOutputData BuildPrintedPages(int fromPage, int toPage) const;
    /// One page with the template's items in dotted boxes: what there is to show of a report without data.
    TPrintComOutputData BuildOutline() const;

    enum class EarlierOutput { Replace, Keep };
    /// Builds an output, keeps it under the report's name and makes it the current one.
    Output CreateOutputPages(int fromPage, int toPage, EarlierOutput earlier = EarlierOutput::Replace,
                             const Frame& frame = {});
    bool HasOutputPages(const QString& name) const;
    /// An unknown name changes nothing.
    void SelectOutputPages(const QString& name);
    void ClearOutputPages();
    /// Null when there is none.
    const Output& CurrentOutput() const { return m_currentOutput; }
    const std::vector<Output>& Outputs() const { return m_outputs; }

private:
    void ForgetPlan();
    NarrowFontHook ReadingHook() const;
    LayoutOptions OptionsWith(const Frame& frame) const;
    TPrintComOutputData BuildPages(int fromPage, int toPage, LayoutOptions options, ReportTemplate report) const;
    std::vector<Output>::const_iterator FindOutput(const QString& name) const;

    const TextMeasure& m_measure;
    TemplateDocument m_document;
    ReportDataHooks m_dataHooks;
    ReportLayoutHooks m_layoutHooks;
    std::shared_ptr<const PagePlan> m_plan;
    std::vector<int> m_rowsPerMaster; // of the calculated report, until its pages are planned
    QString m_backgroundText;
    bool m_printing = false;
    int m_previewRows = 1;
    int m_previewCols = 1;
    std::vector<Output> m_outputs;
    Output m_currentOutput;
};

} // namespace kovalt
