#pragma once

#include "data/tree/id_tree_node.h"
#include "interchange/xml/xml_port.h"

#include <QHash>

#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

namespace kovalt {

class TKvRationRecord;
class UndoStep;

/// What the file of a takeoff program holds: bills for a bills project, 项目节 items for a budget or estimate, or a
/// three-level bills budget. The texts are those of the attribute `DataType`.
enum class TakeoffDataType { Gcl, Xmj, Fx };

/// One difference between a takeoff file and the selected branch of the bills.
struct TakeoffDifference
{
    std::optional<int> billId;
    std::optional<int> rationId;
    QString operate; // "修改", "增加" or "删除"
    QString kind;    // "清单", "分项", "定额", "量价" or "设备"
    QString code;
    QString name;
    /// The quantities in words: "数量12改10", "工程量5".
    QString quantity;
};

/// A Bills element of the file with its code path, and whether an update or a comparison has matched it to a bill.
struct TXMLNodeRec
{
    const XmlElement* element = nullptr;
    QString path;
    bool matched = false;
};

/// Reads the file of a quantity-takeoff program three ways: an import replaces the bills below the fixed top bills
/// with the file's, an update writes the file's quantities into the matching bills and rations of the selected
/// branch, and a comparison lists where the two differ. The bills project's file is a flat list whose nesting
/// follows from the codes; the others nest their Bills elements.
class TtzslXMLPort : public TXMLPort
{
public:
    /// Replaces the bills below the fixed bills 1 to 4 with those of the file, as one undo step. Refuses, with a
    /// message and nothing changed, a file that is missing, malformed or of another project type.
    void Import() override;
    /// Writes the file's quantities into the selected bill, what lies below it and the bills after it. The caller
    /// holds the undo step. False when the file was refused.
    bool UpdateFromFile();
    /// Replaces the rows with the differences between the file and the selected branch. Changes nothing.
    bool CompareWithFile(std::vector<TakeoffDifference>& rows);

protected:
    /// Finds Info and the BillList; false, with a message, when the file is not one for this project.
    virtual bool ReadHeader();
    /// Loads the file, unless a document was given, and reads its header. A missing file gives no message when
    /// `quietWhenMissing` is set.
    bool LoadFile(bool quietWhenMissing);
    /// A document built in memory takes the place of the file.
    void UseDocument(XmlDocument document);

    const XmlElement* FirstBills() const { return m_firstBills; }
    bool IsGcl() const { return m_dataType == TakeoffDataType::Gcl; }
    void SetFirstBills(const XmlElement* first, TakeoffDataType type)
    {
        m_firstBills = first;
        m_dataType = type;
    }

    /// How an import lays the elements out as bills, before anything is written.
    struct PlannedBill
    {
        const XmlElement* element;
        /// Into the plan; -1 for the bill that receives the branch.
        int parent;
        /// A fixed number that formulas name, or 0 for a new one.
        int fixedId;
    };
    using BillPlan = std::vector<PlannedBill>;
    /// The nested Bills of the element from the child `first` on, with the siblings after it, in tree order.
    BillPlan PlanNestedBills(const XmlElement& container, int first) const;
    /// The flat list after FirstBills, nested by codes, under a bill with the code and name of FirstBills.
    BillPlan PlanFlatBills() const;
    /// Gives the fixed numbers that are taken already, or twice in the plan, a new one instead.
    void ReleaseTakenIDs(std::vector<BillPlan*> plans, const std::unordered_set<int>& leaving) const;
    /// Writes the planned bills under the parent, before the bill `nextSiblingId` or last, with their rations,
    /// drawing quantities and land details. Returns their IDs, in the order of the plan.
    std::vector<int> WriteBills(const BillPlan& plan, int parentId, int nextSiblingId = kNoNode);
    void ReadBillAttributes(const XmlElement& element, TKvBillsItem& bill) const;
    /// The rations, quantity-price items, equipment, drawing quantities and land details of the element.
    void ImportBillRows(const XmlElement& element, const TKvBillsItem& bill);
    /// The number that the fee formulas know the bill by, or 0.
    int FixedIdOf(const XmlElement& element) const;
    /// Refuses, with a message, a plan that would lose part of the file: a Bills element from the child `first` of
    /// the container on, at any depth, that the plan leaves out, a bill that holds both child bills and rations (no
    /// bill can keep both), and a figure written as words.
    bool CheckPlan(const BillPlan& plan, const XmlElement& container, int first) const;
    /// Refuses, with a message, a file whose bill, row or drawing line gives a figure that reads as no number, such
    /// as "一万零五百": it would count as 0.
    bool CheckNumbers(std::span<const XmlElement* const> bills) const;

