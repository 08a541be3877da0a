#pragma once

#include "platform/currency.h"
#include "views/manager/manager_fixture.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

class QPushButton;

namespace kovalt {

class TKvBillsItem;
class TKvProjectGatherForm;

inline const QString kRoad = QStringLiteral("示范路");
/// The national import puts the construction project in a folder of its name.
inline const QString kRoadPath = kRoad + u'\\' + kRoad;
/// Comes from the owner's national-standard file.
inline const QString kFirstSection = QStringLiteral("一标");
/// Comes from the owner's workbook.
inline const QString kSecondSection = QStringLiteral("二标");

/// A section's grand total, its works and the sum of its chapters, as the bills tree holds them.
struct SectionTotals
{
    Currency grandTotal;
    Currency chapters;
    Currency chapterSum;
};

SectionTotals TotalsOf(const TKvProject& project);
/// The chapter of that name, if the project has one.
const TKvBillsItem* ChapterNamed(const TKvProject& project, const QString& name);

/// What an estimator's hands do on the real windows, for a test of a whole day: moving between the user folders of
/// several computers, opening and closing sections of the construction project 示范路, entering rations and
/// properties. The mail holds what passes between the computers.
class DayFixture : public ManagerFixture
{
protected:
    ~DayFixture() override;

    /// A first start on an empty folder of the user's: only the shipped data and the example are there.
    void MoveToNewUserFolder();

    /// From the project manager.
    void OpenSection(const QString& name);
    /// Saves and closes the section in front, and notes its totals, which must add up.
    void CloseSection();
    void SelectRoad();
    int RoadID() const { return NodeAt(m_roadPath).ID(); }
    /// Of the sections of the construction project, as they were closed.
    Currency SumOfSections() const;
    /// Types into the row of that caption on a page of the construction project's properties in the manager.
    void EnterRoadProperty(const QString& page, const QString& caption, const QString& text) const;

    TWQGrid& BillsGrid() const;
    /// The row of the first bill of that name on the bills page.
    int RowNamed(const QString& name) const;
    Currency GrandTotal() const;
    /// Types the code into the blank row below the bill's rations: the bill is priced by them from now on.
    void AddRation(const QString& bill, const QString& code);
    TWQGrid& RationGrid(const QString& name = QStringLiteral("zgRations")) const;
    int CountRations(const TKvBillsItem& top) const;
    void OpenAdjustTab(const QString& caption) const;
    void EnterResourcePage();
    /// The value cell of a grid of names and values.
    static QPoint ValueCell(const TWQGrid& grid, const QString& name);
    static TKvProjectGatherForm& GatherWindow();
    static QList<QPushButton*> ButtonsOf(const QWidget& window, const QString& caption);

    /// For looking at the day: a picture of the window, the main one unless another is named, when KOVALT_SNAPSHOTS
    /// names a folder.
    void Snapshot(const QString& name, QWidget* window = nullptr) const;

    QTemporaryDir m_mail;
    QString m_roadPath = kRoadPath;
    std::map<QString, SectionTotals> m_totals;

private:
    std::vector<std::unique_ptr<TemporaryHome>> m_folders;
};

} // namespace kovalt
