#pragma once

#include <QString>

#include <map>

namespace kovalt {

class TKvBillsUnitPriceLib;
class TKvProject;

/// The unit-price files that single bills have chosen for themselves, by the ID of the bill.
class TKvGLJPriceLibs
{
public:
    explicit TKvGLJPriceLibs(TKvProject& project);

    /// Null when the bill has none, or its file could not be opened.
    TKvBillsUnitPriceLib* Find(int billId) const;

    /// Follows the column `GLJPriceLib`; files that it still names stay open.
    void LoadPriceLibs();
    void SetBillPriceLib(int billId, const QString& fileName);
    void Release(int billId);
    void Clear();

private:
    struct Entry
    {
        QString fileName;
        TKvBillsUnitPriceLib* lib = nullptr;
    };

    TKvProject& m_project;
    std::map<int, Entry> m_entries;
};

} // namespace kovalt
