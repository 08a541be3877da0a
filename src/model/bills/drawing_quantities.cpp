/*
 * Keeps the quantity lines taken from drawings for each bill, and carries a line's quantity over
 * to the current bill or ration. Typed input goes through the view's handlers, which accept a
 * number or an expression. An expression is held twice, in the line's memo and in the project's
 * expressions, so whatever replaces a quantity has to clear both. Imported lines are added to the
 * table directly, with their IDs and serial numbers supplied.
 */
#include "model/bills/drawing_quantities.h"

#include "data/provider/table_provider.h"
#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/xml.h"

namespace kovalt {

namespace {

using Line = TKvDrawingQuantityRecord;
using Col = Line::Col;

ExprKey ExprKeyOf(const Line& line)
{
    return {ExprOwner::DrawingLine, ExprKind::Quantity, line.ID()};
}

double QuantityInUnitsOf(const Line& line, const QString& billUnits)
{
    constexpr double kKilogramsPerTonne = 1000;
    // A line of 1.5 T counts as 1500 for a bill in KG. Any pair of units other than these two is
    // taken over without conversion.
    if (SameText(billUnits, u"KG") && SameText(line.Units(), u"T"))
        return line.DQuantity1() * kKilogramsPerTonne;
    if (SameText(billUnits, u"T") && SameText(line.Units(), u"KG"))
        return line.DQuantity1() / kKilogramsPerTonne;
    return line.DQuantity1();
}

// A missing or unreadable quantity counts as zero.
double QuantityOf(const XmlElement& node)
{
    return static_cast<double>(StrToFloatDef(node.Attribute(u"DesignText"), 0));
}

void StepDrawingProgress(const QString& verb, const XmlElement& node, const TKvBillsItem& bill)
{
    StepProgress(1, u"正在%1图纸：%2(清单：%3 %4 %5)"_s.arg(verb, node.Attribute(u"Name"), bill.GetCode(),
                                                            bill.GetB_Code(), bill.GetName()));
}

QString QuotedForClipboard(QString text)
{
    // A tab or line break inside a cell would split it when pasted, so such a text is put in
    // quotes and its own quotes are doubled. Other texts stay as they are, even with quotes in
    // them.
    const bool needsQuotes = text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n');
    return needsQuotes ? u'"' + text.replace(u'"', u"\"\""_s) + u'"' : text;
}

} // namespace

TDrawingQuantityDM::TDrawingQuantityDM(TKvProject& project)
    : m_project(project)
    , m_lines(u"lmsDrawingQuantity"_s)
    , m_byBill(m_lines.AddIndex(u"idxSN", u"BillsID;SerinalNo"))
    , m_byId(m_lines.AddIndex(u"idxID", u"ID"))
    , m_view(m_lines, u"idxSN"_s)
{
    BindTable(m_lines, project.GetConnection(), u"DrawingQuantity"_s);
    project.OpManager().AddDataSet(m_lines);
    // The column is numeric, but must also let the characters of an expression through.
    m_lines.Fields().GetField(Col::DQuantity1)->AddValidChars(kExpressionCharacters);

    // Attached to the table and not to the view, so that lines deleted by code, as in
    // RemoveZeroLines, drop their expression too.
    m_lines.AfterDeleteRecord =
        ForRecord<Line>([this](Line& line) { m_project.ExprsData().DeleteExpr(ExprKeyOf(line)); });
    m_view.AfterAddRecord = ForRecord<Line>([this](Line& line) {
        line.SetID(GetNextID());
        line.SetBillsID(m_project.BillsData().GetCurrentBillID());
    });
    m_view.BeforeSortAddedRecord = ForRecord<Line>([this](Line& line) { PlaceNewLine(line); });
    m_view.AfterValueChanged = [this](TlmValue value) {
        // Reacts to the gather mark alone, so the ration ID and flag that FollowGatherMark writes
        // don't set it off again.
        if (value.GetFieldIndex() == Col::IsGatherQ)
            FollowGatherMark(RecordOf<Line>(value));
    };
    m_view.OnGetText = [this](QString& text, TlmDataRecord& line, TlmValue value, const TlmViewColumn&,
                              TextPurpose purpose) {
        // Only the editor gets the expression; for other purposes the text remains the number.
        if (purpose == TextPurpose::Edit && value.GetFieldIndex() == Col::DQuantity1)
            text = QuantityEditText(static_cast<Line&>(line));
    };
    m_view.OnSetText = [this](QString& text, TlmDataRecord& line, TlmValue value, const TlmViewColumn&) {
        return value.GetFieldIndex() != Col::DQuantity1 || TakeQuantityText(text, static_cast<Line&>(line));
    };
}

void TDrawingQuantityDM::SetActive(bool active)
{
    m_lines.SetActive(active);
    m_view.SetActive(active);
}

void TDrawingQuantityDM::Save()
{
    m_lines.Save();
}

int TDrawingQuantityDM::GetNextID() const
{
    // One past the highest ID in use. The ID of a deleted last line is given out again, so its
    // expression must be gone by then, or the new line would inherit it.
    const Line* last = m_byId.LastRecord();
    return last ? last->ID() + 1 : 1;
}

void TDrawingQuantityDM::FilterByBill(int billId)
{
    if (m_view.Active())
        m_view.SetRange(billId, billId);
}

bool TDrawingQuantityDM::LocateLine(int billId, int id)
{
    return m_view.Locate(u"BillsID;ID", {billId, id});
}

void TDrawingQuantityDM::PlaceNewLine(Line& line)
{
    const auto rows = m_view.Records();
    const int row = m_view.IndexOf(&line);
    const int serialNo = row > 0 ? rows[row - 1].SerinalNo() + 1 : 1;
    // From the end, so that no row passes another.
    for (int later = rows.size() - 1; later > row; --later)
        rows[later].SetSerinalNo(serialNo + later - row);
    line.SetSerinalNo(serialNo);
}

void TDrawingQuantityDM::FollowGatherMark(Line& line)
{
    // Ties the line to the ration that is current at the moment the mark is set.
    if (line.IsGatherQ())
        line.SetRationID(m_project.RationData().CurrentRationID());
    line.SetFlag(line.IsGatherQ() ? 1 : 0);
}

QString TDrawingQuantityDM::QuantityEditText(const Line& line) const
{
    const QString stored = m_project.ExprsData().GetExpr(ExprKeyOf(line));
    if (!stored.isEmpty())
        return stored;
    return line.ExprsMemo().isEmpty() ? line.GetValue(Col::DQuantity1).GetAsString() : line.ExprsMemo();
}

// Replaces the text by the rounded value and keeps the expression apart: 2*3.5 leaves 7 in the
// cell and the expression with the line. A plain number removes an earlier expression, and empty
// input counts as 0. If the input is refused, text and line stay unchanged.
bool TDrawingQuantityDM::TakeQuantityText(QString& text, Line& line)
{
    QString typed = Trim(text).isEmpty() ? u"0"_s : Trim(text);
    if (!NormalizeFormulaText(typed)) {
        ShowWarningMessage(u"输入的计算式不正确！"_s);
        return false;
    }
    const auto number = TryStrToFloat(typed);
    const double value = number ? static_cast<double>(*number) : CalcExpression(typed);
    text = FloatToStr(RoundToDigits(value, m_project.Digits().GetRationQuantityDigit()));
    if (number)
        m_project.ExprsData().DeleteExpr(ExprKeyOf(line));
    else
        m_project.ExprsData().SetExpr(ExprKeyOf(line), typed, value);
    line.SetExprsMemo(number ? QString() : typed);
    return true;
}

void TDrawingQuantityDM::AddLines(std::span<const TDrawingQuantityItem> items)
{
    int serialNo = 0;
    for (const TDrawingQuantityItem& item : items)
        AddLine(item, ++serialNo);
}

void TDrawingQuantityDM::AddLine(const TDrawingQuantityItem& item, int serialNo)
{
    m_lines.AddRecord([&](Line& line) {
        line.SetSerinalNo(serialNo);
        line.SetID(item.id);
        line.SetBillsID(item.billsId);
        line.SetName(item.name);
        line.SetUnits(item.units);
        // Zero quantities are not written, which leaves the field as it is in a new record.
        if (item.quantity1 != 0)
            line.SetDQuantity1(item.quantity1);
        if (item.quantity2 != 0)
            line.SetDQuantity2(item.quantity2);
        line.SetMemoContext(item.memo);
    });
}

void TDrawingQuantityDM::DeleteLinesOfBill(int billId)
{
    for (Line& line : LinesOfBill(billId)) {
        // The recycle bin comes first, while the line and its expressions still exist.
        m_project.RecycleBin().AddDrawingQuantity(line);
        m_project.ExprsData().DeleteRecordExprs(ExprOwner::DrawingLine, line.ID());
        line.Delete();
    }
}

void TDrawingQuantityDM::RemoveZeroLines()
{
    // Goes through the lines of all bills, not just those in the view, and bypasses the recycle
    // bin.
    for (Line& line : m_lines.Records()) {
        if (line.DQuantity1() == 0)
            line.Delete();
    }
}

bool TDrawingQuantityDM::CanFillBillQuantity() const
{
    const Line* line = m_view.CurrentRecord();
    return line && line->ID() > 0 && m_project.BillsData().GetCurrentBillID() > 0;
}

void TDrawingQuantityDM::AddToBillQuantity()
{
    FillBillQuantity(Fill::Add);
}

void TDrawingQuantityDM::SetBillQuantity()
{
    FillBillQuantity(Fill::Set);
}

void TDrawingQuantityDM::FillBillQuantity(Fill fill)
{
    // This check also covers the current bill and line, which are dereferenced below without
    // another test.
    if (!CanFillBillQuantity())
        return;
    const TKvBillsItem& item = *m_project.BillsData().GetCurrentBill();
    TKvBillsRecord& bill = item.Record();
    const bool isBudget = m_project.IsBudgetType();
    const DecimalColumn column = isBudget ? TKvBillsRecord::Col::DesignQuantity : TKvBillsRecord::Col::Quantity;
    // The line is converted to the bill's unit before it is added: 1.5 T on top of 200 KG makes
    // 1700.
    bill.Set(column,
             QuantityInUnitsOf(*m_view.CurrentRecord(), bill.Units()) + (fill == Fill::Add ? bill.Get(column) : 0));

    // The rations have to take on the new quantity before the bill is recalculated, since its
    // price may come from their sums. The bill's quantity expression is dropped because it no
    // longer yields the stored quantity.
    m_project.RationData().FollowBillQuantity(item);
    m_project.BillsData().RecalcBill(item.ID());
    m_project.ExprsData().DeleteExpr(
        {ExprOwner::Bill, isBudget ? ExprKind::DesignQuantity : ExprKind::Quantity, item.ID()});
}

void TDrawingQuantityDM::FillRationQuantity(Fill fill)
{
    TKvRationData& rations = m_project.RationData();
    TKvRationRecord* ration = rations.CurrentRation();
    const Line* line = m_view.CurrentRecord();
    if (!ration || !line)
        return;
    const double ratio = GetConfigInfo().GetAutoConvertAmount() ? UnitRatio(line->Units(), ration->Unit()) : 1;
    const double quantity = line->DQuantity1() * ratio + (fill == Fill::Add ? ration->Quantity() : 0);
    // Rounded once, after adding. The ration's resource lines then get the rounded quantity, so
    // the two agree.
    ration->SetQuantity(RoundToDigits(quantity, m_project.Digits().GetRationQuantityDigit()));
    m_project.GLJData().SetRationItemQuantity(ration->ID(), ration->Quantity());
    rations.ClearQuantityFormula(*ration);
    rations.UpdateQuantityXS(*ration);

    // Moving the selection changes the current ration, so the calculation below goes by the ID of
    // the one that was filled. On the last row the selection stays put.
    TlmDataView& view = rations.lmvRations();
    if (fill == Fill::SetAndSelectNext && view.GetCurrentIndex() + 1 < view.RecordCount())
        view.SetCurrentIndex(view.GetCurrentIndex() + 1);
    rations.CalculateRationByID(ration->ID());
}

void TDrawingQuantityDM::CopyNameToCurrentRation()
{
    TKvRationRecord* ration = m_project.RationData().CurrentRation();
    if (const Line* line = m_view.CurrentRecord(); line && ration)
        ration->SetName(line->Name());
}

void TDrawingQuantityDM::ImportDrawings(const TKvBillsItem& bill, const XmlElement& list)
{
    int serialNo = 0;
    for (const XmlElement& node : list.Children()) {
        StepDrawingProgress(u"导入"_s, node, bill);
        // GetNextID looks at the last line in the table, so each line must be added before the
        // next one asks for its ID.
        AddLine({.id = GetNextID(),
                 .billsId = bill.ID(),
                 .name = node.Attribute(u"Name"),
                 .units = node.Attribute(u"Units"),
                 .quantity1 = QuantityOf(node),
                 .memo = node.Attribute(u"MemoStr")},
                ++serialNo);
    }
}

// Matches lines and drawings by name and changes nothing but the quantity. The first drawing with
// the name wins; a line without a match stays as it is, and drawings without a line are not added.
void TDrawingQuantityDM::UpdateDrawings(const TKvBillsItem& bill, const XmlElement& list)
{
    for (Line& line : LinesOfBill(bill.ID())) {
        for (const XmlElement& node : list.Children()) {
            StepDrawingProgress(u"更新"_s, node, bill);
            if (!SameText(node.Attribute(u"Name"), line.Name()))
                continue;
            // An unchanged quantity keeps its expression. A changed one loses both copies, or
            // QuantityEditText would go on offering the old expression for editing.
            if (line.DQuantity1() != QuantityOf(node)) {
                line.SetDQuantity1(QuantityOf(node));
                line.Clear(Col::ExprsMemo);
                m_project.ExprsData().DeleteExpr(ExprKeyOf(line));
            }
            break;
        }
    }
}

QString TDrawingQuantityDM::CellsAsText(int firstRow, int lastRow, const QStringList& fieldNames) const
{
    QString text;
    // Rows outside the view are cut off at both ends, so a range that is too large does no harm.
    for (int row = std::max(firstRow, 0); row <= lastRow && row < m_view.RecordCount(); ++row) {
        const QString& expression = m_view.GetRecord(row)->ExprsMemo();
        QStringList cells;
        for (const QString& name : fieldNames) {
            const TlmViewColumn* column = m_view.FindColumn(name);
            // A quantity that was typed as an expression is copied as that expression and not as
            // its value.
            const bool showsExpression = SameText(name, u"DQuantity1") && !expression.isEmpty();
            cells << QuotedForClipboard(
                showsExpression ? expression : m_view.GetCellDisplayText(row, column ? column->Index() : -1));
        }
        text += cells.join(u'\t') + u"\r\n"_s;
    }
    return text;
}

} // namespace kovalt
