/*
 * Lets the user tick, add, remove and replace the libraries of a LibrarySelection, leaving it to
 * the caller to apply the result. The grid stores no texts: its callbacks read them from the
 * selection, so after a change ShowRows only has to set the row count and repaint. IndexAt
 * translates grid rows into positions in the selection, and every access to a row goes through it.
 */
#include "views/libraries/rations/ration_libs_dialog.h"

#include "controls/grid/cells/button_cells.h"
#include "controls/grid/grid.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/settings/config_info.h"
#include "model/rations/choosing/library_selection.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFileInfo>

namespace kovalt {
namespace {

enum Column { kSelectedCol, kNameCol, kPathCol, kUsedCol };
constexpr PlainColumn kColumns[] = {{u"选用", 44}, {u"名称", 220}, {u"文件位置", 288}, {u"已使用", 60}};
constexpr QRgb kMissingFileColor = 0xC0C0C0;

FileRequest LibraryRequest()
{
    // The file dialog starts in the folder of the configured library path; if that folder does not
    // exist, it starts in the one under the program's folder.
    const QString folder = ExtractFilePath(GetConfigInfo().GetRationLibPath());
    return {.folder = QFileInfo(folder).isDir() ? folder : GetAppPath() + u"定额库/"_s,
            .filter = u"Kovalt定额库文件(*.zvr)|*.zvr|所有文件|*.*"_s};
}

} // namespace

TKvRationLibsForm::TKvRationLibsForm(LibrarySelection& selection, QWidget* parent)
    : QDialog(parent)
    , m_selection(selection)
    , m_grid(new TWQGrid)
{
    setWindowTitle(u"选择定额库"_s);
    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"增加定额库"_s, [this] { Add(); });
    AddButton(*buttons, u"删除定额库"_s, [this] { Remove(); });
    AddButton(*buttons, u"替换当前定额库"_s, [this] { Replace(); });
    buttons->addWidget(CreateOkCancel(*this), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 380);

    SetUpGrid();
    ShowRows();
    m_grid->setFocus();
}

void TKvRationLibsForm::SetUpGrid()
{
    SetUpPlainGrid(*m_grid, kColumns);
    StretchColumn(*m_grid, kPathCol);
    m_grid->CellClasses().SetColCellClass(kSelectedCol, kCellClass<TickCell>);
    m_grid->CellClasses().SetColCellClass(kPathCol, kCellClass<TWqEllipsisBtnCell>);
    m_grid->CellClasses().SetColCellClass(kUsedCol, kCellClass<TWqCheckBoxCell>);

    m_grid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const auto index = IndexAt(cell.y())) {
            const LibrarySelection::Row& row = m_selection.Rows()[*index];
            // The texts stand in the order of Column and must be moved along with it. A column
            // beyond the list gets an empty text.
            const QStringList texts{BoolToCellText(row.selected), row.Name(), row.fileName, BoolToCellText(row.used)};
            text = texts.value(cell.x());
        }
    };
    m_grid->OnCellGetColor = [this](QPoint cell, QColor& color) {
        // The file is looked for whenever the colour is asked for, so a row turns grey or back at
        // the next repaint after its file disappears or returns.
        if (const auto index = IndexAt(cell.y()); index && !QFileInfo::exists(m_selection.Rows()[*index].fileName))
            color = kMissingFileColor;
    };
    // Only the tick for selection is edited in place; the path changes through its button, and the
    // mark for use is just shown.
    m_grid->OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell.x() == kSelectedCol; };
    m_grid->OnSetCellText = [this](QPoint cell, QString& text) {
        if (const auto index = IndexAt(cell.y()))
            m_selection.SetSelected(*index, CellTextToBool(text));
    };
    // The cell passed in is ignored, since Replace works on the current row.
    m_grid->OnCellButtonClick = [this](QPoint) { Replace(); };
}

std::optional<int> TKvRationLibsForm::IndexAt(int row) const
{
    // With one fixed row and three libraries, row 0 gives -1 and no index, rows 1 to 3 give 0 to
    // 2, and row 4 gives 3, which is past the end.
    const int index = row - m_grid->FixedRowCount();
    return index >= 0 && index < std::ssize(m_selection.Rows()) ? std::optional(index) : std::nullopt;
}

void TKvRationLibsForm::ShowRows()
{
    m_grid->SetRowCount(m_grid->FixedRowCount() + static_cast<int>(m_selection.Rows().size()));
    m_grid->InvalidateAll();
}

void TKvRationLibsForm::Add()
{
    // A file that cannot be read ends the adding, but those before it are in the list.
    const auto show = qScopeGuard([this] { ShowRows(); });
    // If this throws, the guard above still brings the grid into line with the rows.
    m_selection.Add(ChooseFilesToOpen(LibraryRequest()));
}

void TKvRationLibsForm::Remove()
{
    if (const auto index = IndexAt(m_grid->GetCurrentRow()))
        m_selection.Remove(*index);
    ShowRows();
}

void TKvRationLibsForm::Replace()
{
    const auto index = IndexAt(m_grid->GetCurrentRow());
    // Without a current library no file dialog opens. A choice thus implies an index, which is why
    // it is used below without a test.
    if (const auto choice = index ? ChooseFileToOpen(LibraryRequest()) : std::nullopt)
        m_selection.Replace(*index, choice->Path());
    ShowRows();
}

} // namespace kovalt
