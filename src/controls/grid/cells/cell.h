#pragma once

#include "controls/grid/core/cell_rect.h"
#include "controls/grid/core/grid_types.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QVariant>

#include <memory>
#include <optional>

class QDataStream;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWidget;

namespace kovalt {

class TWQGrid;
class TWqGridRow;
class TwqCell;

/// The face and colour of a cell's text.
struct CellFont
{
    QFont font;
    QColor color;

    friend bool operator==(const CellFont&, const CellFont&) = default;
};

enum class TextWrap { SingleLine, Words };

/// What becomes of the typed text when editing ends.
enum class EditResult { Discard, Save };
/// Where the focus goes when editing ends.
enum class EditFocus { Leave, ToGrid };

/// A kind of cell, as the class registry names it: `kCellClass<TWqCheckBoxCell>`.
using CellClass = std::shared_ptr<TwqCell> (*)();

template <class Cell>
std::shared_ptr<TwqCell> MakeCell()
{
    return std::make_shared<Cell>();
}

template <class Cell>
inline constexpr CellClass kCellClass = &MakeCell<Cell>;

/// One position of a grid, made when it is first asked for. It runs the events that supply and veto texts, draws
/// itself and takes the grid's input. An event handler may delete the very cell that called it, so whoever calls
/// into a cell holds a shared pointer to it meanwhile.
class TwqCell : public std::enable_shared_from_this<TwqCell>
{
public:
    TwqCell() = default;
    virtual ~TwqCell() = default;
    Q_DISABLE_COPY_MOVE(TwqCell)

    TWQGrid& Grid() const { return *m_grid; }
    CellClass Class() const { return m_class; }

    int GetCol() const { return m_col; }
    int GetRow() const { return *m_row; }
    QPoint Coord() const { return {GetCol(), GetRow()}; }
    bool IsCurrent() const;
    bool IsActive() const;
    bool IsFixedRow() const;

    /// The merged area that the cell owns, else the cell alone.
    CellRect GetBounds() const;
    int GetColSpan() const { return GetBounds().Width(); }
    int GetRowSpan() const { return GetBounds().Height(); }
    /// Merges an area of this size, starting here. Does nothing inside another cell's area.
    void SetMergeRect(const CellRect& cells);
    void SetColSpan(int count);
    void SetRowSpan(int count);

    QRect GetPixelRect() const;
    int GetPixelWidth() const { return GetPixelRect().width(); }
    int GetPixelHeight() const { return GetPixelRect().height(); }
    QRect GetLocalRect() const { return {QPoint(), GetPixelRect().size()}; }

    QString GetText(CellText kind) const;
    QString GetDisplayText() const { return GetText(CellText::Display); }
    QString GetValueText() const { return GetText(CellText::Value); }
    /// The text that the cell itself keeps, before hooks and events replace it.
    const QString& StoredText() const { return m_text; }
    /// Both return silently when refused. They differ in the old text that tells whether anything changed.
    void SetText(const QString& text) { Write(text, CellText::Display); }
    void SetValueText(const QString& text) { Write(text, CellText::Value); }
    void NotifyTextChanged();

    /// Anything a view wants to keep with the cell.
    const QVariant& Data() const { return m_data; }
    TwqCell& SetData(QVariant data);

    QColor GetColor() const;
    void SetColor(const QColor& color);
    TextAlign GetTextAlign() const;
    void SetTextAlign(TextAlign code);
    Qt::Alignment GetAlignment() const { return ToAlignment(GetTextAlign()); }
    /// The grid's font until the cell is given its own.
    CellFont Font() const;
    void SetFont(const CellFont& font);
    void SetFont(const QFont& font) { SetFont({font, Font().color}); }

    /// Copies font, spans, colour, text and alignment.
    void Assign(const TwqCell& source);
    /// The spans and text that are worth saving, by name; empty for a blank cell.
    virtual QVariantMap WriteData() const;
    virtual void ReadData(const QVariantMap& data);

    virtual void Clear();
    virtual void ClearEditable();
    virtual bool IsEmpty() const { return m_text.isEmpty(); }
    virtual bool IsBlank() const;
    virtual bool CanEdit() const;
    virtual bool CanModify() const;

    virtual bool BeginEdit();
    virtual void EndEdit(EditResult result, EditFocus focus);
    virtual void CancelEdit() { EndEdit(EditResult::Discard, EditFocus::ToGrid); }
    virtual QWidget* GetEditor();
    /// Lets a kind keep part of itself free of the editor.
    virtual void AdjustEditorRect(QRect&) const {}

    virtual void Invalidate();
    /// Draws the content inside the grid lines. The grid has filled the background, and restores the painter.
    virtual void Draw(QPainter& painter, const QRect& rect);
    /// Whether a text too wide for the cell is shown as a hint.
    virtual bool ShowsText() const { return true; }
    /// The pixels at its left that the text cannot use.
    virtual int TextIndent() const { return 0; }

    /// Whether the click that makes the cell current is also passed to it.
    virtual bool WantsFirstClick() const { return true; }
    /// Whether the cell wants to see a navigation key before the grid acts on it.
    virtual bool WantsKey(int /*key*/) const { return false; }
    virtual void Activated() {}
    virtual void Deactivated() { Invalidate(); }
    /// Anything in progress must stop: the mouse went elsewhere or the window lost it.
    virtual void CancelMode() {}
    /// Positions are those of the grid's viewport. A double click arrives as a press of its own event type.
    virtual void MouseDown(const QMouseEvent&) {}
    virtual void MouseMove(const QMouseEvent&) {}
    virtual void MouseUp(const QMouseEvent&) {}
    /// Setting `key` to 0 keeps it from the grid.
    virtual void KeyDown(int& /*key*/, Qt::KeyboardModifiers) {}
    virtual void KeyUp(int& /*key*/, Qt::KeyboardModifiers) {}
    /// A printable character or Backspace was typed.
    virtual void KeyPress(const QKeyEvent&) {}

    void ButtonClick();
    /// While it is on, every mouse move and release goes to this cell.
    void SetMouseCapture(bool capture);

protected:
    virtual void DoSetText(QString text, CellText comparedWith);
    /// Offers the text to the draw-text event or hook and otherwise draws it, with the painter's font and pen.
    void DrawText(QPainter& painter, const QRect& rect, const QString& text, TextWrap wrap) const;
    /// Gives the painter the cell's font and colour, as `OnCellGetFont` wants them.
    void ApplyFont(QPainter& painter) const;

private:
    friend class TCells;

    void Write(const QString& text, CellText comparedWith);
    bool AcceptsChange(QString& text, CellText comparedWith) const;

    TWQGrid* m_grid = nullptr;
    CellClass m_class = nullptr;
    std::shared_ptr<const int> m_row; // shared with the row, so that inserting rows renumbers no cells
    int m_col = 0;
    QString m_text;
    QVariant m_data;
    std::unique_ptr<CellFont> m_font;
};

} // namespace kovalt
