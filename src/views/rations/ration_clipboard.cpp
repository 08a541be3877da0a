/*
 * Copies selected grid rows to the clipboard in two forms, as plain text and as a ration document,
 * and pastes such a document into the project. The constructor hooks the grid's paste: when the
 * clipboard holds a ration document, the grid's own paste is stopped and Paste runs instead.
 */
#include "views/rations/ration_clipboard.h"

#include "controls/grid/clipboard/grid_clipboard.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/clipboard_formats.h"
#include "interchange/clipboard/pastable_document.h"
#include "model/rations/ration_record.h"
#include "platform/strings.h"
#include "views/rations/entry_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kovalt {

RationClipboard::RationClipboard(TKvProject& project, EntryGrid& grid, RationViewKind kind)
    : m_project(project)
    , m_grid(grid)
    , m_kind(kind)
{
    m_grid.OnPaste = [this](const CellRect&, bool& allow) {
        if (HasClipDocument(QGuiApplication::clipboard()->mimeData(), ClipFormat::Rations)) {
            allow = false;
            Paste();
        }
    };
}

void RationClipboard::CopyRows()
{
    // The selection may reach into blank rows below the records. With 1 header row and 5 records
    // the last record is in row 5, so a selection of rows 4 to 8 is cut to 4 and 5; bottom is
    // exclusive and becomes 6.
    const int lastRecordRow = m_grid.FixedRowCount() + m_grid.Adapter().RecordCount() - 1;
    const CellRect rows{m_grid.FixedColCount(), m_grid.GetSelTop(), m_grid.ColCount(),
                        std::min(m_grid.GetSelBottom(), lastRecordRow) + 1};
    std::vector<const TKvRationRecord*> records;
    for (int row = rows.top; row < rows.bottom; ++row) {
        if (const auto* record = m_grid.RecordAt<TKvRationRecord>(row))
            records.push_back(record);
    }
    if (records.empty())
        return;
    const TKvWaitCursor wait;
    auto data = std::make_unique<QMimeData>();
    data->setText(CellsAsText(m_grid, rows));
    PutClipDocument(*data, ClipFormat::Rations, RationListBytes(m_project, records));
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void RationClipboard::Paste()
{
    const std::optional<ClipDocument> document =
        ReadPastableDocument(QGuiApplication::clipboard()->mimeData(), ClipFormat::Rations, ClipKind::Rations);
    if (!document)
        return;
    if (document->rations.empty()) {
        ShowHintMessage(u"剪贴板中没有可以粘贴的定额。"_s);
        return;
    }
    const TKvWaitCursor wait;
    const int row = m_grid.GetCurrentRow() - m_grid.FixedRowCount();
    if (const int count = PasteRations(m_project, *document, row, m_kind); count > 0) {
        // The current row moves on by the number of pasted rows but stops at the last record,
        // which matters when the paste began on a blank row.
        const int last = m_grid.FixedRowCount() + m_grid.Adapter().RecordCount() - 1;
        m_grid.SetCurrentRow(std::min(m_grid.FixedRowCount() + row + count, last));
    }
}

} // namespace kovalt
