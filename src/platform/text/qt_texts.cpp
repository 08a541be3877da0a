#include "platform/qt_texts.h"

#include "platform/strings.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace kovalt {
namespace {

struct QtText
{
    const char* context;
    const char* source;
    QStringView chinese;
};

// Missing from the translation that Qt 6.4 ships: the file dialog said "Folder" and "xls File". "体积" is its word
// for a file's size, which a user reads as volume.
constexpr QtText kMissingTexts[] = {
    {"QAbstractFileIconProvider", "Folder", u"文件夹"},
    {"QAbstractFileIconProvider", "File Folder", u"文件夹"},
    {"QAbstractFileIconProvider", "%1 File", u"%1 文件"},
    {"QAbstractFileIconProvider", "File", u"文件"},
    {"QAbstractFileIconProvider", "Shortcut", u"快捷方式"},
    {"QAbstractFileIconProvider", "Drive", u"驱动器"},
    {"QFileSystemModel", "Size", u"大小"},
};

} // namespace

QString QtChineseTexts::translate(const char* context, const char* sourceText, const char* disambiguation, int n) const
{
    for (const QtText& text : kMissingTexts) {
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return text.chinese.toString();
    }
    return QTranslator::translate(context, sourceText, disambiguation, n);
}

void UseQtChineseTexts()
{
    auto* translator = new QtChineseTexts(QCoreApplication::instance());
    // Without Qt's translation the texts above still come out in Chinese.
    [[maybe_unused]] const bool loaded =
        translator->load(u"qtbase_zh_CN"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(translator);
}

} // namespace kovalt
