#pragma once

#include "reporting/engine/template/item_text.h"
#include "reporting/engine/template/report_template.h"

namespace kovalt {

// Gives the keys of each kind of item, for reading and for writing. Reading looks IDs up in the report and places the
// item in the area. The keys refer to this object and to the item.
class ItemKeyTable
{
public:
    explicit ItemKeyTable(ReportTemplate& report, NamedArea area = {});

    ItemKeys KeysOf(DisplayOptions& options) const;
    ItemKeys KeysOf(TParamRec& item) const;
    ItemKeys KeysOf(TFieldRec& item) const;
    ItemKeys KeysOf(FormulaItem& item) const;
    ItemKeys KeysOf(TTitleRec& item) const;
    ItemKeys KeysOf(THeadRec& item) const;
    ItemKeys KeysOf(TColumnRec& item) const;
    ItemKeys KeysOf(TContentRec& item) const;
    ItemKeys KeysOf(TGroupRec& item) const;
    ItemKeys KeysOf(TSumRec& item) const;
    ItemKeys KeysOf(TPageRec& item) const;
    ItemKeys KeysOf(TPicRec& item) const;
    ItemKeys KeysOf(TFigRec& item) const;
    ItemKeys KeysOf(TCrossContentRec& item) const;
    ItemKeys KeysOf(TTextRec& item) const;
    ItemKeys TailKeysOf(THeadRec& item) const;
    ItemKeys VerticalKeysOf(THeadRec& item) const;
    ItemKeys AreaKeysOf(TSumRec& item) const;

private:
    ItemKey FieldKey(QStringView name, TFieldRec*& field) const;
    ItemKey ParamKey(BoundItem& item) const;
    ItemKey ColumnKey(TContentRec& item, std::function<void(const TColumnRec&)> whenFound) const;
    ItemKey LayersKey(PlacedItem& item) const;
    ItemKey AcrossKey(QStringView name, ReportRect& rect, ItemPosition& position) const;
    ItemKey AcrossKey(PlacedItem& item) const;
    ItemKey PlacementKey(AnchoredItem& item) const;
    std::vector<ItemKey> TotalKeys(TSumRec& item, std::initializer_list<ItemKey> last) const;

    ReportTemplate& m_report;
    NamedArea m_area;
};

} // namespace kovalt
