/*
 * Provides two in-place editors for cell text: a single line that grows in width and a wrapping
 * one that grows in height. Both load the value text, send keys and input method events through
 * the shared filters while a cell is attached, and save through SaveText. After a change they ask
 * the hosting TWqEditor for more room, and do nothing if there is no host.
 */
#include "controls/grid/editors/text_editors.h"

#include "controls/grid/editors/editor_keys.h"
#include "controls/grid/grid.h"

#include <QKeyEvent>
#include <QtMath>

#include <limits>

namespace kovalt {
namespace {

// The line edit's own margins, and room for the caret.
constexpr int kLineEditPadding = 8;

void SaveText(TwqCell& cell, const QString& text)
{
    // The value is written first because the row height is fitted to the stored texts.
    cell.SetValueText(text);
    cell.Grid().AutoRowHeight(cell.GetRow());
}

} // namespace

TWqCellMaskEdit::TWqCellMaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    // QLineEdit stops at 32767 characters by default, which would cut a longer cell text on
    // loading and then on saving.
    setMaxLength(std::numeric_limits<int>::max());
    DropPastedLineEnds(*this);
    hide();
    connect(this, &QLineEdit::textChanged, this, [this] { Grow({}); });
}

void TWqCellMaskEdit::FinishEdit()
{
    if (TWqEditor* host = TWqEditor::Of(this))
        host->Finish(EditResult::Save);
}

void TWqCellMaskEdit::LoadCell(TwqCell& cell)
{
    setText(cell.GetValueText());
    // setText emits textChanged only for a different text, so loading the same text again needs
    // this call.
    Grow({});
}

void TWqCellMaskEdit::SaveCell(TwqCell& cell)
{
    SaveText(cell, text());
}

void TWqCellMaskEdit::keyPressEvent(QKeyEvent* event)
{
    const auto edit = [this](QKeyEvent* accepted) { QLineEdit::keyPressEvent(accepted); };
    // The temporary shared pointer keeps the cell alive until the filter returns, even if a
    // handler replaces the cell meanwhile.
    if (m_cell)
        FilterEditorKey(*m_cell->shared_from_this(), *event, CaretPlace::Of(*this), edit);
    else
        edit(event);
}

void TWqCellMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_cell)
        FilterEditorInput(*m_cell->shared_from_this(), *event);
    QLineEdit::inputMethodEvent(event);
    // Text still being composed is not part of text(), so it is measured separately. This runs
    // after the base handler, whose textChanged signal grows the editor without it.
    Grow(event->preeditString());
}

void TWqCellMaskEdit::Grow(const QString& composing)
{
    if (TWqEditor* host = TWqEditor::Of(this))
        host->GrowTo({fontMetrics().horizontalAdvance(text() + composing) + kLineEditPadding, 0});
}

WrappingCellEdit::WrappingCellEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    hide();
    connect(this, &QTextEdit::textChanged, this, &WrappingCellEdit::Grow);
}

void WrappingCellEdit::LoadCell(TwqCell& cell)
{
    m_loadedText = cell.GetValueText();
    setPlainText(m_loadedText);
    moveCursor(QTextCursor::End);
    // From here on, a modified document means a change made since loading, which SaveCell relies
    // on.
    document()->setModified(false);
    Grow();
}

void WrappingCellEdit::SaveCell(TwqCell& cell)
{
    // The document has its own line ends, which must not make an untouched text look changed.
    SaveText(cell, document()->isModified() ? toPlainText() : m_loadedText);
}

void WrappingCellEdit::keyPressEvent(QKeyEvent* event)
{
    const auto edit = [this](QKeyEvent* accepted) { QTextEdit::keyPressEvent(accepted); };
    const QTextCursor cursor = textCursor();
    // characterCount includes the final paragraph separator: "abc" counts 4, and the length is 3.
    const auto caret = CaretPlace::Of(cursor.selectionStart(), cursor.selectionEnd(), document()->characterCount() - 1);
    if (m_cell)
        FilterEditorKey(*m_cell->shared_from_this(), *event, caret, edit);
    else
        edit(event);
}

void WrappingCellEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_cell)
        FilterEditorInput(*m_cell->shared_from_this(), *event);
    QTextEdit::inputMethodEvent(event);
    Grow();
}

void WrappingCellEdit::Grow()
{
    TWqEditor* host = TWqEditor::Of(this);
    if (!host)
        return;
    // The height is valid only for the width the text was laid out at, so a stale width is
    // corrected before reading it. The height is rounded up, 33.2 to 34, so that the last line is
    // not clipped.
    if (document()->textWidth() != width())
        document()->setTextWidth(width());
    host->GrowTo({0, qCeil(document()->size().height())});
}

} // namespace kovalt
