/*
 * Shows the project's resources in a grid that decides for each cell whether it can be edited and
 * how it is tinted. The constructor binds the view through RecordGrid and installs the callbacks;
 * afterwards the grid works by answering them. The highlight commands flip two flags and repaint,
 * and Tint reads the flags for each cell. A double click on a name is noted on the press and runs
 * a command on the release.
 */
#include "views/resources/resource_grid.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/money.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "views/common/command_table.h"
#include "views/common/project_frame.h"
#include "views/common/usual_choices.h"
#include "views/resources/resource_commands.h"

#include <QMouseEvent>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;

constexpr auto kCheckBox = TlmGridEditType::lgeCheckBox;

// A readOnly column is closed for the whole grid. The others are still subject to the check for
// each record that the constructor installs, so a price may be open in one row and locked in the
// next.
constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 78, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 200, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 46, .align = Qt::AlignHCenter, .readOnly = true},
    ResultColumn("Amount", u"消耗量(含损耗)", 100),
    {.field = "AmountNoSH", .title = u"消耗量", .width = 96, .digits = Digit::GLJQuantity, .readOnly = true},
    FigureColumn("BasePrice", u"定额单价", 74),
    FigureColumn("BudgetPrice", u"预算单价", 74),
    {.field = "Specs", .title = u"规格", .width = 130, .readOnly = true},
    {.field = "IsPriceMinusTax", .title = u"除税", .width = 36, .edit = kCheckBox, .readOnly = true},
    {.field = "IsEvaluate", .title = u"暂估", .width = 36, .edit = kCheckBox},
    {.field = "Main", .title = u"主材", .width = 36, .edit = kCheckBox},
    {.field = "New", .title = u"新工料", .width = 48, .edit = kCheckBox, .readOnly = true},
    {.field = "CalculateType", .title = u"材料子类", .width = 110},
    {.field = "NotTender", .title = u"不调价", .width = 48, .edit = kCheckBox},
    {.field = "Remark", .title = u"备注", .width = 100},
    {.field = "Name2", .title = u"英文名称", .width = 100},
    {.field = "Unit2", .title = u"英文单位", .width = 64},
};

constexpr QColor kBasePriceColor{196, 202, 251};
constexpr QColor kZeroPriceColor{255, 255, 170};

} // namespace

ResourceGrid::ResourceGrid(ProjectFrame& frame, QWidget* parent)
    : RecordGrid(kColumns, frame.Project().ProjectGLJ().lmvProjectGLJ(), FixedColumn::None, parent)
    , m_frame(frame)
{
    TKvProject& project = frame.Project();
    // The columns IsEvaluate and New appear only in bills projects and bills budgets.
    const bool hasBills = project.IsBillsProject() || project.GetProjType() == ProjectType::BillsBudget;
    setObjectName(u"resources"_s);
    Adapter().SetOptions(aoAllowEdit);
    Adapter().OnGetDigits = [&project](Digit kind) { return project.Digits().GetDigit(kind); };
    Adapter()[u"IsEvaluate"].SetVisible(hasBills);
    Adapter()[u"New"].SetVisible(hasBills);
    SetChoices(u"CalculateType"_s, MaterialCategoryNames);
    // The record is null for a row being added, and the name is then empty. Otherwise a step reads
    // like 修改"水泥"预算单价为350. The single arg call fills all places at once, so a percent sign in a
    // name is not taken for a placeholder.
    NameSteps(project.OpManager(), [](const Entry& entry) {
        const auto* resource = static_cast<const Resource*>(entry.record);
        return u"修改\"%1\"%2为%3"_s.arg(resource ? resource->Name() : QString(), entry.title, entry.text);
    });

    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        const Resource* resource = ResourceAt(cell);
        const TlmField* field = Adapter().FieldAtGridCol(cell.x());
        // The null tests come first, so a row without a record or a column without a field cannot
        // be edited, and nothing null is dereferenced.
        allow =
            resource && field && TProjectGLJ::CanEdit(*resource, resource->ValueByName(FieldAt(cell)).GetFieldIndex());
    };
    OnCellGetColor = std::bind_front(&ResourceGrid::Tint, this);
    OnMouseDown = std::bind_front(&ResourceGrid::MousePressed, this);
    OnMouseUp = [this](const QMouseEvent&) {
        // Qt sends press, release, double click, release. The first release finds the flag false,
        // the second finds it set and clears it, so one double click runs the command once, after
        // the button is up.
        if (std::exchange(m_nameDoubleClicked, false))
            m_frame.Commands().Run(u"actnAddCalcMaterial");
    };
    AttachResourceMenu(frame.Commands(), *this, ResourceMenu::Resources);
}

