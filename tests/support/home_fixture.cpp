/*
 * Points the home variable at a new temporary folder while the object lives, then puts the earlier
 * value back. The variable belongs to the whole process, so two such objects must be nested, not
 * overlapped.
 */
#include "support/home_fixture.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

constexpr const char* kHomeVariable = "KOVALT_HOME";

} // namespace

TemporaryHome::TemporaryHome()
    : m_previous(qgetenv(kHomeVariable))
{
    // An empty value would send the test to the real folder.
    if (!m_folder.isValid())
        throw FileError(m_folder.errorString());
    qputenv(kHomeVariable, m_folder.path().toLocal8Bit());
}

TemporaryHome::~TemporaryHome()
{
    qputenv(kHomeVariable, m_previous);
}

QString TemporaryHome::HomePath(const QString& relativePath) const
{
    return m_folder.path() + u'/' + relativePath;
}

QString TemporaryHome::WriteHomeFile(const QString& relativePath, QByteArrayView content) const
{
    const QString path = HomePath(relativePath);
    // The folders must exist before the file is written into them.
    CreateFolder(ExtractFilePath(path));
    WriteScratchFile(path, content);
    return path;
}

} // namespace kovalt
