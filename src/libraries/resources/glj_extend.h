#pragma once

#include <QHash>
#include <QString>

namespace kovalt {

/// The categories that new project resources get.
class TGLJExtendDM
{
public:
    /// A missing file gives a hint and leaves it empty; one that cannot be read throws.
    void Open(const QString& fileName);
    /// Case is ignored; -1 for a resource that is not listed.
    int GetCategory(QStringView key) const;

private:
    QHash<QString, int> m_categories;
};

TGLJExtendDM& GetGLJExtendDM();

} // namespace kovalt
