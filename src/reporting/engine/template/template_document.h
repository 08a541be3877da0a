#pragma once

#include "reporting/engine/template/report_template.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace kovalt {

class IniFile;

enum class TemplateForm { Ini = 0, Xml = 1 };

// Asked while a template is read, for each flow object, total and cross-tab item that has a field and 窄行输出.
using NarrowFontHook = std::function<void(TFontRec& font, ReportDataType dataType)>;

// A report template together with the text it was read from, which edits are written into so that it can be saved.
//
// To edit, change an item of Model() and hand it to its Write function. Geometry follows at the next load. Edits
// reach only XML templates, but for the page information and the margins, which INI templates take too.
class TemplateDocument
{
public:
    // An empty model without a document.
    TemplateDocument();
    ~TemplateDocument();

    // Both throw, saying what is wrong, for a damaged template, and then leave the model empty.
    void LoadFromStream(const QByteArray& xml, const NarrowFontHook& narrowFont = {});
    void LoadFromFile(const QString& fileName, TemplateForm form, const NarrowFontHook& narrowFont = {});
    // The XML document in the encoding it came in; empty without one.
    QByteArray SaveToStream() const;
    void SaveToFile(const QString& fileName) const;
    void FreeDocument();
    void ClearModel();

    ReportTemplate& Model() { return m_model; }
    const ReportTemplate& Model() const { return m_model; }

    void SetPaperName(const QString& name);
    // "横", "纵" or a size "W*H" in centimetres.
    void SetPaperOrientation(const QString& text);
    void SetMargin(MarginSide side, double value);
    void SetFlowRowHeight(const QString& text);
    void SetTitleBandHeight(int layers, double height);
    void SetTotalBandHeight(int layers, double height);
    void SetHeadBandHeight(BandEnd which, int layers, double height);
    void WriteDisplaySettings();

    void WriteTitleItem(TTitleRec& item);
    void WriteHeadItem(BandEnd which, THeadRec& item);
    void WriteColumnItem(BandEnd which, TColumnRec& item);
    void WriteTotalItem(TSumRec& item);
    void WriteFlowDisplayObject(TContentRec& item);
    void WriteBillDisplayObject(TContentRec& item);
    void WriteCrossField(TCrossContentRec& item);
    void WritePageNoItem(TPageRec& item);
    void WriteGraphicItem(TPicRec& item);
    void WriteParameterItem(TParamRec& item);
    // Rewrites text and column objects; totals stay as they are.
    void WriteActiveAreaItem(const AreaObject& object);

    void DeleteTitleItem(const TTitleRec& item);
    void DeleteHeadItem(BandEnd which, const THeadRec& item);
    void DeletePageNoItem(const TPageRec& item);
    void DeleteGraphicItem(const TPicRec& item);
    void DeleteTotalItemsOfType(TotalKind kind);

    // Gives the model's items the fonts of the report print settings.
    void ApplyFontSettings(const IniFile& settings);

private:
    struct Source;

    ReportTemplate m_model;
    std::unique_ptr<Source> m_source;
};

} // namespace kovalt
