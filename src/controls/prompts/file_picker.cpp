#include "controls/prompts/file_picker.h"

#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kovalt {
namespace {

QString FirstSuffixOf(const QString& nameFilter)
{
    static const QRegularExpression firstPattern(uR"(\(\*\.(\w+)[^(]*$)"_s);
    return firstPattern.match(nameFilter).captured(1);
}

// Qt takes whatever follows a dot for an extension, as in "K12.5改线", and would then replace it or add none.
QString WithSuffix(const QString& name, const QString& suffix)
{
    static const QRegularExpression extension(uR"(\.[A-Za-z][A-Za-z0-9]*$)"_s);
    const bool isComplete = suffix.isEmpty() || ExtractFileName(name).isEmpty() || name.contains(extension);
    return isComplete ? name : name + u'.' + suffix;
}

QString& LastChosenFolder()
{
    static QString folder;
    return folder;
}

// A folder that is not made yet, such as the output folder of a new user, gives way to the nearest one that is.
QString NearestExistingFolder(const QString& folder)
{
    QString path = QDir(folder).absolutePath();
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return {};
        path = parent;
    }
    return path;
}

// A dialog that names no folder starts where the user last chose a file, at first in the user folder: the folder the
// program happened to be started from means nothing to the user.
QString StartFolder(const QString& requested)
{
    if (!requested.isEmpty())
        if (QString folder = NearestExistingFolder(NormalizePath(requested)); !folder.isEmpty())
            return folder;
    const QString& last = LastChosenFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : GetAppPath();
}

} // namespace

FilePicker::FilePicker(FileAction action, const FileRequest& request, QWidget* parent)
    : QFileDialog(parent, request.title, StartFolder(request.folder))
{
    SetUpFor(action);
    connect(this, &QDialog::accepted, this, [this] { LastChosenFolder() = directory().absolutePath(); });
    if (const QStringList filters = ToNameFilters(request.filter); !filters.isEmpty()) {
        setNameFilters(filters);
        selectNameFilter(filters.value(request.filterIndex));
    }
    if (!request.defaultExt.isEmpty()) {
        setDefaultSuffix(request.defaultExt.section(u'.', -1));
        connect(this, &QFileDialog::filterSelected, this, &FilePicker::FollowFileType);
    }
    const QString name = NormalizePath(request.fileName);
    const QString suffix = defaultSuffix().isEmpty() ? FirstSuffixOf(selectedNameFilter()) : defaultSuffix();
    selectFile(action == FileAction::Save ? WithSuffix(name, suffix) : name);
}

std::optional<FileChoice> FilePicker::Choice() const
{
    QStringList paths = selectedFiles();
    if (paths.isEmpty())
        return {};
    if (acceptMode() == AcceptSave)
        paths.first() = WithSuffix(paths.first(), defaultSuffix());
    return FileChoice{paths, std::max(0, static_cast<int>(nameFilters().indexOf(selectedNameFilter())))};
}

void FilePicker::SetUpFor(FileAction action)
{
    switch (action) {
    case FileAction::Open:
        setFileMode(ExistingFile);
        break;
    case FileAction::OpenSeveral:
        setFileMode(ExistingFiles);
        break;
    case FileAction::Save:
        setAcceptMode(AcceptSave);
        setOption(DontConfirmOverwrite);
        break;
    case FileAction::PickFolder:
        setFileMode(Directory);
        setOption(ShowDirsOnly);
        break;
    }
}

void FilePicker::FollowFileType(const QString& nameFilter)
{
    if (const QString suffix = FirstSuffixOf(nameFilter); !suffix.isEmpty())
        setDefaultSuffix(suffix);
}

QStringList ToNameFilters(const QString& filter)
{
    static const QRegularExpression listedPatterns(uR"(\s*[(（]\s*\*[^)）]*[)）]\s*$)"_s);
    const QStringList parts = filter.split(u'|');
    QStringList nameFilters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        patterns.replaceInStrings(u"*.*"_s, u"*"_s); // a name need not have a dot here
        patterns.removeDuplicates();
        nameFilters << u"%1 (%2)"_s.arg(QString(parts[i]).remove(listedPatterns), patterns.join(u' '));
    }
    return nameFilters;
}

} // namespace kovalt
