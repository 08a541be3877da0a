/*
 * Runs random edits, undos, redos and saves on two linked trees over one table, and checks after
 * each round that both still equal a plain model made of child lists. An edit goes to the trees or
 * a record first and to the model only if it was accepted. During undo and redo the history's
 * hooks bring the nodes back in line with the records, while the model is simply replaced by a
 * copy kept under the operation's number.
 */
#include "tree_fixture.h"

#include "data/history/operation_manager.h"

#include <map>
#include <random>

namespace kovalt::test {
namespace {

/// The same tree as lists of children.
struct PlainTree
{
    // Even a childless node has an entry, which the lookups with at() rely on; kNoNode is the
    // parent of the top level.
    std::map<int, std::vector<int>> children{{kNoNode, {}}};
    std::map<int, int> amounts;

    // Searches the lists for the one that holds the ID. The hit is dereferenced straight away, so
    // the ID must be in the model, and kNoNode must not be passed.
    int ParentOf(int id) const
    {
        return std::ranges::find_if(children, [id](const auto& e) { return std::ranges::count(e.second, id); })->first;
    }
    /// The sibling at a distance, or none.
    int Sibling(int id, int distance) const
    {
        const std::vector<int>& siblings = children.at(ParentOf(id));
        const auto index = std::ranges::find(siblings, id) - siblings.begin() + distance;
        return index >= 0 && index < std::ssize(siblings) ? siblings[index] : kNoNode;
    }
    bool LiesIn(int id, int branch) const { return id != kNoNode && (id == branch || LiesIn(ParentOf(id), branch)); }

    // Goes before next, or to the end when next is kNoNode, as find then returns the end of the
    // list. The bracket lookups give a new ID an empty list and a zero amount, but leave those of
    // a moved ID as they were.
    void Insert(int id, int parent, int next)
    {
        children[parent].insert(std::ranges::find(children[parent], next), id);
        children[id];
        amounts[id];
    }
    void Move(int id, int parent, int next)
    {
        // Leaves the old list first: with the ID in two places, ParentOf could not tell which
        // parent is meant.
        std::erase(children[ParentOf(id)], id);
        Insert(id, parent, next);
    }
    void DeleteChildren(int id)
    {
        // Loops over a copy, because Delete takes each child out of the very list being walked.
        for (const int child : std::vector(children[id]))
            Delete(child);
    }
    void Delete(int id)
    {
        DeleteChildren(id);
        std::erase(children[ParentOf(id)], id);
        children.erase(id);
        amounts.erase(id);
    }
    // Later siblings become the node's last children, then the node follows its former parent. In
    // 1(2 3(4 5) 6) 7, raising 3 gives 1(2 3(4 5 6)) 7 and then 1(2) 3(4 5 6) 7. A top-level node
    // has no parent to look up and must not be passed.
    void UpLevel(int id)
    {
        const int parent = ParentOf(id);
        while (Sibling(id, 1) != kNoNode)
            Move(Sibling(id, 1), id, kNoNode);
        Move(id, ParentOf(parent), Sibling(parent, 1));
    }

    std::string Outline(int parent = kNoNode) const
    {
        std::string text;
        for (const int id : children.at(parent))
            text += (text.empty() ? "" : " ") + std::to_string(id) +
                    (children.at(id).empty() ? "" : '(' + Outline(id) + ')');
        return text;
    }
};

class RandomTreeEdits : public testing::TestWithParam<int>
{
protected:
    using Direction = TlmOperationManager::Direction;

    RandomTreeEdits()
    {
        // The index must exist before linkedView names it. The other view is given none, so the
        // two trees reach the same records by different routes.
        table.AddIndex(u"byParent", u"ParentID;ID");
        linkedView.SetIndexName(u"byParent"_s);
        tree.SetDataView(&view);
        tree.SetActive(true);
        linked.SetDataView(&linkedView);
        linked.SetActive(true);
        linked.LinkTree(tree, TlmIDTree::Structure::Copy);
        history.AddDataSet(table);
        history.OnAfterUndoRecord = [this](const HistoryStep& step) { Follow(step, Direction::Undo); };
        history.OnAfterRedoRecord = [this](const HistoryStep& step) { Follow(step, Direction::Redo); };
    }

    /// What the owner of a tree does in the history's hooks.
    void Follow(const HistoryStep& step, Direction direction)
    {
        const bool undo = direction == Direction::Undo;
        auto* const record = static_cast<OutlineRecord*>(step.record);
        // A move is replayed from one of its two phases: undo uses the Before entry with the old
        // position, redo the After entry with the new one. The other entry is passed over.
        if (const auto* move = step.DataAs<TlmTreeOperation>()) {
            if (undo && move->phase == TlmTreeOperation::Phase::Before)
                tree.RestoreNodePosition(move->nodeId, move->oldParentId, move->oldNextSiblingId);
            else if (!undo && move->phase == TlmTreeOperation::Phase::After)
                tree.RestoreNodePosition(move->nodeId, move->newParentId, move->newNextSiblingId);
        } else if (!record->IsInDataSet()) {
            if (OutlineNode* node = tree.NodeOf(record))
                node->Delete(NodeRecords::Keep);
        } else if (!record->TreeNode() &&
                   (undo ? step.kind == HistoryKind::Deleted : step.kind == HistoryKind::Changed)) {
            // The record is back in the table but has no node. Its own fields supply the position,
            // so nothing needs writing back.
            tree.InsertNode(record->ID(), record->ParentID(), record->NextID(), record, WriteBack::No);
        }
    }

