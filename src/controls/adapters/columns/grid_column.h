#pragma once

#include "controls/grid/cells/cell.h"
#include "foundation/settings/digit_config.h"

#include <QStringList>

#include <optional>

namespace kovalt {

class TlmCustomGridDBA;
class TlmGridColumn;
class TlmViewColumn;

enum class TlmGridEditType { lgeNormal, lgeCheckBox, lgeComboBox, lgeEllipsisBtn };

/// One line of a page's table of columns.
///
/// "|" divides a title among the header rows. Neighbours that share their upper pieces stand under one heading, an
/// empty upper piece continues the heading to its left, and the last piece reaches down to the data.
struct GridColumn
{
    const char* field = "";
    QStringView title;
    int width = 100;
    Qt::Alignment align;         // left unless it has digits
    std::optional<Digit> digits; // shows figures with that many decimals; without it the view's format decides
    TlmGridEditType edit = TlmGridEditType::lgeNormal;
    bool readOnly = false;
    bool visible = true;
    QStringView acrossCols; // for other spans than the titles imply: u"2", or u"4|1" with a number for each row
    int acrossRows = 0;
    CellClass cellClass = nullptr; // for a kind that `edit` does not offer
};

/// The heading of a column.
class TlmGridColumnTitle
{
public:
    explicit TlmGridColumnTitle(TlmGridColumn& column);

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    /// The piece for a header row; empty beyond the last.
    QString CaptionLine(int row) const { return m_caption.section(u'|', row, row); }
    /// 0 for a caption without "|".
    int CaptionLineCount() const;

    QString CaptionAcrossCols() const;
    /// Throws ConversionError for a list with a piece that is no integer.
    void SetCaptionAcrossCols(const QString& spans);
    bool HasAcrossCols(int row) const { return row < m_acrossCols.size(); }
    int AcrossCols(int row) const { return m_acrossCols.value(row, 1); }
    /// How many header rows the first piece spans; 0 lets the last piece take those that are left.
    int CaptionAcrossRows() const { return m_acrossRows; }
    void SetCaptionAcrossRows(int count);

    /// The grid's font unless it has one.
    const std::optional<CellFont>& Font() const { return m_font; }
    void SetFont(const std::optional<CellFont>& font);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    int LeftMargin() const { return m_leftMargin; }
    int RightMargin() const { return m_rightMargin; }
    void SetLeftMargin(int pixels);
    void SetRightMargin(int pixels);

    void Assign(const TlmGridColumnTitle& source);

private:
    TlmGridColumn& m_column;
    QString m_caption;
    QList<int> m_acrossCols;
    int m_acrossRows = 0;
    std::optional<CellFont> m_font;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_leftMargin = 0; // beyond the margin that every cell leaves
    int m_rightMargin = 0;
};

/// A column of an adapter, bound by name to a column of its view. Every change shows in the grid at once.
class TlmGridColumn
{
public:
    TlmGridColumn(TlmCustomGridDBA& adapter, const GridColumn& declared);
    Q_DISABLE_COPY_MOVE(TlmGridColumn)

    const QString& FieldName() const { return m_fieldName; }
    /// A caption that is empty or the old name follows.
    void SetFieldName(const QString& name);
    /// Null while the adapter is inactive, or when the view has no such column.
    TlmViewColumn* ViewColumn() const;
    /// Its position in the view, or -1.
    int ViewColumnIndex() const;

    TlmGridColumnTitle& Title() { return m_title; }
    const TlmGridColumnTitle& Title() const { return m_title; }
    int Width() const { return m_width; }
    void SetWidth(int width) { Change(m_width, width); }
    /// Whether the user has dragged the column's width in the grid: a figure that paints cut then leaves it be.
    bool WidthSetByHand() const { return m_widthSetByHand; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { Change(m_visible, visible); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { Change(m_readOnly, readOnly); }
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment) { Change(m_alignment, alignment); }
    std::optional<Digit> Digits() const { return m_digits; }
    void SetDigits(std::optional<Digit> digits) { Change(m_digits, digits); }
    TlmGridEditType EditType() const { return m_editType; }
    void SetEditType(TlmGridEditType type) { Change(m_editType, type); }
    /// Null leaves the kind of cell to the edit type.
    CellClass OwnCellClass() const { return m_cellClass; }
    void SetCellClass(CellClass cellClass) { Change(m_cellClass, cellClass); }
    /// The grid's font unless it has one.
    const std::optional<CellFont>& Font() const { return m_font; }
    void SetFont(const std::optional<CellFont>& font) { Change(m_font, font); }

    void Assign(const TlmGridColumn& source);

private:
    friend class TlmGridColumnList;
    friend class TlmGridColumnTitle;

    template <class Value>
    void Change(Value& member, const Value& value)
    {
        BeforeChange();
        if (std::exchange(member, value) != value)
            Changed();
    }
    void BeforeChange();
    void Changed();

    TlmCustomGridDBA& m_adapter;
    QString m_fieldName;
    TlmGridColumnTitle m_title{*this};
    int m_width;
    Qt::Alignment m_alignment;
    std::optional<Digit> m_digits;
    TlmGridEditType m_editType;
    CellClass m_cellClass;
    std::optional<CellFont> m_font;
    bool m_readOnly;
    bool m_visible;
    bool m_widthSetByHand = false;
    mutable int m_viewHint = -1; // where the view column was last found; a view may change its columns unannounced
};

} // namespace kovalt
