/*
 * Defines the stored line that ties a ration to one resource it consumes, with the columns of its
 * table and the numbers of its Flag. One column list feeds the record class, which adds a few
 * questions about the line's state. A changed value reaches ValueChanged, which remembers whether
 * the line's key was touched. TKvGLJData, a friend, reads and clears that memory when it looks for
 * a second line of the same library resource.
 */
#pragma once

#include "data/dataset/record.h"
#include "foundation/resources/resource_types.h"

namespace kovalt {

/// The stored numbers of the column Flag. Null counts as Library.
namespace LineFlag {
// These numbers are in saved rows, so renumbering them would change how existing lines are read.
inline constexpr int Library = 0;
inline constexpr int FromAdjustment = 1;
inline constexpr int ChangedByMix = 2;
} // namespace LineFlag

// The two columns marked as key are also the ones ValueChanged watches, so a change of key belongs
// in both places. TKvGLJData names its index columns as text, for example RationID;Type;Code, so a
// renamed column must be renamed there too. TWINS pairs a budget column with its bid counterpart.
#define KOVALT_GLJ_LINE_COLUMNS(COLUMN, TWINS)                                                                         \
    COLUMN(BillsItemID, Integer)                                                                                       \
    COLUMN(RationID, Integer, .key = true)                                                                             \
    COLUMN(RGLJID, Integer, .key = true)                                                                               \
    COLUMN(GLJID, Integer)                                                                                             \
    COLUMN(Type, Integer)                                                                                              \
    COLUMN(CalculateType, Integer)                                                                                     \
    TWINS(Quantity, TenderQuantity, Float)                                                                             \
    TWINS(BudgetPrice, TenderPrice, Currency)                                                                          \
    COLUMN(RationPrice, Currency)                                                                                      \
    COLUMN(RationItemQuantity, Float)                                                                                  \
    COLUMN(OrgRQuantity, Float)                                                                                        \
    COLUMN(RQuantity, Float)                                                                                           \
    COLUMN(CustomQuantity, Float)                                                                                      \
    COLUMN(MinorRQ1, Float)                                                                                            \
    COLUMN(MinorRQ2, Float)                                                                                            \
    COLUMN(MinorRQ3, Float)                                                                                            \
    COLUMN(Flag, Integer)                                                                                              \
    COLUMN(LibID, Integer)                                                                                             \
    COLUMN(SortParam, Integer)                                                                                         \
    COLUMN(RCode, WideString)                                                                                          \
    COLUMN(Code, WideString)                                                                                           \
    COLUMN(RName, WideString)                                                                                          \
    COLUMN(Name, WideString)                                                                                           \
    COLUMN(RSpecs, WideString)                                                                                         \
    COLUMN(Specs, WideString)                                                                                          \
    COLUMN(RUnit, WideString)                                                                                          \
    COLUMN(Unit, WideString)

/// What one unit of a ration consumes of one resource (table GLJList).
///
/// The R columns name the resource that the library prescribes, the others the one used now. OrgRQuantity is the
/// library's quantity, RQuantity the adjusted one, and Quantity the final one. A null CustomQuantity means that the
/// user typed none; 0 means that the user deleted the line.
class TKvGLJRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_GLJ_LINE_COLUMNS)

    ResourceType GetResourceType() const { return static_cast<ResourceType>(Type()); }
    // Compares IDs, not codes or names. ResetLineToLibrary makes it false by copying RGLJID into
    // GLJID.
    bool IsReplaced() const { return GLJID() != RGLJID(); }
    // Tests for null, not zero: a typed 2.5 and the 0 of a deleted line both give true.
    bool HasCustomQuantity() const { return !IsNull(Col::CustomQuantity); }

protected:
    // Just marks the change; the search for a duplicate needs the ration's other lines, which
    // TKvGLJData holds.
    void ValueChanged(TlmValue value) override;

private:
    friend class TKvGLJData;

    // True from a change of RationID or RGLJID until CheckDuplicate takes it. It is no column, and
    // a larger member here could break the size assertion in glj_data.cpp.
    bool m_keyChanged = false;
};

} // namespace kovalt
