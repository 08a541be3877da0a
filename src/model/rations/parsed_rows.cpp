/*
 * Turns the rows an importer has read into rations and items of the project. AddRationsFromList
 * creates one writer for the whole list and passes it each row. For a row, the writer settles
 * library and code, adds the record, loads a ration from its library and then applies the
 * adjustment text. Ration codes that cannot be used or loaded are gathered in the project's
 * FailedCodes, and the import goes on with the next row.
 */
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/ration_expert.h"
#include "model/adjustments/texts/resolvers.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

// Rows that an importer has read.

namespace kovalt {
namespace {

using Reader = ParsedRowOptions::Reader;

class ParsedRowWriter
{
public:
    // LibOfKind uses m_rations and m_project, so m_libId must stay declared after them.
    ParsedRowWriter(TKvRationData& rations, const ParsedRowOptions& options)
        : m_rations(rations)
        , m_project(rations.Project())
        , m_options(options)
        , m_libId(LibOfKind(options.libKind))
    {
    }

    bool HasLibrary() const { return m_libId >= 0; }
    void Add(const ParsedRationRow& parsed);

private:
    int LibOfKind(DefaultLibKind kind) const;
    LibraryCode CodeOf(const ParsedRationRow& parsed) const;
    void FillItem(TKvRationRecord& row, const ParsedRationRow& parsed) const;
    void Adjust(TKvRationRecord& row, const ParsedRationRow& parsed, const TKvBillsItem& bill) const;
    void ReportFailure(const ParsedRationRow& parsed) const { m_project.ProjectGLJ().FailedCodes() << parsed.code; }

    TKvRationData& m_rations;
    TKvProject& m_project;
    // Held by reference, so the options must outlive the writer.
    const ParsedRowOptions& m_options;
    int m_libId;
};

// Without the national book, codes go where typed ones go.
int ParsedRowWriter::LibOfKind(DefaultLibKind kind) const
{
    const int national = m_rations.GetDefaultLibID(kind);
    const TKvProjectRationLib* active = m_project.RationLibs().ActiveLib();
    // Stays negative when there is no open active library either, which HasLibrary reports.
    return national < 0 && active && active->IsOpened() ? active->ID() : national;
}

LibraryCode ParsedRowWriter::CodeOf(const ParsedRationRow& parsed) const
{
    if (parsed.type != RowType::Ration)
        return {m_libId, parsed.code};
    // Drawing rows carry their own library kind, so the default is worked out for each row, and
    // their codes are not examined for prefixes.
    if (m_options.reader == Reader::DrawingQuantities)
        return {m_rations.LibHoldingCode(LibOfKind(parsed.libKind), parsed.code), parsed.code};
    LibraryCode resolved = m_rations.ResolveCodePrefix(m_libId, parsed.code);
    // A code that names its library by a prefix is looked up there alone.
    if (resolved.code == parsed.code)
        resolved.libId = m_rations.LibHoldingCode(resolved.libId, resolved.code);
    return resolved;
}

void ParsedRowWriter::Add(const ParsedRationRow& parsed)
{
    const bool isRation = parsed.type == RowType::Ration;
    const LibraryCode source = CodeOf(parsed);
    // ResolveCodePrefix empties what cannot be a ration code, so such a row is reported before any
    // record exists.
    if (isRation && source.code.isEmpty()) {
        ReportFailure(parsed);
        return;
    }
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(parsed.billId);
    // Rows hang on leaf bills only. A row whose bill is missing or has children is dropped without
    // an entry in FailedCodes.
    if (!bill || !bill->IsLeaf())
        return;

    TKvRationRecord* row = m_rations.lmsRations().AddRecord([&](TKvRationRecord& added) {
        added.SetID(parsed.id);
        added.SetBillsItemID(parsed.billId);
        added.SetSerialNo(parsed.serialNo);
        added.SetQuantity(parsed.quantity);
        added.SetCode(source.code);
        added.SetType(parsed.type);
        added.SetUnit(parsed.unit);
        added.SetLibID(source.libId);
        SetReportCodes(added, {}, source.code);
        if (!isRation)
            FillItem(added, parsed);
    });
    if (!row)
        return;
    // Items never reach the library. The record must exist first, because the code is applied to
    // it.
    const bool loaded =
        isRation && m_rations.RationExpert().ApplyRationCode(*row, source.code, source.libId, Quiet::Yes);
    // Set after loading, so that the importer's name and fee kind are the ones that stay.
    row->SetName(parsed.name);
    row->SetGetFeeKind(parsed.feeKind);
    // A ration that fails to load keeps its row but gets no adjustments.
    if (isRation && !loaded)
        ReportFailure(parsed);
    else if (parsed.hasAdjustments)
        Adjust(*row, parsed, *bill);
    if (m_options.progress)
        m_options.progress(source.code + u"  "_s + parsed.name);
}

void ParsedRowWriter::FillItem(TKvRationRecord& row, const ParsedRationRow& parsed) const
{
    row.SetCountPriceType(parsed.itemKind);
    row.SetIsMECalc(parsed.itemKind != ItemKind::Material);
    // Labour ignores the parsed price and takes the resource's. With a budget price of 110 and a
    // base price of 100, UnitDirectFee becomes 110 and UnitPrice 100; without a budget price both
    // are 100. If the resource is not found, no price is set here.
    if (parsed.itemKind != ItemKind::Labour) {
        row.SetUnitDirectFee(parsed.price);
        row.SetRationUnitDirectFee(parsed.price);
    } else if (const auto* resource = m_project.ProjectGLJ().FindCodeAnywhere(parsed.code, m_libId)) {
        const TlmValue budgetPrice = resource->ValueByName(u"BudgetPrice");
        row.SetUnitDirectFee(budgetPrice ? budgetPrice.GetAsCurrency() : resource->BasePrice());
        row.SetUnitPrice(resource->BasePrice());
    }
}

void ParsedRowWriter::Adjust(TKvRationRecord& row, const ParsedRationRow& parsed, const TKvBillsItem& bill) const
{
    const bool drawing = m_options.reader == Reader::DrawingQuantities;
    // The two readers write adjustments differently, so each text needs its own resolver.
    const std::vector<TResiveInfo> items =
        drawing ? TDrawingRationResolver().Resolve(parsed.adjustText) : TRationResolver().Resolve(parsed.adjustText);
    // FlatIndex counts from 0, while the row number passed on counts from 1.
    const CodeItemOptions options{.libId = row.LibID(),
                                  .exactCoefText = drawing,
                                  .billRow = bill.FlatIndex() + 1,
                                  .adjustText = parsed.adjustText};
    TKvRAdjustData::SetAdjustState(row, m_rations.AdjustData().ApplyCodeItems(items, row, options));
}

} // namespace

void TKvRationData::AddRationsFromList(std::span<const ParsedRationRow> rows, const ParsedRowOptions& options)
{
    ParsedRowWriter writer(*this, options);
    // Without a library nothing is added, items included.
    if (!writer.HasLibrary())
        return;
    // Held until the function is left, so it covers the whole list and is also released if a row
    // throws.
    const ControlsLock lock(m_rows);
    for (const ParsedRationRow& parsed : rows)
        writer.Add(parsed);
}

} // namespace kovalt
