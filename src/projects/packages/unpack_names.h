#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace kovalt {

// Names for the files of a package as they are unpacked into one fresh folder: the stored name made harmless, and
// for a later file whose name comes out the same, the name with the next free number. Each number is tried once, so
// a package of thousands of records of one name unpacks in a time that grows with their number, not its square.
class UnpackNames
{
public:
    explicit UnpackNames(QString folder);

    // The path in the folder for the stored name, which may carry folders of its own.
    QString Claim(const QString& storedName);

private:
    QString m_folder;
    QSet<QString> m_taken;
    QHash<QString, int> m_nextNumber;
};

} // namespace kovalt
