/*
 * Shows the catalogue's tree of folders, construction projects and sections as a grid and saves
 * the edits made in it. The constructor binds the columns and the tree to the adapter, then
 * installs hooks for display, painting and editing. Stored values stay raw: DisplayText turns them
 * into the text shown, and the same text is measured when amount columns are fitted. Fitting runs
 * at the start, on the catalogue's change notices, and after a painting that found an amount cut.
 */
#include "views/manager/catalogue_grid.h"

#include "controls/adapters/cells/id_tree_cell.h"
#include "controls/grid/painting/cell_text.h"
#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"
#include "views/manager/date_cell_edit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kovalt {
namespace {

constexpr QColor kFixedBillsColor(0x99, 0xCC, 0x66);
constexpr int kIconSize = kCatalogueIconSize;
constexpr int kIconMargin = kCatalogueIconMargin;

constexpr GridColumn kColumns[] = {
    {.field = "Name", .title = u"名称", .width = 248, .readOnly = true},
    {.field = "ProjectType", .title = u"项目类型", .width = 80, .readOnly = true},
    {.field = "BudgetCost", .title = u"总金额", .width = 96, .align = Qt::AlignRight, .readOnly = true},
    {.field = "TenderBudgetCost", .title = u"调价后总金额", .width = 96, .align = Qt::AlignRight, .readOnly = true},
    {.field = "BuildingFee", .title = u"建安费", .width = 96, .align = Qt::AlignRight, .readOnly = true},
    {.field = "RationBuildingFee", .title = u"定额建安费", .width = 96, .align = Qt::AlignRight, .readOnly = true},
    {.field = "FeeFile", .title = u"费率文件", .width = 100},
    {.field = "UnitPriceFile", .title = u"单价文件", .width = 100},
    {.field = "EditDate", .title = u"日期", .width = 104},
    {.field = "Author", .title = u"编制", .width = 70},
    {.field = "Auditor", .title = u"审核", .width = 70},
    {.field = "Principal", .title = u"负责", .width = 70},
    {.field = "MemoStr", .title = u"备注", .width = 120},
};

/// The columns that show a node's totals, and where the catalogue keeps them. The adjusted total is shown only once
/// there is one.
struct AmountColumn
{
    QStringView field;
    SummaryColumn column;
};

// The field names have to match those in kColumns. A column missing here gets neither the
// thousands separators nor a fitted width.
constexpr AmountColumn kAmountColumns[] = {
    {u"BudgetCost", SummaryColumn::Total},
    {u"TenderBudgetCost", SummaryColumn::TenderTotal},
    {u"BuildingFee", SummaryColumn::BuildingFee},
    {u"RationBuildingFee", SummaryColumn::RationBuildingFee},
};

bool IsAmountField(QStringView field)
{
    return std::ranges::any_of(kAmountColumns, [field](const AmountColumn& amount) { return amount.field == field; });
}

QString DisplayText(const QString& field, const QString& text)
{
    if (field == u"ProjectType")
        return text == u"0" ? QString() : text;
    if (field == u"TenderBudgetCost")
        return TenderTotalText(text);
    return IsAmountField(field) ? AmountText(text) : text;
}

} // namespace

QString AmountText(const QString& stored)
{
    const std::optional<Extended> amount = TryStrToFloat(stored);
    // At most two decimals are shown, so 1234567.5 becomes 1,234,567.5. Text that is not a number
    // comes back as it is.
    return amount ? FormatFloat(u"#,##0.##", *amount) : stored;
}

QString TenderTotalText(const QString& stored)
{
    const std::optional<Extended> amount = TryStrToFloat(stored);
    // Tests the value and not the text, so 0 and 0.00 are both left blank.
    return amount && *amount == 0 ? QString() : AmountText(stored);
}

QIcon CatalogueIconOf(const CatalogueNode& node)
{
    if (node.IsProjectFile())
        return QIcon::fromTheme(u"x-office-spreadsheet"_s);
    return QIcon::fromTheme(node.IsFolder() ? u"folder"_s : u"project-development"_s);
}

