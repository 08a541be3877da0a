/*
 * Shows the current material record as a two-column table, label beside value, laid out by one
 * constant row table. The grid callbacks turn a row number into a record column through that
 * table: ValueText reads the column for display, and Store normalises typed text and writes it
 * back inside an undo step. No figures are kept here, so a change of the current material only has
 * to repaint the cells.
 */
#include "views/resources/materials/material_detail_grid.h"

#include "controls/grid/input/grid_hints.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "model/materials/editing/price_commands.h"
#include "model/project/project.h"
#include "platform/number_format.h"

namespace kovalt {
namespace {

using Col = TMaterialData::Material::Col;

// Not a record column. The row that carries it shows GetBudgetPrice and refuses both editing and
// storing.
constexpr int kResult = -1;

struct DetailRow
{
    QStringView label;
    int column;
};

constexpr DetailRow kRows[] = {
    {u"预算价", kResult},
    {u"供应地点", Col::ProvidePlace},
    {u"原价", Col::OrgPrice},
    {u"单位运费", Col::TransPrice},
    {u"单位毛重(吨)", Col::MZRate},
    {u"装卸次数", Col::ZXCount},
    {u"每增加一次装卸损耗率", Col::ZXRate},
    {u"场外运输损耗率", Col::SHRate},
    {u"场外运输损耗", Col::SHValue},
    {u"采购及保管费率", Col::BGRate},
    {u"采购及保管费", Col::BGValue},
    {u"包装品回收价值", Col::HSValue},
};

constexpr int kLabelCol = 0;
constexpr int kValueCol = 1;
constexpr int kLabelMargin = 14;
constexpr int kLeastValueWidth = 80;

// The step names a number as it was typed, a formula by the figure it worked out to.
QString TypedAsStored(const QString& typed, const QString& stored)
{
    // An entry such as 2*3 does not parse as a number, so the caption takes the stored text; a
    // typed 6.50 keeps its spelling.
    return TryStrToFloat(typed) ? typed : stored;
}

} // namespace

MaterialDetailGrid::MaterialDetailGrid(TMaterialData& data, QWidget* parent)
    : TWQGrid(parent)
    , m_data(data)
{
    setObjectName(u"materialDetail"_s);
    SetOptions(goAlwaysShowSelection | goCellNotMaintainData);
    SetFixedRowCount(0);
    SetColCount(2);
    // The callbacks index kRows by grid row without a range check, so the row count must equal the
    // table size and no fixed row may shift it.
    SetRowCount(std::size(kRows));
    SetColAlign(kLabelCol, TextAlign::MiddleLeft);
    SetColAlign(kValueCol, TextAlign::MiddleRight);

    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        text = cell.x() == kLabelCol ? kRows[cell.y()].label.toString() : ValueText(cell.y());
    };
    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        allow = kRows[cell.y()].column != kResult && m_data.lmvMtPrice().CurrentRecord();
    };
    OnCanEditAcceptKey = [this](QChar& key, bool& accept) {
        const int column = kRows[GetCurrentRow()].column;
        accept = column != kResult;
        if (const auto kind = MaterialFigureKind(column); accept && kind)
            TellUnlessFigureKey(*this, key, *kind);
    };
    OnSetCellText = [this](QPoint cell, QString& text) { Store(cell.y(), text); };
    connect(&data, &TMaterialData::CurrentMaterialChanged, this, &TWQGrid::InvalidateAll);
}

void MaterialDetailGrid::resizeEvent(QResizeEvent* event)
{
    TWQGrid::resizeEvent(event);
    int labels = 0;
    for (const DetailRow& row : kRows)
        labels = std::max(labels, fontMetrics().horizontalAdvance(row.label.toString()) + kLabelMargin);
    SetColWidth(kLabelCol, labels);
    // The value column takes what the labels leave, but at least 80: with a viewport of 250 and
    // labels of 150 it gets 98, and with a viewport of 200 it gets 80 and the table is wider than
    // the view.
    SetColWidth(kValueCol, std::max(kLeastValueWidth, viewport()->width() - labels - 2));
}

QString MaterialDetailGrid::ValueText(int row) const
{
    const auto* material = m_data.lmvMtPrice().CurrentRecord();
    if (!material)
        return {};
    const int column = kRows[row].column;
    if (column == kResult)
        return FormatFloat(u"0.000", m_data.GetBudgetPrice(material->ID()));
    // The weight is written with six decimals here instead of by the field's own text.
    return column == Col::MZRate ? FormatFloat(u"0.000000", material->MZRate())
                                 : material->GetValue(column).GetAsString();
}

bool MaterialDetailGrid::RefusesWorkedOut(int column) const
{
    const auto* material = m_data.lmvMtPrice().CurrentRecord();
    const QString note = material ? WorkedOutFigureNote(m_data, *material, column) : QString{};
    if (!note.isEmpty())
        ShowHintMessage(note);
    return !note.isEmpty();
}

void MaterialDetailGrid::Store(int row, const QString& text)
{
    const auto* material = m_data.lmvMtPrice().CurrentRecord();
    const auto [label, column] = kRows[row];
    // RefusesWorkedOut comes last because it shows a message; the silent refusals must be settled
    // first.
    if (!material || column == kResult || RefusesWorkedOut(column))
        return;
    const std::optional<QString> entry = NormalizeMaterialEntry(column, text);
    if (!entry)
        return;
    // Opened only after the last early return, so a refused entry leaves no step in the history.
    const UndoStep step(m_data.Project().OpManager(),
                        u"修改计算材料明细\"%1\"为%2"_s.arg(label, TypedAsStored(text, *entry)));
    m_data.SetMaterialText(material->GetValue(column), *entry);
}

} // namespace kovalt
