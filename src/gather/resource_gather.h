#pragma once

#include "gather/gather_sections.h"
#include "gather/gather_table.h"
#include "platform/strings.h"

namespace kovalt {

/// Which resources the resource list takes: 0 all, 1 and 2 without semi-finished products, 2 also keeping one row
/// for each price.
enum class ResourceFilter : std::uint8_t { All = 0, WithoutSemiFinished = 1, ByPrice = 2 };

/// Gathers the labour, materials and machines of a construction project's sections: a list with one row per section
/// and resource, and columns with each section's amounts, prices and shares side by side.
class TKvProjGLJGather
{
public:
    explicit TKvProjGLJGather(TManageProjects& catalogue);

    /// The resource list of the ticked sections.
    bool GatherResources(int buildProjectId, const SectionList& sections, ResourceFilter filter, Side side);
    /// One row per resource with a group of columns per section.
    bool GatherResourceColumns(int buildProjectId, const SectionList& sections);
    /// The columns, then a row for every resource and section.
    bool GatherResourceReport(int buildProjectId, const SectionList& sections);

    const SectionList& Sections() const { return m_sections; }
    GatherTable& ResourceList() { return m_list; }
    GatherTable& Columns() { return m_columns; }
    GatherTable& Report() { return m_report; }
    GatherTable& ProjData() { return m_projData; }

private:
    bool TakeSections(int buildProjectId, const SectionList& sections);
    void WriteHeaderRow();

    TManageProjects& m_catalogue;
    int m_buildProjectId = -1;
    SectionList m_sections;
    GatherTable m_list{u"GLJGather"_s};
    GatherTable m_columns{u"GLJGatherD"_s};
    GatherTable m_report{u"GLJForReport"_s};
    GatherTable m_projData{u"GLJProjData"_s};
};

} // namespace kovalt
