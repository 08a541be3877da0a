#pragma once

#include "model/project/project_type.h"

#include <QStringList>

#include <vector>

namespace kovalt {

class TKvProject;

struct InitialBill
{
    int id = 0;
    int parentId = -1;
    QString code;
    QString name;
    QString units;
    bool isPreDefine = false;
    QString formula;
    QString bCode;
    bool isQDYS = false;
};

/// The bills that a new project starts with, from a text file with one section for each kind of project.
class TKvInitBillsManager
{
public:
    /// Throws for a missing file or a malformed heading.
    explicit TKvInitBillsManager(const QString& fileName);

    /// In file order; none when there is no such section.
    std::vector<InitialBill> LoadSection(const QString& templateName, ProjectType type, int minorType) const;

    /// Replaces all bills of a project whose tree is inactive.
    void WriteToDataSet(TKvProject& project) const;

private:
    struct Section
    {
        QString name;
        int type = 0;
        int minorType = -1;
        QStringList rows;
    };

    std::vector<Section> m_sections;
};

} // namespace kovalt
