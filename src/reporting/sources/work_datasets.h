#pragma once

#include <memory>

namespace kovalt {

class TKvProject;
class TlmDataView;

/// How deep a table of bills goes.
enum class BillsLevel { Xiang, Mu, Jie, XiMu, All, WithoutListItems };

/// The tables that some templates print and that no project file holds. Each call builds its table afresh from the
/// project in memory; the view is good until the next such call.
class TReportTempDataSets
{
public:
    explicit TReportTempDataSets(TKvProject& project);
    ~TReportTempDataSets();

    TlmDataView& BuildProjInfo();
    /// The bills that have equipment, each leaf followed by its own.
    TlmDataView& BuildBillsDeviceFees();
    /// The fees of the bills under the first top-level one.
    TlmDataView& BuildBillsFees(BillsLevel level);

private:
    struct Tables;

    TKvProject& m_project;
    std::unique_ptr<Tables> m_tables;
};

} // namespace kovalt
