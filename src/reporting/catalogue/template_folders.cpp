/*
 * Imports, exports and deletes report templates, each known by its bare file name. CopiesOf turns
 * that name into the three paths that import writes and deletion clears, so both must keep using
 * it to stay in step. Import and export do the work on each file inside RunGuarded, so that one
 * failure does not end the loop.
 */
#include "reporting/catalogue/template_folders.h"

#include "foundation/files/folders.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "reporting/catalogue/template_file.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace kovalt {
namespace {

// The source's folder is dropped, so two files of the same name from different places land on the
// same three copies.
std::array<QString, 3> CopiesOf(const QString& file)
{
    const QString name = ExtractFileName(file);
    return {ReportsFolder() + name, ReportsFolder() + u"OriginalReports/"_s + name, ReservedTemplateFile(file)};
}

bool Confirm(const QString& question)
{
    return ConfirmOkCancel(question, u"询问"_s);
}

} // namespace

QString ReservedTemplateFile(const QString& templateFile)
{
    return ReportsFolder() + u"Reserved/"_s + ExtractFileName(templateFile);
}

bool ImportTemplateFiles(const QStringList& files)
{
    bool any = false;
    bool all = true;
    for (const QString& file : files) {
        const auto copies = CopiesOf(file);
        if (std::ranges::any_of(copies, [](const QString& copy) { return QFile::exists(copy); }) &&
            !Confirm(u"已存在报表模板%1,是否覆盖原模板?"_s.arg(ExtractFileName(file))))
            continue;
        // A declined file never gets here and changes neither flag; when every file is declined,
        // any stays false and so does the result.
        any = true;
        all &= RunGuarded([&] {
            // The bytes are taken before anything is written, so the copies are alike even when
            // the source is itself one of them.
            const QByteArray content = ReadFile(file);
            if (!ReportEntry(file).HasProperties())
                throw FileError(u"“%1”不是有效的报表模板。"_s.arg(ExtractFileName(file)));
            ReadReportTemplate(file); // a damaged file must not replace a sound one
            for (const QString& copy : copies)
                ReplaceFile(copy, content);
        });
    }
    return any && all;
}

void CopyTemplatesToFolder(const QStringList& files, const QString& folder)
{
    for (const QString& file : files) {
        const QString name = ExtractFileName(file);
        const QString target = WithTrailingSlash(folder) + name;
        if (!QFile::exists(target) || Confirm(u"已存在%1,是否覆盖原文件?"_s.arg(name)))
            RunGuarded([&] { CopyFileSafely(file, target); });
    }
}

void DeleteTemplateFile(const QString& file)
{
    for (const QString& copy : CopiesOf(file)) {
        if (QFile::exists(copy) && !QFile::moveToTrash(copy))
            ShowErrorMessage(u"无法删除文件[%1]！"_s.arg(copy));
    }
}

} // namespace kovalt
