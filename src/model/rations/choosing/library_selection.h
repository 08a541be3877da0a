#pragma once

#include <QStringList>

#include <optional>
#include <vector>

namespace kovalt {

class TKvProjectRationLibs;

/// The list of a project's ration libraries while the user changes it. Nothing reaches the project before Apply.
/// What is refused has been explained to the user.
class LibrarySelection
{
public:
    struct Row
    {
        std::optional<int> id; // none for a library that is not attached yet
        QString fileName;
        bool selected = true;
        bool used = false;

        QString Name() const;
    };

    static constexpr int kMostLibraries = 20;

    explicit LibrarySelection(TKvProjectRationLibs& libs);

    const std::vector<Row>& Rows() const { return m_rows; }

    void Add(const QStringList& paths);
    void Remove(int index);
    /// The library keeps its ID, so its rations read the new file.
    void Replace(int index, const QString& path);
    void SetSelected(int index, bool selected) { m_rows.at(index).selected = selected; }

    void Apply();

private:
    const Row* FindByName(const QString& path) const;
    void ChooseActiveLib();

    TKvProjectRationLibs& m_libs;
    std::vector<Row> m_rows;
};

} // namespace kovalt
