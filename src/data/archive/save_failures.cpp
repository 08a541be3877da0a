/*
 * Gathers the failures of a save in the outermost living SaveFailures, which the static Note finds
 * through g_collecting. Lines then turns what was gathered into text for the user.
 */
#include "data/archive/save_failures.h"

#include "platform/strings.h"

#include <QRegularExpression>
#include <QStringList>

namespace kovalt {
namespace {

SaveFailures* g_collecting = nullptr;

QString KindName(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::Project:
    case DataFileKind::FixedBills:
        return u"项目文件"_s;
    case DataFileKind::FeeRate:
        return u"费率文件"_s;
    case DataFileKind::UnitPrice:
        return u"单价文件"_s;
    case DataFileKind::RationLib:
        return u"定额库"_s;
    case DataFileKind::None:
        break;
    }
    return u"文件"_s;
}

// The line already names the file by its title; the path in the reason is a working name the user never chose.
QString WithoutPath(QString reason)
{
    static const QRegularExpression quotedPath(u"文件“[^”]*”"_s);
    return reason.replace(quotedPath, u"文件"_s);
}

} // namespace

SaveFailures::SaveFailures()
    : m_outer(g_collecting)
{
    // A nested object leaves the outer one in place, so its own list stays empty and the failures
    // have to be read from the outer one.
    if (!g_collecting)
        g_collecting = this;
}

SaveFailures::~SaveFailures()
{
    // The end of a nested object must not stop the outer one from collecting.
    if (g_collecting == this)
        g_collecting = nullptr;
}

QString SaveFailures::Lines() const
{
    QStringList lines;
    for (const Failure& failure : m_failures)
        lines << u"%1[%2]：%3"_s.arg(KindName(failure.kind), failure.title, failure.reason);
    return lines.join(u'\n');
}

bool SaveFailures::Note(DataFileKind kind, const QString& title, const QString& reason)
{
    if (!g_collecting)
        return false;
    // The path is taken out on entry, so Lines can use the stored reason as it is.
    g_collecting->m_failures.push_back({kind, title, WithoutPath(reason)});
    return true;
}

} // namespace kovalt
