/*
 * Gives each file of a package its own path in one folder. Names are compared in lower case, since
 * Windows treats "A.zvf" and "a.zvf" as one file.
 */
#include "projects/packages/unpack_names.h"

#include "foundation/files/file_names.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

namespace kovalt {

namespace {

constexpr int kFirstNumber = 2;

} // namespace

UnpackNames::UnpackNames(QString folder)
    : m_folder(WithTrailingSlash(std::move(folder)))
{
}

QString UnpackNames::Claim(const QString& storedName)
{
    const QString name = SanitizeFileName(ExtractFileName(NormalizePath(storedName)));
    const QString key = name.toLower();
    QString claimed = name;
    if (m_taken.contains(key)) {
        const QFileInfo parts(name);
        const QString title = parts.completeBaseName();
        const QString suffix = parts.suffix().isEmpty() ? QString() : u'.' + parts.suffix();
        if (!m_nextNumber.contains(key))
            m_nextNumber.insert(key, kFirstNumber);
        int& number = m_nextNumber[key];
        // Three records named "a.zvf" give "a.zvf", "a(2).zvf" and "a(3).zvf". A number whose name
        // is already taken, as by a record stored as "a(2).zvf", is passed over.
        do
            claimed = u"%1(%2)%3"_s.arg(title).arg(number++).arg(suffix);
        while (m_taken.contains(claimed.toLower()));
    }
    m_taken.insert(claimed.toLower());
    return m_folder + claimed;
}

} // namespace kovalt
