#pragma once

#include "libraries/bills/bills_lib.h"

#include <QHash>
#include <QString>

namespace kovalt {

class TdsGatherTree;
class TTempGclTree;
class TTempGclNode;

/// Maps every leaf bill of every section onto the template of bills, which takes its structure from a standard bills
/// library: a bill that the library lacks is placed under its nearest relative there.
class TTempGather
{
public:
    /// Throws when the library cannot be read.
    explicit TTempGather(const QString& standardFileName);

    void Gather(TdsGatherTree& gatherTree, TTempGclTree& tempTree);

private:
    TTempGclNode* ParentFor(const QString& code);
    TTempGclNode* TemplateOf(const TStdBillNode& libraryBill);
    TTempGclNode* CodeOnlyNode(const QString& code);
    TTempGclNode* NeighbourChapterParent(const QString& code);
    const TStdBillNode* FindLibraryBill(const QString& code) const;

    TBillsLibData m_library;
    QHash<QString, const TStdBillNode*> m_libraryByCode; // the first of each folded code, in library order
    TTempGclTree* m_tempTree = nullptr;
};

} // namespace kovalt
