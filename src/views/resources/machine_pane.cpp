/*
 * Shows the machine prices of a project and, beside them on demand, the unit prices of machine
 * labour. Both grids edit views that belong to the project's TMachineData. The fuel columns of the
 * machine grid are not fixed: they are rebuilt from the model at the start and each time it
 * signals FuelColumnsChanged. Changes to fixed costs pass through a question that is put again
 * after each Enter().
 */
#include "views/resources/machine_pane.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "libraries/prices/fee_tax_file.h"
#include "model/machines/machine_costs.h"
#include "model/machines/machine_data.h"
#include "model/materials/editing/price_commands.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "views/common/pane_layout.h"
#include "views/common/project_frame.h"
#include "views/resources/pane_parts.h"
#include "views/resources/record_grid.h"
#include "views/resources/resource_commands.h"

#include <QFileInfo>
#include <QSplitter>
#include <QToolBar>

namespace kovalt {
namespace {

// The fuel columns added while the program runs take this width too, so they look like the fixed
// ones.
constexpr int kFuelWidth = 50;

constexpr GridColumn kMachineColumns[] = {
    {.field = "Code", .title = u"编号", .width = 70, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 190, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 42, .align = Qt::AlignHCenter, .readOnly = true},
    ResultColumn("Price", u"预算单价", 68),
    FigureColumn("ZJ", u"不变费用|折旧费", 60),
    FigureColumn("DXL", u"不变费用|检修费", 60),
    FigureColumn("JCXL", u"不变费用|维护费", 60),
    FigureColumn("AZFZ", u"不变费用|安拆辅助费", 72),
    ResultColumn("BBFee", u"不变费用|合计", 64),
    FigureColumn("RG", u"可变费用|机械工", kFuelWidth),
    FigureColumn("ZY", u"可变费用|动力燃料消耗|重油", kFuelWidth),
    FigureColumn("QY", u"可变费用|动力燃料消耗|汽油", kFuelWidth),
    FigureColumn("CY", u"可变费用|动力燃料消耗|柴油", kFuelWidth),
    FigureColumn("Dian", u"可变费用|动力燃料消耗|电", kFuelWidth),
    FigureColumn("Mei", u"可变费用|动力燃料消耗|煤", kFuelWidth),
    FigureColumn("Shui", u"可变费用|动力燃料消耗|水", kFuelWidth),
    FigureColumn("MC", u"可变费用|动力燃料消耗|木柴", kFuelWidth),
    FigureColumn("MeiQ", u"可变费用|动力燃料消耗|煤气", kFuelWidth),
    FigureColumn("YHQ", u"可变费用|动力燃料消耗|液化气", kFuelWidth),
    FigureColumn("TRQ", u"可变费用|动力燃料消耗|天然气", kFuelWidth),
    ResultColumn("DLRL", u"可变费用|动力燃料消耗|小计", 64),
    ResultColumn("YLCC", u"可变费用|车船税", 54),
    ResultColumn("KBFee", u"可变费用|合计", 64),
    {.field = "RGType", .title = u"机械工类型", .width = 100},
};

constexpr GridColumn kLabourColumns[] = {
    {.field = "Code", .title = u"编号", .width = 45, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 120, .readOnly = true},
    FigureColumn("Price", u"单价", 70),
};

// The prefix that marks the added fuel columns. No field in kMachineColumns may begin with it, or
// the rebuild would delete that column.
constexpr QStringView kFurtherFuel = u"Fuel";

} // namespace

MachinePane::MachinePane(ProjectFrame& frame, QWidget* parent)
    : QWidget(parent)
    , m_project(frame.Project())
    , m_data(m_project.ProjectGLJ().MachineData())
    , m_machines(new RecordGrid(kMachineColumns, m_data.lmvMachinePrice(), RecordGrid::FixedColumn::FirstField))
    , m_labours(new RecordGrid(kLabourColumns, m_data.lmvMachineLabours(), RecordGrid::FixedColumn::None))
{
    QToolBar* bar = MakePaneBar();
    AddFileChooser(*bar, u"车船税标准"_s, m_data.FeeTax(), [this] { ChooseTaxStandard(); });
    AddStretch(*bar);
    QAction* showLabours = bar->addAction(QIcon::fromTheme(u"system-users"_s), u"机械工单价"_s);
    showLabours->setCheckable(true);
    connect(showLabours, &QAction::toggled, m_labours, &QWidget::setVisible);

    StackInto(*this, bar, MakeSplitter(Qt::Horizontal, {m_machines, m_labours}, 0));
    // The action that shows this grid starts unchecked, so the grid must start hidden to agree
    // with it.
    m_labours->hide();
    setFocusProxy(m_machines);
    SetUpMachines();
    SetUpLabours();
    AttachResourceMenu(frame.Commands(), *m_machines, ResourceMenu::Machines);
}

// Starts a visit to the pane: an earlier consent to changing fixed costs lapses here. A missing
// tax standard only brings up advice, and the user still has to choose the file.
void MachinePane::Enter()
{
    m_askFixedCost = true;
    if (m_data.FeeTax().FileName().isEmpty())
        ShowAdvMessage(u"您尚未选择车船税养路费标准.\n请进入下面的“机械单价”界面选择车船税养路费标准文件。"_s,
                       u"车船税养路费"_s);
}

void MachinePane::SetUpMachines()
{
    m_machines->setObjectName(u"machines"_s);
    m_machines->Adapter().SetOptions(aoAllowEdit);
    m_machines->NameSteps(m_project.OpManager(), std::bind_front(EntryCaption, u"修改机械台班"_s));
    m_machines->LockUnless([](const TlmDataRecord* machine, QStringView) { return machine != nullptr; });
    m_machines->OnCellTextChanging = [this](QPoint cell, QString&, bool& accept) { accept = ConfirmChange(cell); };
    // The names are read from the model at each call, so the list follows changes to the labour
    // kinds.
    m_machines->SetChoices(u"RGType"_s, [this] {
        QStringList names;
        for (const LabourKind& kind : m_data.GetLabourKinds())
            names.append(kind.name);
        return names;
    });
    BuildMachinePriceColumns();
    // The first build is made directly above, as the signal reports only later changes.
    connect(&m_data, &TMachineData::FuelColumnsChanged, this, &MachinePane::BuildMachinePriceColumns);
}

void MachinePane::SetUpLabours()
{
    m_labours->setObjectName(u"machineLabours"_s);
    m_labours->Adapter().SetOptions(aoAllowEdit);
    m_labours->NameSteps(m_project.OpManager(), std::bind_front(EntryCaption, u"修改机械工"_s));
    m_labours->LockUnless([](const TlmDataRecord* labour, QStringView) {
        // Rows with the code 0 are locked, as are rows without a record. The cast relies on this
        // grid showing only MachineLabourRecord rows.
        return labour && static_cast<const MachineLabourRecord*>(labour)->Code() != 0;
    });
}

// Brings the fuel columns in line with the model in three steps: it shows or hides the fixed ones,
// deletes those added by an earlier call, and adds the current further fuels. The deletion lets
// the method run any number of times without doubling a column.
void MachinePane::BuildMachinePriceColumns()
{
    TlmCustomGridDBA& adapter = m_machines->Adapter();
    const std::vector<FuelColumn>& fuels = m_data.ViewFuelColumns();
    for (const MachineGas& gas : kMachineGases)
        adapter[gas.fieldName].SetVisible(std::ranges::count(fuels, gas.fieldName, &FuelColumn::column) > 0);

    TlmGridColumnList& columns = adapter.Columns();
    // Runs backwards, because a deletion moves the columns behind it one place forward and a
    // forward loop would skip the next one.
    for (int index = columns.Count() - 1; index >= 0; --index) {
        if (columns[index].FieldName().startsWith(kFurtherFuel))
            columns.Delete(index);
    }
    for (const FuelColumn& fuel : fuels) {
        if (fuel.column.startsWith(kFurtherFuel)) {
            const QString title = u"可变费用|动力燃料消耗|"_s + fuel.name;
            // The index of DLRL is looked up for each fuel, as each insertion moves it. If it
            // stands at 20, the first fuel goes in at 20 and the second at 21, so the fuels keep
            // the model's order and stay before their subtotal.
            columns.Insert(adapter.IndexOfFieldName(u"DLRL"),
                           FigureColumn(fuel.column.toLatin1().constData(), title, kFuelWidth));
        }
    }
}

// Decides whether typing in a cell may go on. Cells outside the fixed costs pass without a
// question. OK clears m_askFixedCost, so further fixed costs can be changed unasked until the next
// Enter(). Cancel leaves it set, refuses this change, and the next attempt asks again.
bool MachinePane::ConfirmChange(QPoint cell)
{
    const QString field = m_machines->FieldAt(cell);
    const auto isThis = [&](MoneyColumn column) { return field == TKvMachinePriceRecord::kFields[column].name; };
    if (!m_askFixedCost || std::ranges::none_of(kFixedCostColumns, isThis))
        return true;
    m_askFixedCost = !ConfirmOkCancel(u"建议您不要修改不变费用数据，确实要修改吗？"_s, u"询问"_s);
    return !m_askFixedCost;
}

void MachinePane::ChooseTaxStandard()
{
    // Ends an open cell edit first, so that none is pending while the file is chosen and the
    // standard changes.
    m_machines->SetEditing(false);
    const auto choice = ChooseFileToOpen({.folder = GetConfigInfo().GetFeeTaxFilePath(),
                                          .filter = u"养路费车船税标准(*.zdat)|*.zdat|所有文件(*.*)|*.*"_s});
    // Nothing changes when the choice is cancelled or names a file that does not exist.
    if (choice && QFileInfo::exists(choice->Path()))
        ChooseFeeTaxFile(m_project, choice->Path());
}

} // namespace kovalt
