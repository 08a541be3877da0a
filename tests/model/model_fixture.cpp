/*
 * Runs a workspace in a seeded user folder, so that tests work on projects much as a user does.
 * The workspace opens and closes the projects, while m_project only points at the current one, and
 * the other helpers reach it through Project(). That pointer has to be dropped before its project
 * or the workspace goes. Edits pass through the grid views, inside undo steps.
 */
#include "model/model_fixture.h"

#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

namespace kovalt {

ModelFixture::ModelFixture()
{
    // The folder has to be filled before a workspace opens in it.
    SeedUserFolder();
    OpenWorkspace();
}

ModelFixture::~ModelFixture() = default;

void ModelFixture::CloseWorkspace()
{
    // Cleared first, so that Project() throws from here on instead of returning a reference into a
    // destroyed workspace.
    m_project = nullptr;
    m_workspace.reset();
}

void ModelFixture::OpenWorkspace()
{
    m_workspace = std::make_unique<Workspace>();
}

int ModelFixture::BuildProjectID()
{
    // Found again on later calls, so the projects a test creates share one build project.
    return m_workspace->Catalogue().FindOrCreateBuildProject(u"示范路"_s).ID();
}

TKvProject& ModelFixture::NewProject(ProjectType type, const QString& title)
{
    m_project = m_workspace->NewProject({.title = title, .buildProjectId = BuildProjectID(), .type = type});
    return Project();
}

TKvProject& ModelFixture::OpenProject(const QString& fileName)
{
    m_project = m_workspace->OpenProject(fileName);
    return Project();
}

TKvProject& ModelFixture::Project() const
{
    // Also catches a null result of NewProject() or OpenProject(), which store what the workspace
    // returns without looking at it.
    if (!m_project)
        throw Error(u"No project is open"_s);
    return *m_project;
}

void ModelFixture::Calculate()
{
    m_workspace->Calculate(Project());
}

void ModelFixture::Save()
{
    // A refused save fails the test but lets it run on.
    EXPECT_TRUE(m_workspace->Save(Project()));
}

void ModelFixture::Reopen()
{
    // Taken while the project is still open, because its base data cannot be asked after Close().
    const QString fileName = Project().BaseData().FileName();
    m_workspace->Close(*std::exchange(m_project, nullptr));
    OpenProject(fileName);
}

void ModelFixture::SaveAndReopen()
{
    Save();
    Reopen();
}

void ModelFixture::Undo()
{
    Project().OpManager().Undo();
}

void ModelFixture::Redo()
{
    Project().OpManager().Redo();
}

TKvBillsItem& ModelFixture::AddBill(const BillEntry& entry)
{
    TKvProject& project = Project();
    const TKvBillsItem& works = Bill(FixedBill::BuildingWorks);
    // FirstChild() is dereferenced, so a bills project needs a chapter under its building works
    // unless the entry names a parent.
    const int parentId = entry.parentId.value_or(project.IsBillsProject() ? works.FirstChild()->ID() : works.ID());

    // Stays open until the return, so the steps that Type() starts below lie inside it.
    const UndoStep step(project.OpManager(), u"插入清单"_s);
    TKvBillsItem* bill = project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), parentId);
    if (!bill)
        throw Error(u"Bill %1 takes no children"_s.arg(parentId));
    bill->MakeCurrent();

    const bool design = project.IsBudgetType();
    // Typed in this order, the amount after the quantity and unit price. Empty texts are skipped
    // below.
    const std::pair<QStringView, QString> cells[] = {
        {u"Code", entry.code},
        {u"Name", entry.name},
        {u"Units", entry.units},
        {design ? u"DesignQuantity" : u"Quantity", entry.quantity},
        {design ? u"DesignPrice" : u"UnitPrice", entry.unitPrice},
        {u"TotalPrice", entry.amount},
    };
    for (const auto& [field, text] : cells) {
        if (!text.isEmpty())
            Type(*bill, field, text);
    }
    return *bill;
}

TKvBillsItem& ModelFixture::Bill(int id) const
{
    TKvBillsItem* bill = Project().BillsTree().FindItem(id);
    if (!bill)
        throw Error(u"There is no bill %1"_s.arg(id));
    return *bill;
}

Currency ModelFixture::GrandTotal() const
{
    return Project().BillsData().GetProjectTotal();
}

void ModelFixture::Type(TlmDataView& view, TlmDataRecord& record, QStringView field, const QString& text)
{
    const TlmViewColumn* column = view.FindColumn(field);
    // The column is checked first, so an unknown field leaves the current row where it was.
    // GotoRecord() then moves to the row that GetCurrentIndex() reads below.
    if (!column || !view.GotoRecord(&record))
        throw Error(u"The view does not show '%1' of that record"_s.arg(field));
    try {
        // Declared inside the try, so that an Abort ends the step before it is caught.
        const UndoStep step(Project().OpManager(), u"修改%1"_s.arg(field));
        view.SetCellText(view.GetCurrentIndex(), column->Index(), text);
    } catch (const Abort&) {
        // The user has been told, which the scripted prompts check.
    }
}

void ModelFixture::Type(TKvBillsItem& bill, QStringView field, const QString& text)
{
    Type(Project().BillsModule().lmvBills(), *bill.GetRecord(), field, text);
}

} // namespace kovalt
