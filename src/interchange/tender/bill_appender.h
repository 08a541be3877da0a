#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace kovalt {

class TKvBillsRecord;
class TKvProject;

/// Adds bills that an import has read, as the last children of their parents, in one go: the records are written with
/// their links and the tree is built from them at the end, which keeps a large import quick.
class BillAppender
{
public:
    using Fill = std::function<void(TKvBillsRecord&)>;

    explicit BillAppender(TKvProject& project);

    /// Returns the new bill's ID, which later bills may name as their parent. A fixed bill is given its own ID.
    int Append(int parentId, Fill fill, std::optional<int> fixedId = {});
    /// Writes what was appended.
    void Write();

private:
    struct Pending
    {
        int id;
        int parentId;
        Fill fill;
    };

    TKvProject& m_project;
    int m_nextId;
    std::vector<Pending> m_pending;
};

/// Deletes every bill below the bill, with what belongs to them, and builds the tree anew from the records left.
void DeleteBillsBelow(TKvProject& project, int parentId);

} // namespace kovalt