    int Pick(int count) { return static_cast<int>(random() % count); }
    int AnyId() { return tree.Count() > 0 ? tree.GetNode(Pick(tree.Count()))->ID() : kNoNode; }
    int AnyParent() { return Pick(4) == 0 ? kNoNode : AnyId(); }
    // Three siblings offer four places: before each of them, or index 3, which yields kNoNode and
    // means the end.
    int AnyPlaceUnder(int parent)
    {
        const std::vector<int>& siblings = model.children[parent];
        const int index = Pick(static_cast<int>(siblings.size()) + 1);
        return index < std::ssize(siblings) ? siblings[index] : kNoNode;
    }

    void Add(TlmIDTree& editor)
    {
        const int parent = AnyParent();
        const int next = AnyPlaceUnder(parent);
        model.Insert(editor.Add(parent, next)->ID(), parent, next);
    }

    void Move(TlmIDTree& editor, int id)
    {
        const int parent = AnyParent();
        const int next = AnyPlaceUnder(parent);
        // A node can go neither into its own branch nor before itself. The tree must refuse and
        // stay as it was, so the model is left alone.
        if (model.LiesIn(parent, id) || next == id) {
            EXPECT_THROW(editor.MoveNode(id, parent, next), ElmTree);
            return;
        }
        editor.MoveNode(id, parent, next);
        model.Move(id, parent, next);
    }

    void SetAmount(int id)
    {
        OutlineRecord& record = *tree.FindNode(id)->GetRecord();
        const RecordEdit edit(record);
        record.SetAmount(Pick(1000));
        if (Pick(3) == 0)
            record.Cancel();
        else
            model.amounts[id] = record.Amount();
    }

    void Edit(TlmIDTree& editor)
    {
        const int id = AnyId();
        const int choice = Pick(11);
        if (id == kNoNode || choice >= 10)
            return Add(editor);
        TlmIDTreeNode& node = *editor.FindNode(id);
        const int parent = model.ParentOf(id);
        const int previous = model.Sibling(id, -1);
        const int next = model.Sibling(id, 1);
        // The model follows only when the tree reports success; after a refusal no later branch
        // matches the same choice. MoveDown is modelled as the next sibling moving before the
        // node: lowering 2 in 2 3 6 moves 3 and gives 3 2 6.
        if (choice == 0 && editor.DeleteNode(&node))
            model.Delete(id);
        else if (choice == 1 && node.UpLevel())
            model.UpLevel(id);
        else if (choice == 2 && node.DownLevel())
            model.Move(id, previous, kNoNode);
        else if (choice == 3 && node.MoveUp())
            model.Move(id, parent, previous);
        else if (choice == 4 && node.MoveDown())
            model.Move(next, parent, id);
        else if (choice == 5 || choice == 6)
            Move(editor, id);
        else if (choice == 7)
            SetAmount(id);
        else if (choice == 8)
            node.SetExpanded(!node.GetExpanded());
        else if (choice == 9 && node.DescendantCount() < 4) {
            editor.DeleteChildren(&node);
            model.DeleteChildren(id);
        }
    }

    /// False when it was taken back.
    bool Command()
    {
        const PlainTree before = model;
        UndoStep step(history, u"edit"_s);
        Add(tree); // no command is without effect
        {
            std::optional<BulkUpdate> bulk;
            if (Pick(5) == 0)
                bulk.emplace(table);
            for (int edits = 1 + Pick(3); edits > 0; --edits)
                Edit(Pick(4) == 0 ? linked : tree);
        }
        // Seven of eight commands stand. The step goes out of scope on return, and the test reads
        // the operation's number after that.
        if (Pick(8) != 0)
            return true;
        step.Cancel();
        model = before;
        return false;
    }

    std::mt19937 random{static_cast<unsigned>(GetParam())};
    // The order of these members matters: views need the table, and the mirrors, destroyed before
    // the trees, can still remove themselves as listeners.
    OutlineTable table;
    TlmDataView view{&table};
    TlmDataView linkedView{&table};
    OutlineTree tree;
    OutlineTree linked;
    RowMirror mirror{tree};
    RowMirror linkedMirror{linked};
    TlmOperationManager history;
    PlainTree model;
};

TEST_P(RandomTreeEdits, LeaveTreesAndRecordsEqualToAPlainModel)
{
    // The model around each operation, by its number.
    std::map<int, PlainTree> after;
    std::map<int, PlainTree> before;
    for (int round = 0; round < 1500; ++round) {
        const auto undoable = history.GetOperationList(Direction::Undo);
        const auto redoable = history.GetOperationList(Direction::Redo);
        const int choice = Pick(10);
        if (choice < 3 && !undoable.empty()) {
            // Undoing an operation takes back the newer ones too. If the list starts with 9, 8, 7,
            // then Undo(7) must lead to the model from before 7.
            const int number = undoable[Pick(std::min<int>(undoable.size(), 3))].number;
            history.Undo(number);
            model = before.at(number);
        } else if (choice < 6 && !redoable.empty()) {
            history.Redo();
            model = after.at(redoable.front().number);
        } else if (choice == 6) {
            table.AcceptChanges();
            table.Save();
        } else if (const PlainTree start = model; Command()) {
            const int number = history.GetOperationList(Direction::Undo).front().number;
            before[number] = start;
            after[number] = model;
        }

        SCOPED_TRACE(round);
        ASSERT_EQ(Outline(tree), model.Outline());
        ASSERT_EQ(Outline(linked), model.Outline());
        ASSERT_TRUE(IsSound(tree, mirror));
        ASSERT_TRUE(IsSound(linked, linkedMirror));
        for (const auto& [id, amount] : model.amounts)
            ASSERT_EQ(table.Locate(u"ParentID;ID", {model.ParentOf(id), id})->Amount(), amount);
    }
}

// Range leaves out its end, so the seeds are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomTreeEdits, testing::Range(1, 5));

} // namespace
} // namespace kovalt::test
