/*
 * Shows the bookmark colours as a grid of swatches and memos, beside the default colour and the
 * choice of which bookmarks to list. The data stays in m_palette: an edited memo and a newly
 * chosen default are written there, and EntryAt finds the entry of a grid row whenever one is
 * needed. A new default and a change of the choice both emit ChoiceChanged, and a listener can
 * then ask OnlyDefaultColor.
 */
#include "views/search/bookmark_colors.h"

#include "controls/grid/grid.h"
#include "model/project/data_module.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace kovalt {
namespace {

constexpr QColor kPlainBookmark(255, 231, 206);
constexpr int kSwatchCol = 0;
constexpr int kMemoCol = 1;
constexpr int kHintWidth = 250;

// Row 0 holds the headings, so row 1 is colors[0]. With 5 colours, rows 1 to 5 give an entry,
// while -1, 0 and 6 give null.
const BookmarkColorEntry* EntryAt(const TKvDM& palette, int row)
{
    const auto& colors = palette.BookmarkColors();
    return row >= 1 && row <= std::ssize(colors) ? &colors[row - 1] : nullptr;
}

} // namespace

QColor BookmarkShade(int storedColor)
{
    // Stored with red in the lowest byte.
    return storedColor == 0 ? kPlainBookmark : QColor(qBlue(storedColor), qGreen(storedColor), qRed(storedColor));
}

BookmarkColors::BookmarkColors(TKvDM& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_defaultSwatch(new QFrame)
    , m_onlyDefault(new QRadioButton(u"只显示当前颜色书签"_s))
{
    m_defaultSwatch->setFrameShape(QFrame::StyledPanel);
    // Without this the frame would not paint the Window colour that ShowDefaultColor puts into its
    // palette.
    m_defaultSwatch->setAutoFillBackground(true);
    m_defaultSwatch->setFixedHeight(fontMetrics().height() + 4);
    ShowDefaultColor();
    auto* all = new QRadioButton(u"显示所有书签"_s);
    all->setChecked(true);
    // Radio buttons with the same parent exclude each other, and the layout gives both this widget
    // as parent. Either choice toggles m_onlyDefault, so one connection is enough.
    connect(m_onlyDefault, &QRadioButton::toggled, this, &BookmarkColors::ChoiceChanged);

    auto* choices = new QVBoxLayout;
    choices->addWidget(new QLabel(u"默认书签颜色"_s));
    choices->addWidget(m_defaultSwatch);
    choices->addWidget(all);
    choices->addWidget(m_onlyDefault);
    choices->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 6, 0);
    layout->setSpacing(8);
    layout->addWidget(CreateGrid(), 1);
    layout->addLayout(choices);
}

TWQGrid* BookmarkColors::CreateGrid()
{
    auto* grid = new TWQGrid;
    grid->setObjectName(u"bookmarkColors"_s);
    grid->SetFixedColCount(0);
    grid->SetColCount(2);
    grid->SetRowCount(1 + static_cast<int>(m_palette.BookmarkColors().size()));
    grid->SetColWidth(kSwatchCol, 56);
    grid->SetColWidth(kMemoCol, 120);
    StretchColumn(*grid, kMemoCol);
    grid->SetColAlign(kMemoCol, TextAlign::MiddleLeft);
    grid->SetCellAlign(kMemoCol, 0, TextAlign::MiddleCenter);
    grid->GetCell(kSwatchCol, 0).SetText(u"颜色"_s);
    grid->GetCell(kMemoCol, 0).SetText(u"描述"_s);
    for (int row = 1; row < grid->RowCount(); ++row) {
        // EntryAt is not null here, as the rows run from 1 to the number of colours.
        grid->SetCellColor(kSwatchCol, row, BookmarkShade(EntryAt(m_palette, row)->color));
        grid->GetCell(kMemoCol, row).SetText(EntryAt(m_palette, row)->memo);
    }

    // Captured by value in the handlers below, since they outlive this function.
    const auto swatchAt = [this](QPoint cell) {
        return cell.x() == kSwatchCol ? EntryAt(m_palette, cell.y()) : nullptr;
    };
    grid->OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell.x() == kMemoCol; };
    grid->OnCellTextChanged = [this, grid](QPoint cell) {
        // The memo is stored under the colour of its row, not under the row number.
        if (const BookmarkColorEntry* entry = EntryAt(m_palette, cell.y()))
            m_palette.SetBookmarkMemo(entry->color, grid->GetCellText(cell));
    };
    grid->OnShowHint = [swatchAt](QPoint cell, GridHint& hint) {
        if (swatchAt(cell)) {
            hint.text = u"双击设为默认书签颜色"_s;
            hint.canShow = true;
            hint.maxWidth = kHintWidth;
        }
    };
    grid->OnMouseDown = [this, grid, swatchAt](const QMouseEvent& event) {
        // Null for the headings and the memo column, so a double click there leaves the default as
        // it is.
        const BookmarkColorEntry* entry = swatchAt(grid->MouseToCell(event.pos()));
        if (entry && IsLeftDoubleClick(event))
            SetDefaultBookmarkColor(entry->color);
    };
    return grid;
}

bool BookmarkColors::OnlyDefaultColor() const
{
    return m_onlyDefault->isChecked();
}

void BookmarkColors::SetDefaultBookmarkColor(int color)
{
    // The palette comes first, because ShowDefaultColor reads the colour back from it. Listeners
    // are told last, when both are up to date.
    m_palette.SetBookmarkColor(color);
    ShowDefaultColor();
    emit ChoiceChanged();
}

void BookmarkColors::ShowDefaultColor()
{
    // Starts from the frame's present palette, so that only the background changes.
    QPalette colors = m_defaultSwatch->palette();
    colors.setColor(QPalette::Window, BookmarkShade(m_palette.BookmarkColor()));
    m_defaultSwatch->setPalette(colors);
}

} // namespace kovalt
