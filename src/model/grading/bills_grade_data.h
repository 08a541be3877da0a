#pragma once

#include "data/tree/id_tree.h"
#include "libraries/grading/std_item_libs.h"
#include "model/bills/bills_record.h"
#include "model/grading/grade_errors.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// One line of the grading statistics: part one, then a group of bills (a chapter of part one, or part two, three,
/// four or the summary) described by the bill whose ID is the group's number.
struct GradeStatLine
{
    int chapterID = 0;
    int serialNo = 0;
    QString code;
    QString name;
    Currency standardGrade;
    Currency deductGrade;
    Currency actureMark;
    Currency totalMark;
    Currency resultMark;
    Currency stdMarkPercent;
    /// -9999 on the part-one line: not counted.
    int ysCount = 0;
    int qdCount = 0;
    Currency actureMarkPercent;

    bool operator==(const GradeStatLine&) const = default;
};

struct GradeStatTotal
{
    Currency standardGradeTotal;
    Currency deductGradeTotal;
    Currency resultMarkTotal;
    Currency additionalMark;
    Currency qualityMark;
    int ysCountTotal = 0;
    int qdCountTotal = 0;

    bool operator==(const GradeStatTotal&) const = default;
};

/// Grades a project's bills against the standard item libraries, lets the user mark and ignore errors, and keeps the
/// statistics of the last run in the tables `GradeStat` and `GradeStatTotal`.
class TKvBillsGradeData : public QObject
{
    Q_OBJECT

public:
    explicit TKvBillsGradeData(TKvProject& project);
    ~TKvBillsGradeData() override;

    TKvProject& Project() const { return m_project; }
    TKvStdItemLibData& StdItemLibs() { return m_libraries; }

    /// The grading columns of the bills, with their edit rules.
    BillsView& lmvGrade() { return m_view; }
    /// Linked to the bills tree.
    TlmIDTree& Tree() { return m_tree; }
    /// Needs the bills open; reads the stored statistics.
    void SetActive(bool active);

    /// Every bill before fixed bill 4 (or to the end when there is none), else the bill and all below it. One undo
    /// step. False, and no bill changes, when a library cannot be opened.
    bool GradeBills(bool all, TKvBillsItem* current = nullptr);
    /// One undo step each; the count matters for the missing-line kinds.
    void MarkGradeError(TKvBillsItem& bill, GradeError kind, int count = 1);
    void IgnoreGradeError(TKvBillsItem& bill, GradeError kind);
    void ClearUserFlags();

    /// The section-code prefixes of numbered items; read in the regional variant.
    void LoadXXItems();
    const QStringList& XXPrefixes() const { return m_xxPrefixes; }
    void SetXXPrefixes(QStringList prefixes) { m_xxPrefixes = std::move(prefixes); }

    /// Writes the bills to the database and sums their grades there.
    void CalculateStatistics();
    const std::vector<GradeStatLine>& Statistics() const { return m_lines; }
    const GradeStatTotal& Totals() const { return m_total; }
    bool IsModified() const { return m_statsModified; }
    void SaveStatistics();

signals:
    void StatChanged();

private:
    void LinkToBills();
    void LoadStatistics();

    TKvProject& m_project;
    TKvStdItemLibData m_libraries;
    BillsView m_view;
    TlmIDTree m_tree;
    QStringList m_xxPrefixes;
    std::vector<GradeStatLine> m_lines;
    GradeStatTotal m_total;
    bool m_statsModified = false;
    QMetaObject::Connection m_followingBills;
};

/// At most 5.
Currency AdditionalMarkOf(int superscaleSections, int superscaleSubItems);
/// At most 100.
Currency QualityMarkOf(Currency resultMarkTotal, Currency additionalMark);

/// The statistics group of a bill, by the fixed bills above it.
int GradeGroupOf(const TKvBillsItem& bill);

} // namespace kovalt
