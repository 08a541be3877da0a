#pragma once

#include <QString>
#include <QtGlobal>

namespace kovalt {

/// A file that this program keeps beside another for as long as it works on that one, such as the copy of a file as
/// it was opened: held open under a shared lock while the object lives, so that another program can tell it from one
/// that a killed program left behind. The file is neither made nor removed here.
class HeldFile
{
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    Q_DISABLE_COPY_MOVE(HeldFile)

private:
    int m_descriptor;
};

/// Removes the files of the folder that match the pattern and that no living program holds. Where locks do not work,
/// as on some network folders, nothing is removed.
void RemoveUnheldFiles(const QString& folder, const QString& pattern);

} // namespace kovalt
