#pragma once

#include "platform/sqlite.h"
#include "projects/catalogue/manage_projects.h"

namespace kovalt {

/// The price differences of several sections on one axis of 60 periods, in a private database that reports read in
/// place of the project's.
class TPriceDiffGatherModel
{
public:
    /// Gathers the sections in their order; a later one overwrites an earlier one where their periods meet. The
    /// headings and price calculations are those of `project`.
    TPriceDiffGatherModel(TKvProject& project, const std::vector<TProjChapterSum>& sections);

    SqlDatabase& Connection() { return m_database; }

private:
    SqlDatabase m_database;
};

} // namespace kovalt
