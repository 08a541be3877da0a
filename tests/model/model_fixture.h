#pragma once

#include "model/project/project.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"

#include <QString>

#include <memory>
#include <optional>

namespace kovalt {

class TKvBillsItem;
class TlmDataRecord;
class TlmDataView;

/// A fresh user folder with the shipped data, and a workspace in it. Tests work on the current project.
class ModelFixture : public HomeFixture
{
protected:
    struct BillEntry
    {
        QString code;
        QString name;
        QString units;
        // Typed into the cells that the project's type uses for them.
        QString quantity;
        QString unitPrice;
        QString amount;
        /// By default the first chapter of a bills project, or the building works of a budget.
        std::optional<int> parentId;
    };

    ModelFixture();
    ~ModelFixture() override;

    Workspace& GetWorkspace() const { return *m_workspace; }
    /// Ends the program, without saving, and starts it again.
    void CloseWorkspace();
    void OpenWorkspace();
    int BuildProjectID();

    /// Both make their result the current project.
    TKvProject& NewProject(ProjectType type = ProjectType::Bills, const QString& title = QStringLiteral("A标"));
    TKvProject& OpenProject(const QString& fileName);
    TKvProject& Project() const;
    void SetCurrentProject(TKvProject& project) { m_project = &project; }

    void Calculate();
    void Save();
    /// Closes the current project without saving, and opens its file again.
    void Reopen();
    void SaveAndReopen();
    void Undo();
    void Redo();

    /// Adds a last child and makes it the current bill.
    TKvBillsItem& AddBill(const BillEntry& entry);
    TKvBillsItem& Bill(int id) const;
    Currency GrandTotal() const;

    /// What the user does in a grid: one undo step, and a refusal is no exception.
    void Type(TlmDataView& view, TlmDataRecord& record, QStringView field, const QString& text);
    void Type(TKvBillsItem& bill, QStringView field, const QString& text);

private:
    std::unique_ptr<Workspace> m_workspace;
    TKvProject* m_project = nullptr;
};

/// Starts with a new bills project.
class BillsProject : public ModelFixture
{
protected:
    void SetUp() override { NewProject(ProjectType::Bills); }
};

/// Starts with a new budget.
class BudgetProject : public ModelFixture
{
protected:
    void SetUp() override { NewProject(ProjectType::Budget); }
};

} // namespace kovalt