CatalogueGrid::CatalogueGrid(TManageProjects& catalogue, QWidget* parent)
    : TWQGrid(parent)
    , m_catalogue(catalogue)
    , m_date(new DateCellEdit(this))
{
    setObjectName(u"zgBuildProjects"_s);
    SetOption(goShowTreeLine);
    m_adapter.SetOptions(aoAllowEdit | aoAllowUpMove | aoAllowDownMove);
    m_adapter.SetTreeOptions({});
    m_adapter.SetExtendRowCount(0);
    m_adapter.Bind(*this, kColumns);
    m_adapter.SetIDTree(&catalogue.Tree());
    m_adapter.SetAutoExpand(false);
    m_adapter.OnGridRowMoved = [this](QPoint, TWqMoveDirection) { m_catalogue.Save(); };
    CellClasses().SetColCellClass(kNameCol, kCellClass<CatalogueNameCell>);
    SetUpDisplay();
    SetUpEditing();
    FitAmountColumns();
    connect(&catalogue, &TManageProjects::OnChange, this, &CatalogueGrid::FitAmountColumns);

    OnMouseDown = [this](const QMouseEvent& event) {
        const QPoint cell = MouseToCell(event.pos());
        const CatalogueNode* node = NodeAt(cell.y());
        // The callback waits for the event loop, so whatever it does to the grid happens after
        // this press has been handled. With the grid as context, Qt drops the call if the grid is
        // gone by then.
        if (IsLeftDoubleClick(event) && cell.x() == kNameCol && node && node->IsProjectFile())
            QTimer::singleShot(0, this, [this] { Fire(OnSectionDoubleClick); });
    };
}

void CatalogueGrid::SetUpDisplay()
{
    OnGetCellText = [this](QPoint cell, QString& text, CellText kind) {
        // Only the display text is changed; other kinds of text keep the stored form, without
        // separators.
        if (kind == CellText::Display)
            text = DisplayText(m_adapter.FieldNameAtGridCol(cell.x()), text);
    };
    OnCellGetColor = [this](QPoint cell, QColor& color) {
        // The test for fixed bills comes last because it may have to probe the file: only cells of
        // the current row get that far.
        if (cell.y() == GetCurrentRow() && cell.x() >= kNameCol && IsFixedBillsRow(cell.y()))
            color = kFixedBillsColor;
    };
    OnDrawCellText = [this](QPainter& painter, const QRect& rect, QPoint cell, const QString& text, bool& defaultDraw) {
        // A column is not resized in the middle of painting. The fit is only requested here, and
        // this cell is still drawn at the old width.
        if (IsAmountField(m_adapter.FieldNameAtGridCol(cell.x())) &&
            FigureCellWidth(painter.fontMetrics(), painter.fontMetrics().horizontalAdvance(text)) > rect.width())
            FitAmountColumnsSoon();
        QRect textRect = rect;
        if (const CatalogueNode* node = NodeAt(cell.y()); node && cell.x() == kNameCol) {
            CatalogueIconOf(*node).paint(&painter, rect.left() + kIconMargin, rect.top(), kIconSize, rect.height());
            // The text starts 18 pixels in: 2 of margin and 16 of icon.
            // CatalogueNameCell::TextIndent adds the same 18 from the same constants.
            textRect.adjust(kIconSize + kIconMargin, 0, 0, 0);
        }
        Fire(Hooks().drawCellText, painter, textRect, cell, text, defaultDraw);
    };
}

