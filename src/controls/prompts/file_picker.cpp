#include "controls/prompts/file_picker.h"

#include "foundation/messages/file_types.h"
#include "platform/date_time.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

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

/// Names the program's own files by their kind, where the system knows nothing of them.
class FileKinds : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override
    {
        const QString kind = info.isFile() ? FileKindName(info.fileName()) : QString();
        return kind.isEmpty() ? QFileIconProvider::type(info) : kind;
    }
};

enum DetailColumn { kNameColumn, kSizeColumn, kKindColumn, kDateColumn };

/// Dates as the program writes them everywhere else, whatever language the system speaks.
class FileDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == kDateColumn)
            return DateTime::FromQDateTime(files->lastModified(mapToSource(index))).ToString();
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the dialog and its columns for short English texts: a Chinese date and kind were cut.
constexpr QSize kStartSize(900, 540);
constexpr int kPlacesWidth = 150;
constexpr int kNameWidth = 320;
constexpr int kCellPadding = 20;
constexpr qint64 kLargeFileSize = 1'073'000'000;

} // namespace

FilePicker::FilePicker(FileAction action, const FileRequest& request, QWidget* parent)
    : QFileDialog(parent, request.title, StartFolder(request.folder))
    , m_kinds(std::make_unique<FileKinds>())
{
    setIconProvider(m_kinds.get());
    setProxyModel(new FileDates(this));
    MakeRoomForTheDetails();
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

FilePicker::~FilePicker() = default;

void FilePicker::MakeRoomForTheDetails()
{
    const QRect screen = (parentWidget() ? parentWidget()->screen() : this->screen())->availableGeometry();
    resize(kStartSize.boundedTo(screen.size() * 9 / 10));
    if (auto* splitter = findChild<QSplitter*>(u"splitter"_s); splitter && splitter->count() == 2)
        splitter->setSizes({kPlacesWidth, width() - kPlacesWidth});

    auto* details = findChild<QTreeView*>(u"treeView"_s);
    if (!details)
        return;
    const QFontMetrics metrics = details->fontMetrics();
    const auto widthOf = [&metrics](const QStringList& texts) {
        int widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest + kCellPadding;
    };
    const QDateTime lateInTheDay(QDate(2000, 12, 31), QTime(23, 59, 59));
    QHeaderView& columns = *details->header();
    columns.resizeSection(kNameColumn, kNameWidth);
    // Qt's file model writes sizes in the system's language.
    columns.resizeSection(kSizeColumn, widthOf({QLocale::system().formattedDataSize(kLargeFileSize)}));
    columns.resizeSection(kKindColumn, widthOf(FileKindNames() << m_kinds->type(QFileInfo(GetAppPath()))));
    columns.resizeSection(kDateColumn, widthOf({DateTime::FromQDateTime(lateInTheDay).ToString()}));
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
