/*
 * Creates the submitted and the audited project that the comparison tests share, and gives the
 * tests their file names. Both stay open; Into() decides which one the next additions reach, and
 * AddResource() writes to that one.
 */
#include "two_files_fixture.h"

#include "model/project/project_base_data.h"
#include "platform/sqlite.h"

namespace kovalt {

void TwoFiles::SetUp()
{
    m_submitted = &NewProject(ProjectType::Bills, u"原报"_s);
    m_submitted->BaseData().FlushData();
    m_audited = &NewProject(ProjectType::Bills, u"审核"_s);
    m_audited->BaseData().FlushData();
}

QString TwoFiles::SubmittedFile() const
{
    return m_submitted->BaseData().FileName();
}

QString TwoFiles::AuditedFile() const
{
    return m_audited->BaseData().FileName();
}

void TwoFiles::Into(TKvProject& project)
{
    SetCurrentProject(project);
}

void TwoFiles::AddResource(const Resource& resource)
{
    // Each ID is 1000 above the largest present, and COALESCE covers an empty table. The one price
    // fills BasePrice, BudgetPrice and TenderPrice, the one amount both Amount and TenderAmount.
    Project().GetConnection().Execute(
        u"INSERT INTO ProjectGLJ (ID, Code, LibID, Name, Specs, Unit, Amount, BasePrice, BudgetPrice, Main, New, "
        "Type, DetailType, SortParam, TenderAmount, TenderPrice) "
        "VALUES ((SELECT COALESCE(MAX(ID), 0) + 1000 FROM ProjectGLJ), ?, 0, ?, '', ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, ?)",
        {resource.code, resource.name, resource.unit, resource.amount, resource.price, resource.price,
         resource.main ? 1 : 0, resource.type, resource.amount, resource.price});
}

} // namespace kovalt
