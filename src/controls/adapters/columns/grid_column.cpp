#include "controls/adapters/columns/grid_column.h"

#include "controls/adapters/grid_adapter.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

TlmGridColumnTitle::TlmGridColumnTitle(TlmGridColumn& column)
    : m_column(column)
{
}

void TlmGridColumnTitle::SetCaption(const QString& caption)
{
    m_column.Change(m_caption, caption);
}

int TlmGridColumnTitle::CaptionLineCount() const
{
    const int bars = static_cast<int>(m_caption.count(u'|'));
    return bars > 0 ? bars + 1 : 0;
}

QString TlmGridColumnTitle::CaptionAcrossCols() const
{
    QStringList spans;
    for (const int span : m_acrossCols)
        spans.append(QString::number(span));
    return spans.isEmpty() ? u"1"_s : spans.join(u'|');
}

void TlmGridColumnTitle::SetCaptionAcrossCols(const QString& spans)
{
    QList<int> parsed;
    if (spans.contains(u'|')) {
        for (const QString& span : spans.split(u'|'))
            parsed.append(StrToInt(span));
    } else if (!spans.isEmpty()) {
        parsed.append(StrToIntDef(spans, 1));
    }
    m_column.Change(m_acrossCols, parsed);
}

void TlmGridColumnTitle::SetCaptionAcrossRows(int count)
{
    m_column.Change(m_acrossRows, count);
}

void TlmGridColumnTitle::SetFont(const std::optional<CellFont>& font)
{
    m_column.Change(m_font, font);
}

void TlmGridColumnTitle::SetAlignment(Qt::Alignment alignment)
{
    m_column.Change(m_alignment, alignment);
}

void TlmGridColumnTitle::SetLeftMargin(int pixels)
{
    m_column.Change(m_leftMargin, pixels);
}

void TlmGridColumnTitle::SetRightMargin(int pixels)
{
    m_column.Change(m_rightMargin, pixels);
}

void TlmGridColumnTitle::Assign(const TlmGridColumnTitle& source)
{
    m_caption = source.m_caption;
    m_acrossCols = source.m_acrossCols;
    m_acrossRows = source.m_acrossRows;
    m_font = source.m_font;
    m_alignment = source.m_alignment;
    m_leftMargin = source.m_leftMargin;
    m_rightMargin = source.m_rightMargin;
    m_column.Changed();
}

TlmGridColumn::TlmGridColumn(TlmCustomGridDBA& adapter, const GridColumn& declared)
    : m_adapter(adapter)
    , m_fieldName(QString::fromUtf8(declared.field))
    , m_width(declared.width)
    , m_alignment(declared.align)
    , m_digits(declared.digits)
    , m_editType(declared.edit)
    , m_cellClass(declared.cellClass)
    , m_readOnly(declared.readOnly)
    , m_visible(declared.visible)
{
    if (!m_alignment)
        m_alignment = m_digits ? Qt::AlignRight : Qt::AlignLeft;
    m_title.SetCaption(declared.title.toString());
    m_title.SetCaptionAcrossCols(declared.acrossCols.toString());
    m_title.SetCaptionAcrossRows(declared.acrossRows);
}

void TlmGridColumn::SetFieldName(const QString& name)
{
    if (m_title.Caption().isEmpty() || m_title.Caption() == m_fieldName)
        m_title.SetCaption(name);
    Change(m_fieldName, name);
}

int TlmGridColumn::ViewColumnIndex() const
{
    if (!m_adapter.IsActive())
        return -1;
    const TlmDataView& view = *m_adapter.DataView();
    const TlmViewColumn* found = view.GetColumn(m_viewHint);
    if (!found || !SameText(found->FieldName(), m_fieldName)) {
        found = view.FindColumn(m_fieldName);
        m_viewHint = found ? found->Index() : -1;
    }
    return m_viewHint;
}

TlmViewColumn* TlmGridColumn::ViewColumn() const
{
    const int index = ViewColumnIndex();
    return index >= 0 ? m_adapter.DataView()->GetColumn(index) : nullptr;
}

void TlmGridColumn::Assign(const TlmGridColumn& source)
{
    BeforeChange();
    m_fieldName = source.m_fieldName;
    m_width = source.m_width;
    m_alignment = source.m_alignment;
    m_digits = source.m_digits;
    m_font = source.m_font;
    m_readOnly = source.m_readOnly;
    m_visible = source.m_visible;
    m_title.Assign(source.m_title);
}

void TlmGridColumn::BeforeChange()
{
    m_adapter.Columns().AdoptGridChanges();
}

void TlmGridColumn::Changed()
{
    m_adapter.Columns().Changed();
}

} // namespace kovalt