void CatalogueGrid::SetUpEditing()
{
    OnCellCanEdit = [this](QPoint cell, bool& allow) { allow = CanEdit(cell); };
    OnGetCellEditor = [this](QPoint cell, QWidget*& control) {
        if (m_adapter.FieldNameAtGridCol(cell.x()) == u"EditDate")
            control = m_date;
    };
    OnCellTextChanging = [this](QPoint cell, QString& text, bool& accept) {
        if (!NodeAt(cell.y()))
            return;
        accept = ConfirmOkCancel(u"修改建设项目名称，先前导出的固化清单将作废!\r\n您是否要继续？"_s, u"询问"_s);
        text = Trim(text);
        if (accept && !CheckFileNameText(text, CheckFileNameKind::Strict)) {
            ShowInvalidFileNameMessage();
            accept = false;
        }
    };
    OnCellTextChanged = [this](QPoint) { m_catalogue.Save(); };
    OnPaste = [](const CellRect&, bool& allow) { allow = false; };
    OnCanDragRange = OnPaste;
}

// An amount is read whole and apart from its neighbour: its column takes the widest total of any node, those of
// closed branches too, measured in bold as a construction project's row shows it, with a digit's room before it. A
// width the user has given stays when the totals fit it.
void CatalogueGrid::FitAmountColumns()
{
    // Cleared first, so that a cut amount found after this run can ask for another.
    m_fitPending = false;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const auto& [field, column] : kAmountColumns) {
        TlmGridColumn* gridColumn = m_adapter.ColumnByFieldName(field);
        if (!gridColumn)
            continue;
        int widest = 0;
        for (const TKvProjManagerRecord& record : m_catalogue.MainView().Records()) {
            // Measures the text as shown, since separators make it longer than the stored one:
            // 23602080 has 8 characters, 23,602,080 has 10.
            const QString text = DisplayText(field.toString(), m_catalogue.GetValue(record.ID(), column));
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // Widths only grow here: a column at 120 stays at 120 when the totals need 90.
        if (const int width = FigureCellWidth(metrics, widest); width > gridColumn->Width())
            gridColumn->SetWidth(width);
    }
}

// Totals can change behind the catalogue's notices, a section's unsaved ones among them: one that is found cut in
// painting widens its column as soon as the painting is over.
void CatalogueGrid::FitAmountColumnsSoon()
{
    // The old flag value decides, so many cut cells in one painting lead to a single fit.
    if (!std::exchange(m_fitPending, true))
        QTimer::singleShot(0, this, &CatalogueGrid::FitAmountColumns);
}

bool CatalogueGrid::CanEdit(QPoint cell) const
{
    const CatalogueNode* node = NodeAt(cell.y());
    const QString field = m_adapter.FieldNameAtGridCol(cell.x());
    // A note can be put on any node, but not on a row without one.
    if (!node || field == u"MemoStr")
        return node != nullptr;
    // The two file columns belong to sections, and the remaining ones to construction projects. A
    // folder therefore accepts nothing but a note.
    return field == u"FeeFile" || field == u"UnitPriceFile" ? node->IsProjectFile() : node->IsBuildProject();
}

bool CatalogueGrid::IsFixedBillsRow(int row) const
{
    const CatalogueNode* node = NodeAt(row);
    if (!node || !node->IsProjectFile())
        return false;
    // One remembered answer is enough, as only the current row asks. The file is probed again when
    // the row's file name changes, not for each cell painted.
    if (m_lastProbe.first != node->FileName())
        m_lastProbe = {node->FileName(), IsFixedBillsFile(node->FileName())};
    return m_lastProbe.second;
}

void CatalogueGrid::RevealSelection()
{
    const CatalogueNode* node = m_catalogue.Tree().GetSelectedNode();
    if (!node)
        return;
    if (!node->Visible())
        node->Parent()->SetExpanded(true);
    // Looked up after the branch is opened, because opening it moves the rows below.
    SetCurrentRow(m_adapter.RowOfNode(node));
    MakeCellVisible(Selection().Current());
}

void CatalogueGrid::RenameSelection()
{
    const CatalogueNode* node = m_catalogue.Tree().GetSelectedNode();
    // ConfirmRename comes last, so the user is asked only when there is a node and no edit is
    // under way.
    if (IsEditing() || !node || !ConfirmRename(*node))
        return;
    setFocus();
    SetCurrentCol(kNameCol);
    EditCurrentCell();
}

} // namespace kovalt
