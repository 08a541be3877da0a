/*
 * Keeps named sets of report titles, and the titles last checked, in two INI files beside each
 * other. One file holds a list of solution names plus a section of titles for each name; the other
 * holds the current selection. Lists are stored as one value joined by semicolons, so titles pass
 * through AsListItem before they are stored or looked up.
 */
#include "reporting/catalogue/report_solutions.h"

#include "foundation/messages/message_boxes.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kSolutions = u"SOLUTIONS";
constexpr QStringView kSolutionNames = u"SOLUTION_NAME";
constexpr QStringView kSelected = u"SELECTED";
constexpr QStringView kReportNames = u"REPORT_NAME_COLLECTION";

IniFile SolutionsFile()
{
    return IniFile(GetAppPath() + u"BatchSelectSolution.ini"_s);
}

IniFile SelectionFile()
{
    return IniFile(GetAppPath() + u"BatchSelect.ini"_s);
}

// A stored name is not empty, so its section cannot coincide with the SOLUTIONS section that holds
// the names.
QString SectionOf(const QString& solution)
{
    return u"SOLUTIONS_"_s + solution;
}

QStringList ReadList(const IniFile& file, QStringView section, QStringView key)
{
    return file.ReadString(section, key).split(u';', Qt::SkipEmptyParts);
}

// A semicolon would split the title in two when the list is read back, so "A;B " is stored as
// "A；B".
QString AsListItem(QString title)
{
    return title.replace(u';', u'；').trimmed();
}

} // namespace

QStringList ListReportSolutions()
{
    return ReadList(SolutionsFile(), kSolutions, kSolutionNames);
}

QStringList ReportsOfSolution(const QString& name)
{
    return ReadList(SolutionsFile(), SectionOf(name), kReportNames);
}

bool SaveReportSolution(const QStringList& titles, const QString& name)
{
    // Refuses an empty name, blanks at either end, and the characters that would break the joined
    // list, a section header or a quoted value.
    static const QRegularExpression kUnfit(uR"(^\s*$|^\s|\s$|[;\[\]"'\r\n])"_s);
    if (name.contains(kUnfit)) {
        ShowHintMessage(u"方案名称不能为空，也不能含有分号、方括号或引号！"_s);
        return false;
    }
    const QStringList names = ListReportSolutions();
    if (names.contains(name, Qt::CaseInsensitive)) {
        ShowHintMessage(u"请不要输入重复的方案名称！"_s);
        return false;
    }
    QStringList items;
    std::ranges::transform(titles, std::back_inserter(items), AsListItem);
    IniFile file = SolutionsFile();
    file.WriteString(kSolutions, kSolutionNames, (names + QStringList{name}).join(u';'));
    file.WriteString(SectionOf(name), kReportNames, items.join(u';'));
    file.Save();
    return true;
}

void DeleteReportSolution(const QString& name)
{
    QStringList names = ListReportSolutions();
    // An unknown name leaves the file unwritten. The match is by exact case, unlike the check for
    // duplicates on saving.
    if (names.removeAll(name) == 0)
        return;
    IniFile file = SolutionsFile();
    file.WriteString(kSolutions, kSolutionNames, names.join(u';'));
    file.EraseSection(SectionOf(name));
    file.Save();
}

void ApplyReportSolution(const QString& name)
{
    // An unknown name keeps the previous selection. The titles are copied, so deleting the
    // solution later does not change what is checked.
    if (!ListReportSolutions().contains(name))
        return;
    IniFile file = SelectionFile();
    file.WriteString(kSelected, kReportNames, ReportsOfSolution(name).join(u';'));
    file.Save();
}

QStringList LoadCheckedReports()
{
    return ReadList(SelectionFile(), kSelected, kReportNames);
}

bool ListHoldsReport(const QStringList& list, const QString& title)
{
    return list.contains(AsListItem(title));
}

} // namespace kovalt
