/*
 * Keeps a unit-price library open for each bill that names a file of its own. Each map entry
 * stands for one Acquire from the project's library list and is paid back by one Release when it
 * is dropped. LoadPriceLibs follows the records, while SetBillPriceLib changes record and entry
 * together.
 */
#include "model/bills/bill_price_libs.h"

#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/strings.h"

namespace kovalt {

TKvGLJPriceLibs::TKvGLJPriceLibs(TKvProject& project)
    : m_project(project)
{
}

TKvBillsUnitPriceLib* TKvGLJPriceLibs::Find(int billId) const
{
    const auto found = m_entries.find(billId);
    return found == m_entries.end() ? nullptr : found->second.lib;
}

void TKvGLJPriceLibs::LoadPriceLibs()
{
    TKvBillsModule& module = m_project.BillsModule();
    // Runs over a copy, because Release takes the entry out of the map that is being walked.
    for (const auto& [id, entry] : std::map(m_entries)) {
        const TKvBillsRecord* bill = module.FindRecordByID(id);
        if (!bill || bill->GLJPriceLib() != entry.fileName)
            Release(id);
    }
    // A file for which Acquire gives null still gets an entry, so it is not tried again while the
    // column keeps its name.
    for (const TKvBillsRecord& bill : module.lmsBills().Records()) {
        const QString& fileName = bill.GLJPriceLib();
        if (!fileName.isEmpty() && !m_entries.contains(bill.ID()))
            m_entries[bill.ID()] = {fileName, m_project.UnitPriceLibList().Acquire(fileName)};
    }
}

void TKvGLJPriceLibs::SetBillPriceLib(int billId, const QString& fileName)
{
    TKvBillsRecord* bill = m_project.BillsModule().FindRecordByID(billId);
    TKvBillsUnitPriceLib* lib = bill ? m_project.UnitPriceLibList().Acquire(fileName) : nullptr;
    if (!bill || (!lib && !fileName.isEmpty()))
        return;
    // The new file is acquired before this, so a failed opening leaves the bill with its present
    // one.
    Release(billId);
    if (lib)
        m_entries[billId] = {fileName, lib};

    const RecordEdit edit(*bill);
    bill->SetMemoStr(lib ? u"单价文件："_s + lib->GetFileTitle() : QString());
    bill->SetGLJPriceLib(fileName);
}

void TKvGLJPriceLibs::Release(int billId)
{
    if (const auto entry = m_entries.extract(billId))
        m_project.UnitPriceLibList().Release(entry.mapped().lib);
}

void TKvGLJPriceLibs::Clear()
{
    while (!m_entries.empty())
        Release(m_entries.begin()->first);
}

} // namespace kovalt
