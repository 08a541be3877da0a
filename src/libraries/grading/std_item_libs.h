#pragma once

#include "libraries/bills/bills_lib.h"

#include <QStringList>

namespace kovalt {

/// The two standard libraries against which bills are graded: the item library (分项清单), whose items carry a section
/// code, and the bill-of-quantities library (工程量清单), whose items carry a sub-item code. Both are read whole.
class TKvStdItemLibData
{
public:
    /// The titles of the item libraries that section [BillsGrade] of the settings offers, in key order.
    static QStringList ListItemLibraries();
    /// The library files that a project of that type is graded against by default.
    void LoadDefaultPaths(int projType);

    const QString& ItemLibPath() const { return m_itemLibPath; }
    const QString& BQLibPath() const { return m_bqLibPath; }
    void SetItemLibPath(const QString& path) { m_itemLibPath = path; }
    void SetBQLibPath(const QString& path) { m_bqLibPath = path; }

    /// "Data/<title>.dat" of the program folder, reopened. A missing file is named, and the open one stays.
    bool SelectItemLibrary(const QString& title);
    // Each names a missing file or one that is no library, and then leaves the open library as it was.
    bool OpenItemLibrary();
    bool OpenBQLibrary();
    bool OpenLibraries();
    bool LibrariesOpen() const { return m_itemLib.IsOpen() && m_bqLib.IsOpen(); }

    const TStdBillsTree& ItemTree() const { return m_itemLib.Tree(); }
    /// Exact, on the item library's `Code`.
    const StdBillRecord* FindItem(const QString& code) const;
    /// Exact, on the bill-of-quantities library's `B_Code`.
    const StdBillRecord* FindBQItem(const QString& bCode) const;
    /// The first item of the item library, in tree order, with both codes, ignoring case.
    const TStdBillNode* FindByCode(const QString& code, const QString& bCode) const;

private:
    static bool OpenLibrary(TBillsLibData& library, const QString& path);

    QString m_itemLibPath;
    QString m_bqLibPath;
    TBillsLibData m_itemLib;
    TBillsLibData m_bqLib;
};

/// The section-code prefixes of numbered items (XX), for a project type; read from "Data/XXItem.dll", a text file.
/// Nothing when the file is missing, which the user is told.
std::optional<QStringList> LoadXXPrefixes(int projType);

} // namespace kovalt