void ResourceGrid::SetShowZeroPrice(bool show)
{
    m_showZeroPrice = show;
    InvalidateAll();
}

void ResourceGrid::SetShowPriceEquaBase(bool show)
{
    m_showPriceEquaBase = show;
    InvalidateAll();
}

std::pair<int, int> ResourceGrid::SelectedRange() const
{
    // Grid rows become record rows counted from 0, with both ends included. With one fixed row, a
    // selection of rows 3 to 5 gives 2 and 4.
    return {GetSelTop() - FixedRowCount(), GetSelBottom() - FixedRowCount()};
}

// Selects from the first to the last of the given resources that have a row, in the order given,
// so rows lying between them are included. If none has a row, the selection stays as it was. Only
// the columns of the rectangle are used.
void ResourceGrid::Select(std::span<const RecordPtr> resources, const CellRect& cells)
{
    std::vector<int> rows;
    for (const RecordPtr& resource : resources) {
        if (const int row = Adapter().RowOfRecord(resource.get()); row >= 0)
            rows.push_back(row);
    }
    if (rows.empty())
        return;
    Selection().SetCurrent({cells.left, rows.front()});
    // The right edge is exclusive: left 2 and right 5 select columns 2 to 4.
    Selection().SetSelEnd({cells.right - 1, rows.back()});
}

const Resource* ResourceGrid::ResourceAt(QPoint cell) const
{
    return Adapter().RecordAtRow<Resource>(cell.y());
}

void ResourceGrid::Tint(QPoint cell, QColor& color) const
{
    const Resource* resource = ResourceAt(cell);
    if (!resource)
        return;
    const int digits = m_frame.Project().Digits().GetBudgetPriceDigit();
    // Prices are compared as rounded to the budget price digits. With two digits, 0.004 counts as
    // zero, and 12.341 equals 12.344.
    const Currency price = RoundMoney(resource->BudgetPrice(), digits);
    // The first match wins: semi-finished resources stay grey under either highlight, and a zero
    // price comes before one equal to the base price. Without a match the colour is left as it
    // came in.
    if (resource->Is(ResourceType::SemiFinished))
        color = kLockedColor;
    else if (m_showZeroPrice && price.IsZero())
        color = kZeroPriceColor;
    else if (m_showPriceEquaBase && price == RoundMoney(resource->BasePrice(), digits))
        color = kBasePriceColor;
}

void ResourceGrid::MousePressed(const QMouseEvent& event)
{
    const QPoint cell = MouseToCell(event.pos());
    const Resource* resource = FieldAt(cell) == u"Name" ? ResourceAt(cell) : nullptr;
    // Written on every press, so any press other than a left double click on a name withdraws an
    // earlier one.
    m_nameDoubleClicked = resource && event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton;
    // The modifiers must match exactly: a right click on a name with Ctrl, Shift and Alt held
    // shows the record's id, code and name.
    if (resource && event.button() == Qt::RightButton &&
        event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
        ShowHintMessage(
            u"ID: %1\nCode: %2\nName: %3"_s.arg(QString::number(resource->ID()), resource->Code(), resource->Name()));
    }
}

} // namespace kovalt
