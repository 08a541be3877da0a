/*
 * Edits a table of road fees and vehicle taxes per machine, on top of the general price file
 * editor. The form supplies the columns, the folder, the texts and the way to find the project's
 * own file, and adds commands for a new machine, for clearing a column and for recalculating.
 * These commands change the TFeeTaxDM directly.
 */
#include "views/libraries/prices/fee_tax_editor.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "libraries/prices/fee_tax_file.h"
#include "model/machines/machine_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"
#include "views/libraries/prices/price_file_editor.h"

#include <QToolBar>

namespace kovalt {
namespace {

// The field names are more than labels: ClearColumn passes the current column's name to the file,
// and the constructor finds the column to stretch by "Name". They must match the fields of
// TFeeTaxDM.
constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 80},
    {.field = "Name", .title = u"名称", .width = 170},
    {.field = "Specs", .title = u"规格", .width = 120},
    {.field = "Unit", .title = u"单位", .width = 50},
    {.field = "FeeTax", .title = u"养路费车船税|(元/台班)", .width = 96, .align = Qt::AlignRight},
    {.field = "RoadFee", .title = u"养路费|元/吨·月", .width = 76, .align = Qt::AlignRight},
    {.field = "RoadTon", .title = u"养路费|计量吨", .width = 70, .align = Qt::AlignRight},
    {.field = "Tax", .title = u"车船税|元/吨", .width = 76, .align = Qt::AlignRight},
    {.field = "TaxTon", .title = u"车船税|计量吨", .width = 70, .align = Qt::AlignRight},
    {.field = "Months", .title = u"年缴费月数", .width = 80, .align = Qt::AlignRight},
    {.field = "Schedules", .title = u"年工作台班", .width = 80, .align = Qt::AlignRight},
};

// Tells the base class which file belongs to a given project, as the general type that it works
// with.
PriceTableFile& FileOf(const TKvProject& project)
{
    return project.ProjectGLJ().MachineData().FeeTax();
}

class TFeeTaxEditorForm : public PriceFileEditor
{
public:
    explicit TFeeTaxEditorForm(QWidget* parent);

private:
    // The cast is unchecked. It holds because the constructor hands the base a TFeeTaxDM and
    // FileOf also yields one; another type of file must not be given to this editor.
    TFeeTaxDM& Standard() const { return static_cast<TFeeTaxDM&>(*File()); }
    void AddMachine();
    void ClearColumn();
    void CalculateAll();
};

TFeeTaxEditorForm::TFeeTaxEditorForm(QWidget* parent)
    : PriceFileEditor({.title = u"养路费车船税标准编辑器"_s,
                       .folder = GetAppPath() + u"养路费车船税标准/"_s,
                       .filter = u"Kovalt养路费车船税标准(*.zdat)|*.zdat|所有文件(*.*)|*.*"_s,
                       .saveQuestion = u"当前养路费车船税标准已修改，需要保存吗？"_s,
                       .columns = kColumns,
                       .fileOf = FileOf},
                      std::make_unique<TFeeTaxDM>(), parent)
{
    // Kept in a variable because the same action goes both on the bar and into the grid's menu.
    QAction* add = CreateFileAction(u"增加"_s, u"list-add"_s, [this] { AddMachine(); });
    ToolBar().addActions(
        {add, m_delete, CreateFileAction(u"删除当前列数据"_s, u"edit-table-delete-column"_s, [this] { ClearColumn(); }),
         CreateFileAction(u"全部计算"_s, u"accessories-calculator"_s, [this] { CalculateAll(); })});
    ToolBar().addSeparator();
    ToolBar().addAction(m_close);
    AdoptGrid(ActiveGrid(), {m_copy, m_cut, m_paste, add, m_delete, m_selectAll});
    StretchColumn(ActiveGrid(), Adapter().GridColOfField(u"Name"));
    resize(1080, 560);
}

void TFeeTaxEditorForm::AddMachine()
{
    // Starts as an empty text and not as nullopt, since the loop reads it before the first
    // question.
    std::optional<QString> code = QString();
    do
        code = InputQueryDialog(u"养路费车船税"_s, u"请输入新增机械编号"_s, *code);
    while (code && !code->isEmpty() && !Standard().AddMachine(*code));
}

void TFeeTaxEditorForm::ClearColumn()
{
    if (ConfirmOkCancel(u"确实要删除当前列的所有数据吗？"_s, u"询问"_s))
        Standard().ClearColumn(Adapter().FieldNameAtGridCol(ActiveGrid().GetCurrentCol()));
}

void TFeeTaxEditorForm::CalculateAll()
{
    if (!ConfirmOkCancel(u"计算后将保留2位小数，是否继续计算？"_s, u"询问"_s))
        return;
    // Created after the question, so that the wait cursor does not cover the dialog; it lasts
    // until the function returns.
    const TKvWaitCursor wait;
    Standard().CalculateAll();
}

} // namespace

void EditFeeTaxFile(QWidget* parent, TFeeTaxDM* file)
{
    TFeeTaxEditorForm editor(parent);
    // The file is handed over before exec, which blocks until the window closes. A null file, as
    // passed when no project is active, goes to Start unchanged.
    editor.Start(file);
    editor.exec();
}

} // namespace kovalt
