#pragma once

#include "gather/compare/project_compare.h"
#include "support/home_fixture.h"

#include <memory>

namespace kovalt {

class Workspace;

/// The example road as shipped, in a workspace, with a comparison module over it.
class CompareFixture : public HomeFixture
{
protected:
    CompareFixture();
    ~CompareFixture() override;

    Workspace& GetWorkspace() const { return *m_workspace; }
    TKvProjectCompareDM& Module() { return m_module; }
    int RoadID() const { return m_road; }

    /// The bills section, the second bills section and the budget of the example road.
    QString BillsFile() const;
    QString SecondBillsFile() const;
    QString BudgetFile() const;
    /// A copy of a section, listed under the example road with that name.
    QString CopySection(const QString& fileName, const QString& name);

private:
    std::unique_ptr<Workspace> m_workspace;
    TKvProjectCompareDM m_module;
    int m_road = 0;
};

} // namespace kovalt
