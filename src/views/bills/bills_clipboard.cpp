/*
 * Takes over cutting, copying, pasting and drag filling in the bills grid by hooking the grid's
 * callbacks in the constructor. Copying whole rows puts their text on the clipboard with a marker
 * format and, where the rows hold bills, a bills block. On pasting, such a block goes through
 * PasteBlock and is inserted as bills at a position the user picks. Other content passes the
 * checks, comes back from the grid as a sheet through OnCustomPaste and is written field by field
 * in Paste. The drag handlers and the paste path share m_dragging, so that a fill is not handled
 * as a clipboard paste.
 */
#include "views/bills/bills_clipboard.h"

#include "controls/adapters/tree_adapter.h"
#include "controls/grid/clipboard/grid_clipboard.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/clipboard_formats.h"
#include "interchange/clipboard/pastable_document.h"
#include "model/bills/bills_data.h"
#include "model/bills/page/bill_entry.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "views/bills/dialogs/paste_position_form.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kovalt {
namespace {

/// Stands on the clipboard beside the text of whole rows.
const QString kWholeRowsFormat = u"application/x-kovalt-bill-rows"_s;

constexpr int kFullGauge = 100;
// The gauge stands here, at 80 of kFullGauge, once the block is built and just before the data
// goes to the clipboard.
constexpr int kGaugeToClipboard = 80;

} // namespace

BillsClipboard::BillsClipboard(TKvProject& project, TlmGridTreeDBA& adapter)
    : QObject(&adapter)
    , m_project(project)
    , m_adapter(adapter)
    , m_grid(*adapter.Grid())
{
    // allow is cleared before Cut runs, so the cells are cut once, inside the undo step that Cut
    // opens.
    m_grid.OnCut = [this](const CellRect& cells, bool& allow) {
        allow = false;
        Cut(cells);
    };
    // For part of a row, or with no current bill, allow keeps its value and the grid copies the
    // cells itself.
    m_grid.OnCopy = [this](const CellRect& cells, bool& allow) {
        if (IsWholeRows(cells) && m_project.BillsTree().CurrentItem()) {
            allow = false;
            CopyRows(cells);
        }
    };
    // The order of the tests matters: rations are turned away first, then a block is inserted as
    // bills unless the bills are fixed. With fixed bills a block falls through to the cell paste,
    // which AllowsChange admits while the cursor is in the unit price column.
    m_grid.OnPaste = [this](const CellRect& target, bool& allow) {
        allow = false;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (HasClipDocument(data, ClipFormat::Rations)) {
            ShowHintMessage(u"不能在造价书中粘贴定额。"_s);
            return;
        }
        if (!m_project.Property().IsFixedBillsFile() && HasClipDocument(data, ClipFormat::Bills)) {
            PasteBlock(target);
            return;
        }
        allow = AllowsChange() && AllowsClipboardContent();
    };
    m_grid.OnBeforePaste = [this](const CellRect& target, bool& allow) { allow = AllowsTarget(target); };
    // The target is aligned before Paste sees it, because Paste works out the fields from the
    // target's left edge.
    m_grid.OnCustomPaste = [this](const CellRect& target, const TWqSheet& sheet) { Paste(Aligned(target), sheet); };
    // The operation opened here is closed in OnAfterDragDrop, so the two handlers must stay a
    // pair.
    m_grid.OnBeforeDragDrop = [this](const CellRect&) {
        m_project.OpManager().BeginOperation(u"拖动填充"_s, {.exclusive = true});
        m_dragging = true;
    };
    m_grid.OnAfterDragDrop = [this](const CellRect&) {
        m_dragging = false;
        m_project.OpManager().EndOperation();
    };
}

bool BillsClipboard::AllowsChange() const
{
    return !m_project.Property().IsFixedBillsFile() ||
           m_adapter.FieldNameAtGridCol(m_grid.GetCurrentCol()) == u"UnitPrice";
}

