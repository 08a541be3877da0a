#pragma once

#include <QStringList>

namespace kovalt {

class LibraryResourceRecord;

/// What the caller of the resource picker asks for. 0 sets no limit.
struct ResourceLimits
{
    /// The number of the only ResourceType whose categories may be entered.
    int type = 0;
    /// The number of the MaterialCategory that is preselected and fixed.
    int calculateType = 0;
    /// The category to start on.
    int detailType = 0;

    bool WantsMix() const;
    /// The category in which the list opens: a bought mix stands among the materials, not beside the mix it replaces.
    int StartDetailType() const;
    bool FixesMaterialCategory() const;
    /// By the type of a node of the type tree; 0 is that of its root.
    bool MayEnter(int nodeType) const;
    /// In place of a mix there can only be a mix, or ready-mixed concrete.
    bool MayTick(const LibraryResourceRecord& resource) const;
};

enum class OriginFilter { All, Local, Imported };

/// What the picker's list is narrowed to, besides the node of the type tree.
struct ResourceQuery
{
    ResourceLimits limits;
    int materialCategory = 0;
    /// Any but All needs records of the user's library.
    OriginFilter origin = OriginFilter::All;
    QString code;
    QStringList nameWords;

    bool Accepts(const LibraryResourceRecord& resource) const;
};

} // namespace kovalt
