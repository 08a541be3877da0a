#pragma once

#include <QString>
#include <QStringList>

namespace kovalt {

class TKvBillsItem;
class TKvStdItemLibData;
class TStdBillNode;

/// Where a bill's path of codes leads in the item library.
struct StdItemMatch
{
    const TStdBillNode* node = nullptr;
    /// The deepest item reached where a level of the bill found no child.
    const TStdBillNode* anchor = nullptr;
};

/// The top-level bill by its ID, then each level below by both codes; a level the user inserted is skipped over.
StdItemMatch MatchStdItem(const TKvStdItemLibData& libraries, const TKvBillsItem& bill);

/// A code under a numbered-item prefix, as the library's item numbered 1: prefix 2-3-5 maps 2-3-5-4-2 to 2-3-5-1-2.
/// Empty when no prefix applies.
QString ResolveXXCode(const QStringList& prefixes, const QString& code);
enum class XXCodeClass { Listed = 1, TooDeep = 2, New = 3 };
XXCodeClass ClassifyXXCode(const TKvStdItemLibData& libraries, const QString& mapped);

/// Names that hold a placeholder or begin with K are never wrong.
bool IsNameExempt(const QString& standardName);
/// Equal after trimming, with full-width brackets as plain ones, ignoring case.
bool SameNameIgnoringBrackets(const QString& a, const QString& b);

/// The walk over a range of bills in tree order. Parents come before their children.
class GradeWalk
{
public:
    GradeWalk(const TKvStdItemLibData& libraries, const QStringList& xxPrefixes);
    void Grade(TKvBillsItem& bill);

private:
    void Reset(TKvBillsItem& bill) const;
    void CheckRepeatsAndDepth(TKvBillsItem& bill);
    void CheckSection(TKvBillsItem& bill);
    void CheckSubItem(TKvBillsItem& bill);
    void CheckQuantities(TKvBillsItem& bill) const;
    void CheckStdName(TKvBillsItem& bill, const QString& standardName) const;
    void CheckStdUnit(TKvBillsItem& bill, const QString& standardUnit);
    void MarkTooDeep(TKvBillsItem& bill) const;
    void AddUnitMissing(TKvBillsItem& bill) const;

    const TKvStdItemLibData& m_libraries;
    const QStringList& m_xxPrefixes;
    // Of the bill being graded.
    bool m_inSummary = false;
    QString m_unitText;
};

} // namespace kovalt
