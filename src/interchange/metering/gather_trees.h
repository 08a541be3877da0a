#pragma once

#include "gather/bills/cache_list_tree.h"

#include <QString>

#include <deque>
#include <map>
#include <vector>

// The trees that the metering export merges the sections of a construction project into: the section items (项目节,
// bills without a bill code) of all sections, and the bills (清单) mapped onto a standard bills library. Each merged
// node keeps, per section, the records it came from.

namespace kovalt {

/// The first fields of the nodes of both trees.
struct MeteringNodeFields
{
    QString code;
    QString name;
    QString units;
    QString memoStr;
    bool hasError = false;
};

/// A drawing number or a position of a section item.
struct TXmjDgnDetail
{
    enum class Kind { DrawingNumber = 1, Position = 2 };

    Kind flag = Kind::DrawingNumber;
    int id = 0;
    QString drawingCode;
    QString tenderName;
    QString pos;
};

/// A drawing-quantity line of a section's bill.
struct TGclDgnDetail
{
    int id = 0;
    QString tenderName;
    QString name;
    QString units;
    double dgnQuantity1 = 0;
    double dgnQuantity2 = 0;
    QString memoStr;
    int tempId = -1;
};

/// A leaf bill of one section.
struct TGclNode
{
    int id = 0;
    QString tenderName;
    QString bCode;
    QString name;
    QString units;
    double price = 0;
    double quantity = 0;
    double totalPrice = 0;
    QString memoStr;
    int tempId = -1;
    std::vector<TGclDgnDetail> details;
};

/// A section item of one section.
struct TXmjNode
{
    int id = 0;
    int parentId = -1;
    QString tenderName;
    int sectionIndex = 0;
    QString code;
    QString name;
    QString units;
    double dgnQuantity1 = 0;
    double dgnQuantity2 = 0;
    QString memoStr;
    // Template bills point into it, so it must not move.
    std::deque<TGclNode> bills;
    std::vector<TXmjDgnDetail> positions;
};

/// A section item merged over the sections.
class TdsGatherNode : public TCacheListNode<TdsGatherNode>, public MeteringNodeFields
{
public:
    bool hasBills = false;
    std::deque<TXmjNode> sections;

    /// The last record of that section; null when it has none.
    TXmjNode* FindSection(int sectionIndex);
};

/// The template of section items.
class TdsGatherTree : public TCacheListTree<TdsGatherNode>
{
public:
    using Siblings = TdsGatherNode::List::const_iterator;

    /// Counted IDs, each from 1.
    int NewXmjID() { return m_xmjIds++; }
    int NewGclID() { return m_gclIds++; }
    int NewPosID() { return m_posIds++; }
    int NewGclDetailID() { return m_gclDetailIds++; }

    /// Null for the top level. Texts are compared without regard to case.
    TdsGatherNode* FindChild(TdsGatherNode* parent, const MeteringNodeFields& item, bool hasBills);
    /// The first child whose code sorts after this one; the end when there is none or the code is empty.
    Siblings InsertionPoint(TdsGatherNode* parent, const QString& code);
    TdsGatherNode* FindFixed(int id) const;
    /// A fixed ID below the counted ones, or -1 for the next counted one.
    TdsGatherNode& Add(TdsGatherNode* parent, Siblings before, int fixedId = -1);

    /// In the order they were made.
    const std::vector<TdsGatherNode*>& Nodes() const { return m_nodes; }

    /// Leaf bills that no section item holds; the checks list them.
    std::vector<TGclNode> unplacedBills;

private:
    TdsGatherNode& Parent(TdsGatherNode* parent) { return parent ? *parent : Root(); }

    std::vector<TdsGatherNode*> m_nodes;
    std::map<int, TdsGatherNode*> m_fixed;
    int m_xmjIds = 1;
    int m_gclIds = 1;
    int m_posIds = 1;
    int m_gclDetailIds = 1;
};

struct TTempDgnDetail
{
    int id = 0;
    QString units;
    QString name;
};

/// A bill of the template, from the standard library or made for a section's bill.
class TTempGclNode : public TCacheListNode<TTempGclNode>, public MeteringNodeFields
{
public:
    bool madeForSectionBill = false;
    /// The sections' bills mapped to it.
    std::vector<const TGclNode*> bills;
    std::vector<TTempDgnDetail> details;

    TTempDgnDetail* FindDetail(const QString& name, const QString& units);
};

/// The template of bills.
class TTempGclTree : public TCacheListTree<TTempGclNode>
{
public:
    using Siblings = TTempGclNode::List::const_iterator;

    int NewDetailID() { return m_detailIds++; }

    /// Anywhere in the tree.
    TTempGclNode* Find(const QString& code, const QString& name, const QString& units) const;
    Siblings InsertionPoint(TTempGclNode* parent, const QString& code);
    TTempGclNode& Add(TTempGclNode* parent, Siblings before);

    const std::vector<TTempGclNode*>& Nodes() const { return m_nodes; }

private:
    TTempGclNode& Parent(TTempGclNode* parent) { return parent ? *parent : Root(); }

    std::vector<TTempGclNode*> m_nodes;
    int m_detailIds = 1;
};

/// Codes such as 2-1 and 10-1 in the order of their parts, each padded to that width.
inline constexpr int kSectionItemCodeWidth = 3;
inline constexpr int kBillCodeWidth = 4;
QString PaddedCode(const QString& code, int width);

} // namespace kovalt
