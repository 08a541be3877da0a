#pragma once

#include "reporting/engine/template/item_keys.h"
#include "reporting/engine/template/template_document.h"

namespace kovalt {

// The text of one item, and the element of the document that holds it.
struct ItemSource
{
    QString text;
    int element = TemplateItem::kNoElement;
};

using ItemSources = std::vector<ItemSource>;

// Adds items to a template from their texts, for both storage forms. A text that is no run of groups adds nothing. A
// number that is none throws, but for parameters, fields, formulas and objects of active areas, which are left out.
class ItemReader
{
public:
    ItemReader(ReportTemplate& report, NarrowFontHook narrowFont);

    // Independent ones belong to no stream.
    void ReadParams(const ItemSources& sources, ReportStream* stream = nullptr);
    void ReadFields(const ItemSources& sources, ReportStream* stream = nullptr);
    void ReadFormulas(const ItemSources& sources);

    // These need their bands placed.
    void ReadTitles(const ItemSources& sources);
    void ReadHeads(BandEnd which, const ItemSources& sources);
    void ReadColumns(BandEnd which, const ItemSources& sources);
    void ReadTotals(const ItemSources& sources);
    void ReadBillContents(const ItemSources& sources);
    void ReadFlowContents(const ItemSources& sources);
    void ReadGroups(const ItemSources& sources);
    void ReadPictures(const ItemSources& sources);
    void ReadPageNumbers(const ItemSources& sources);
    void ReadCharts(const ItemSources& sources);
    void ReadCrossItems(const ItemSources& sources);

    // The kind is the name of the object's element; kinds that hold nothing are passed over.
    void ReadAreaObject(TActiveAreaRec& area, QStringView kind, const ItemSource& source);
    void ReadVerticalItems(TVerticalColumn& column, double layerWidth, const ItemSources& sources);

private:
    ItemKeyTable TableFor(QStringView areaName) const;
    void OfferNarrowFont(BoundItem& item, const TShowInfoRec& show) const;
    void FitCrossColumns(const TColumnRec& column);

    ReportTemplate& m_report;
    NarrowFontHook m_narrowFont;
};

} // namespace kovalt
