/*
 * Holds the groups of conflicts and turns them into rows of text for the two error grids. Columns
 * and lines are matched by position alone, so a change to one list needs the same change in the
 * other.
 */
#include "interchange/metering/error_list.h"

#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

QString GroupLine(int number)
{
    return u"Error%1"_s.arg(number);
}

QString YesNo(bool value)
{
    return value ? u"是"_s : u"否"_s;
}

} // namespace

TXmjErrorNode* TErrorList::FindXmjGroup(const QString& code)
{
    // The result points into the vector, so adding another item group may invalidate it.
    const auto found =
        std::ranges::find_if(m_xmjErrors, [&](const TXmjErrorNode& group) { return SameText(group.code, code); });
    return found == m_xmjErrors.end() ? nullptr : &*found;
}

std::vector<ErrorGridColumn> TErrorList::XmjErrorColumns()
{
    return {{u"编号"_s, 80}, {u"名称"_s, 120}, {u"单位"_s, 50, true}, {u"所属标段"_s, 90}, {u"是否有清单"_s, 45, true}};
}

std::vector<QStringList> TErrorList::XmjErrorLines() const
{
    std::vector<QStringList> lines;
    int number = 0;
    for (const TXmjErrorNode& group : m_xmjErrors) {
        // The number is raised before use, so groups count from Error1. This heading has one cell,
        // fewer than the grid has columns.
        lines.push_back({GroupLine(++number)});
        for (const TErrorDetail& detail : group.details)
            lines.push_back({group.code, detail.name, detail.units, detail.tenderName, YesNo(detail.hasBills)});
    }
    return lines;
}

std::vector<ErrorGridColumn> TErrorList::GclErrorColumns()
{
    return {{u"编号"_s, 80}, {u"名称"_s, 120}, {u"单位"_s, 60, true}, {u"所属标段"_s, 100}};
}

std::vector<QStringList> TErrorList::GclErrorLines() const
{
    std::vector<QStringList> lines;
    // Bill groups are numbered from 1 again, apart from the item groups.
    int number = 0;
    for (const TGclErrorNode& group : m_gclErrors) {
        lines.push_back({GroupLine(++number)});
        for (const TErrorDetail& detail : group.details)
            lines.push_back({detail.code, detail.name, detail.units, detail.tenderName});
    }
    return lines;
}

} // namespace kovalt