void BillsClipboard::ClearSelection()
{
    // The step has to be open before the cells are cleared to collect their changes. Clearing
    // cells that were already empty leaves it without any, and it is cancelled.
    UndoStep step(m_project.OpManager(), u"清除内容"_s);
    m_grid.Selection().ClearSelection();
    step.CancelIfEmpty();
}

void BillsClipboard::CopyWholeRows()
{
    m_grid.Selection().SelectRows(m_grid.GetSelTop(), m_grid.GetSelBottom());
    CopyRows(m_grid.Selection().Range());
}

std::optional<BillsBlockRange> BillsClipboard::SelectBlockRows()
{
    m_grid.Selection().SelectRows(m_grid.GetSelTop(), m_grid.GetSelBottom());
    const CellRect rows = m_grid.Selection().Range();
    const TKvBillsItem* current = m_project.BillsTree().CurrentItem();
    const auto* first = m_adapter.NodeAtRow<TKvBillsItem>(rows.top);
    // bottom is one past the last row: with rows 4 to 6 selected it is 7, and the last bill is
    // read from row 6.
    const auto* last = m_adapter.NodeAtRow<TKvBillsItem>(rows.bottom - 1);
    if (!first || !last)
        return std::nullopt;
    return BillsBlockRange{.firstRow = first->FlatIndex(),
                           .lastRow = last->FlatIndex(),
                           .billItemType = current ? static_cast<int>(current->GetSectionKind()) : 0};
}

bool BillsClipboard::IsWholeRows(const CellRect& cells) const
{
    // Both edges count. With one fixed column in a grid of 20, left must be 1 and the width 19.
    return cells.left == m_grid.FixedColCount() && cells.Width() == m_grid.ColCount() - m_grid.FixedColCount();
}

