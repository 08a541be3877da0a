/*
 * Decides from a file's header whether this program should open it. The magic is checked first,
 * then the version of the program that wrote the file, and last the notes that the writer left for
 * older programs. The first two refuse with a warning, while a note leaves the choice to the user.
 */
#include "data/archive/compatibility.h"

#include "data/archive/file_header.h"
#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/version.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {

namespace {

constexpr QStringView kUnderstoodVersion = u"10.1.5.1012";
constexpr QStringView kFirstVersionWithNotesField = u"10.0.4.950";

bool IsTooOld(const TKvFileHeader& header)
{
    const QStringView oldest = SameText(header.Magic(), u"ListsWriter") ? u"4.0.0.0" : QStringView(u"10.0.0.0");
    // A header of ours without a program version counts as too old.
    return header.ProgramVersion().isEmpty() || CompareVersionText(header.ProgramVersion(), oldest, 3) < 0;
}

bool IsTooNew(const TKvFileHeader& header)
{
    // An empty compatibility version sets no demand, so the file passes.
    return !header.CompatVersion().isEmpty() && CompareVersionText(GetAppVersion(), header.CompatVersion()) < 0;
}

bool IsNewerVersion(const QString& version)
{
    const QString full = version.startsWith(u'.') ? u"10"_s + version : version;
    // The field's width may have cut the last note in the middle of a version.
    return ParseVersionText(full) && CompareVersionText(full, kUnderstoodVersion) > 0;
}

void ShowNoDataFile(const QString& fileName, QStringView kind)
{
    ShowWarningMessage(u"文件[%1]不是有效的Kovalt%2！"_s.arg(QFileInfo(fileName).fileName(), kind));
}

} // namespace

bool CheckIsDataFile(const QString& fileName, QStringView kind)
{
    // Stays empty when the read fails, so an unreadable file is refused by the same test of the
    // magic.
    QByteArray start;
    try {
        start = ReadFileStart(fileName, TKvFileHeader::kSize);
    } catch (const FileError&) {
    }
    const bool ours = IsKnownDataFileMagic(TKvFileHeader(start).Magic());
    if (!ours)
        ShowNoDataFile(fileName, kind);
    return ours;
}

bool CheckProgramVersions(const TKvFileHeader& header, const QString& fileName, QStringView kind)
{
    // A text, an empty file or another program's file has no version to speak of.
    if (!IsKnownDataFileMagic(header.Magic())) {
        ShowNoDataFile(fileName, kind);
        return false;
    }
    QString message;
    if (IsTooOld(header))
        message = u"此文件由版本号为[%1]的Kovalt程序创建，本版本不再兼容，请使用原版本程序打开该文件。"_s;
    else if (IsTooNew(header))
        message = u"此文件由版本号为[%1]的Kovalt程序创建，请升级Kovalt到最新版本后再打开该文件。"_s;
    else
        return true;
    ShowWarningMessage(message.arg(header.ProgramVersion()));
    return false;
}

bool CheckCompatibilityNotes(const TKvFileHeader& header)
{
    const bool oldArea = CompareVersionText(header.FileVersion(), kFirstVersionWithNotesField) < 0;
    bool goOn = true;
    for (const QString& note : (oldArea ? header.OldNotes() : header.Notes()).split(u'|', Qt::SkipEmptyParts)) {
        // A note is a list of versions parted by semicolons, a space and then the text. One newer
        // version in the list is enough to ask.
        if (std::ranges::none_of(note.section(u' ', 0, 0).split(u';'), IsNewerVersion))
            continue;
        goOn =
            ConfirmOkCancel(note.section(u' ', 1) + u"。\r\n建议升级到最新版本。\r\n是否继续打开本项目？"_s, u"询问"_s);
        if (!goOn && oldArea)
            break;
    }
    return goOn;
}

QString JoinCompatibilityNotes(const QStringList& notes)
{
    // The fixed note goes first, because a cut at the field's width takes from the end.
    return (QStringList{u"10.1.3.959 项目包含更新的工料机数据,可能造成工料机冲突"_s} + notes).join(u'|');
}

} // namespace kovalt
