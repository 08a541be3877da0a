#pragma once

#include "data/archive/file_header.h"

#include <QString>

#include <vector>

namespace kovalt {

/// While one lives, a data file that cannot be written is noted here instead of being reported at once, so that a
/// save of a project and its fee-rate and unit-price files tells the user once, naming each file by its title.
/// Only the outermost one collects.
class SaveFailures
{
public:
    SaveFailures();
    ~SaveFailures();
    SaveFailures(const SaveFailures&) = delete;
    SaveFailures& operator=(const SaveFailures&) = delete;

    bool IsEmpty() const { return m_failures.empty(); }
    /// One line for each file: "费率文件[A标]：磁盘已满".
    QString Lines() const;
    void Clear() { m_failures.clear(); }

    /// False when none is collecting: the caller tells the user itself.
    static bool Note(DataFileKind kind, const QString& title, const QString& reason);

private:
    struct Failure
    {
        DataFileKind kind;
        QString title;
        QString reason;
    };

    std::vector<Failure> m_failures;
    SaveFailures* m_outer = nullptr;
};

} // namespace kovalt