void BillsClipboard::CopyRows(const CellRect& rows)
{
    const TKvWaitCursor wait;
    auto data = std::make_unique<QMimeData>();
    data->setText(CellsAsText(m_grid, rows));
    // Aligned looks for the presence of this format and does not read its content.
    data->setData(kWholeRowsFormat, "1");
    const TKvBillsItem* current = m_project.BillsTree().CurrentItem();
    const auto* first = m_adapter.NodeAtRow<TKvBillsItem>(rows.top);
    const auto* last = m_adapter.NodeAtRow<TKvBillsItem>(rows.bottom - 1);
    if (first && last) {
        // Rows of the grid skip collapsed bills; the block takes them all.
        const BillsBlockRange range{.firstRow = first->FlatIndex(),
                                    .lastRow = last->FlatIndex(),
                                    .billItemType = current ? static_cast<int>(current->GetSectionKind()) : 0};
        const ProgressScope progress(kFullGauge, u"正在处理，请稍候>>>"_s);
        PutClipDocument(*data, ClipFormat::Bills, BillsBlockBytes(m_project, range));
        SetProgress(kGaugeToClipboard, u"存储到剪贴板……"_s);
        // The clipboard takes ownership of the mime data, hence the release.
        QGuiApplication::clipboard()->setMimeData(data.release());
        return;
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void BillsClipboard::PasteBlock(const CellRect& target)
{
    // The bill in the target's top row is the anchor of the insertion; on a row without a bill
    // nothing is pasted.
    const auto* anchor = m_adapter.NodeAtRow<TKvBillsItem>(target.top);
    if (!anchor)
        return;
    std::optional<ClipDocument> document =
        ReadPastableDocument(QGuiApplication::clipboard()->mimeData(), ClipFormat::Bills, ClipKind::Bills);
    if (!document)
        return;
    // A document of the format that holds no bill, from another program or an empty copy.
    if (document->bills.empty()) {
        ShowHintMessage(u"剪贴板中没有可以粘贴的清单。"_s);
        return;
    }
    // The preview is taken while the document is whole; PasteBills below moves it away.
    const BlockPreview preview = PreviewBlock(*document);
    const std::optional<PasteChoice> choice = AskPastePosition(PasteSource::Clipboard, &m_grid, &preview);
    if (!choice || choice->position == PastePosition::TextOnly)
        return;
    const TKvBillsItem* current = m_project.BillsTree().CurrentItem();
    const TKvWaitCursor wait;
    PasteBills(m_project, std::move(*document),
               {.anchorId = anchor->ID(),
                .position = choice->position,
                .zeroQuantities = choice->zeroQuantities,
                .sectionKind = current ? static_cast<int>(current->GetSectionKind()) : 0});
}

void BillsClipboard::Cut(const CellRect& cells)
{
    if (!AllowsChange())
        return;
    UndoStep step(m_project.OpManager(), u"剪切"_s);
    GetGridClipboard().Cut(m_grid, cells);
    step.CancelIfEmpty();
}

void BillsClipboard::LoadFromFile()
{
    const auto file = ChooseFileToOpen({.filter = u"csv, txt|*.csv;*.txt"_s});
    if (!file)
        return;
    const TWqSheet sheet = ParseSheetFileText(ReadTextFile(file->Path()));
    if (!sheet.IsEmpty())
        m_grid.PasteSheet(sheet, CellRect::Of({m_grid.FixedColCount(), m_grid.FixedRowCount() + 1}));
}

bool BillsClipboard::AllowsClipboardContent() const
{
    if (!ClipboardHasMergedCells())
        return true;
    ShowWarningMessage(u"复制的表格带有合并单元格，无法粘贴，请调整表格格式。"_s);
    return false;
}

bool BillsClipboard::AllowsTarget(const CellRect& target) const
{
    // A target that reaches past this column skips the checks of the row. A narrower one needs a
    // bill in its top row, and one that is not predefined.
    if (target.right > m_adapter.VisibleIndexOfField(u"Units"))
        return AllowsChange();
    const auto* bill = m_adapter.NodeAtRow<TKvBillsItem>(target.top);
    if (!bill)
        ShowErrorMessage(u"不能在此插入记录 "_s);
    else if (bill->IsPreDefine())
        ShowErrorMessage(u"不能覆盖预定义项, 如果要粘贴清单项，可以先在清单部分插入一条空记录，然后再粘贴. "_s);
    else
        return AllowsChange();
    return false;
}

CellRect BillsClipboard::Aligned(const CellRect& target) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool wholeRows = !m_dragging && data && data->hasFormat(kWholeRowsFormat) &&
                           target.Width() == m_grid.ColCount() - m_grid.FixedColCount();
    if (!wholeRows || m_project.Property().IsFixedBillsFile())
        return target;
    // The shift brings the left edge to the first unfixed column and keeps the row: with one fixed
    // column and the cursor in column 4 it is 1 - 4 = -3, so the target starts in column 1.
    return target.Translated({m_grid.FixedColCount() - target.left, 0});
}

void BillsClipboard::Paste(const CellRect& target, const TWqSheet& sheet)
{
    // The default choice stands when the user is not asked: for a drag fill, for fixed rows, and
    // for a paste that starts right of the first column.
    std::optional choice = PasteChoice{};
    if (target.left == m_grid.FixedColCount() && !m_dragging && !HasFixedRows(m_project))
        choice = AskPastePosition(PasteSource::Clipboard, &m_grid);
    if (!choice)
        return;

    // Sheet rows count from the first row below the titles: with two title rows, grid row 5
    // becomes 3.
    BillSheet bills{.firstRow = target.top - m_grid.FixedRowCount()};
    for (int col = target.left; col < target.right; ++col) {
        const TlmGridColumn* column = m_adapter.ColumnAtGridCol(col);
        // A read-only or missing column gets an empty name instead of being left out, so that the
        // names stay in step with the cells of each row.
        bills.fields << (column && !column->ReadOnly() ? column->FieldName() : QString());
    }
    for (int row = 0; row < sheet.RowCount(); ++row) {
        QStringList& cells = bills.rows.emplace_back();
        for (int col = 0; col < sheet.ColCount(); ++col)
            cells << sheet.GetCell(col, row);
    }
    PasteBillSheet(m_project, bills, *choice);
}

} // namespace kovalt
