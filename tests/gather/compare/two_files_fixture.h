#pragma once

#include "../gather_fixture.h"
#include "gather/compare/project_compare.h"

namespace kovalt {

/// A submitted and an audited bills project, both open, built in the test.
class TwoFiles : public GatherFixture
{
protected:
    struct Resource
    {
        QString code, name, unit;
        int type = 4;
        double amount = 0, price = 0;
        bool main = false;
    };

    void SetUp() override;
    TKvProjectCompareDM& Module() { return m_module; }
    TKvProject& Submitted() const { return *m_submitted; }
    TKvProject& Audited() const { return *m_audited; }
    QString SubmittedFile() const;
    QString AuditedFile() const;

    /// Makes the project the one that the next additions go to.
    void Into(TKvProject& project);
    void AddResource(const Resource& resource);

    /// The rows of a sheet in its view's order.
    static std::vector<TlmDataRecord*> RowsOf(GatherTable& sheet) { return sheet.Rows(); }

private:
    TKvProjectCompareDM m_module;
    TKvProject* m_submitted = nullptr;
    TKvProject* m_audited = nullptr;
};

} // namespace kovalt