    QString KeyOf(const XmlElement& element) const;
    /// Code and list code of the element, as a bill's GetBillCodePath joins them.
    QString CodeOf(const XmlElement& element) const { return element.Attribute(u"Code") + ListCodeOf(element); }
    QString ListCodeOf(const XmlElement& element) const { return element.Attribute(BCodeAttribute()); }
    /// Code and list code as the import writes them: a bills project's file has only the list code, which becomes
    /// the bill's code.
    std::pair<QString, QString> ImportedCodes(const XmlElement& element) const;
    /// Where the nested Bills elements begin: after a leading DrawingQuantityList; -1 when there are none.
    static int FirstChildIndex(const XmlElement& element);
    /// The place of FirstBills among the children of its parent.
    int FirstBillsIndex() const;

    /// What a walk over nested Bills elements takes on from the one it has visited.
    template <typename Token>
    struct BillsVisit
    {
        /// Handed to the Bills that the element holds.
        Token children;
        bool followSibling = true;
    };
    /// Visits the Bills elements from the child `first` of the container on, each before the Bills that it holds and
    /// those before its next sibling; an element that is not Bills ends its chain. `visit(element, token)` gets the
    /// token that the element's parent handed on. Loops, however deep or long the file.
    template <typename Token, typename Visit>
    static void WalkNestedBills(const XmlElement& container, int first, Token top, Visit visit)
    {
        struct Pending
        {
            const XmlElement* container;
            int index;
            Token token;
        };
        std::vector<Pending> pending{{&container, first, top}};
        while (!pending.empty()) {
            const Pending at = pending.back();
            pending.pop_back();
            if (at.index < 0 || at.index >= at.container->ChildCount())
                continue;
            const XmlElement& element = at.container->Child(at.index);
            if (element.Name() != u"Bills")
                continue;
            const BillsVisit<Token> next = visit(element, at.token);
            if (next.followSibling)
                pending.push_back({at.container, at.index + 1, at.token});
            pending.push_back({&element, FirstChildIndex(element), next.children});
        }
    }
    /// The budget's parts for the bills 2 to 4 that the file has.
    const std::vector<const XmlElement*>& BudgetParts() const { return m_parts; }

private:
    /// False, with a message, when a figure of the file reads as no number.
    bool BuildNodeRecs();
    std::optional<TXMLNodeRec> TakeMatch(const TKvBillsItem& bill);
    bool SelectedAgreesWithFile(const QString& refusal) const;
    void UpdateBill(TKvBillsItem& bill);
    void UpdateRations(const TKvBillsItem& bill, const XmlElement& element);
    void CompareBill(const TKvBillsItem& bill, std::vector<TakeoffDifference>& rows);
    void CompareRations(const TKvBillsItem& bill, const XmlElement& element, std::vector<TakeoffDifference>& rows);
    void ListUnmatched(std::vector<TakeoffDifference>& rows) const;
    static bool RationMatches(const XmlElement& element, const TKvRationRecord& ration);

    TakeoffDataType m_dataType = TakeoffDataType::Gcl;
    const XmlElement* m_firstBills = nullptr;
    std::vector<const XmlElement*> m_parts;
    std::vector<TXMLNodeRec> m_nodeRecs;
    bool m_documentGiven = false;
    /// The entries by code, list code and name, in file order.
    QHash<QString, QList<int>> m_identities;
};

/// The port's update inside the caller's undo step. Quantities that overflow the totals once they are calculated take
/// the step back, after a message.
void UpdateOrTakeBack(TtzslXMLPort& port, UndoStep& step);

} // namespace kovalt
