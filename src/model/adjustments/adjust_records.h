#pragma once

#include "data/dataset/record.h"

namespace kovalt {

/// The CoeID of the two coefficient rows that belong to the ration itself and not to its library.
enum class RationCoef {
    Custom = -1, // applied last, to the final quantities
    Main = -2,   // applied first, to the library quantities
};

/// The stored numbers of XSAdjust's column Flag. Null counts as Library.
namespace CoefFlag {
inline constexpr int Library = 0;
inline constexpr int Ration = 1;
} // namespace CoefFlag

// clang-format off
#define KOVALT_FZ_ADJUST_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(ParamIndex, Integer, .key = true) COLUMN(ParamName, WideString) \
    COLUMN(NewValue, Float) COLUMN(BaseValue, Float) COLUMN(IncStep, Float) \
    COLUMN(RationCode, WideString) COLUMN(RationCode1, Integer) COLUMN(MinorIndex, Integer) \
    COLUMN(RoundDigit, Integer) COLUMN(RoundMode, Integer)

#define KOVALT_XS_ADJUST_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(CoeID, Integer, .key = true) COLUMN(Selected, Boolean) \
    COLUMN(CalcOrder, Integer) COLUMN(Flag, Integer) COLUMN(Data, WideString) \
    COLUMN(GroupIdx, Integer) COLUMN(Param, Integer)

#define KOVALT_PB_ADJUST_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(GLJID, Integer, .key = true) COLUMN(GLJCode, WideString) \
    COLUMN(RProportion, Float) COLUMN(Proportion, Float)

#define KOVALT_MULTI_MINOR_RATION_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(MinorIndex, Integer, .key = true) \
    COLUMN(ParamIndex, Integer, .key = true) COLUMN(MinorParam, Float) \
    COLUMN(ParamName, WideString) COLUMN(MinorName, WideString) COLUMN(BaseValue, Float) \
    COLUMN(RoundDigit, Integer) COLUMN(RoundMode, Integer) COLUMN(IncStep, Float) \
    COLUMN(RationCode, WideString) COLUMN(IDCode, Integer)

#define KOVALT_MULTI_MINOR_GLJ_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(MinorIndex, Integer, .key = true) \
    COLUMN(GLJID, Integer, .key = true) COLUMN(GLJCode, WideString) \
    COLUMN(MRQ1, Float) COLUMN(MRQ2, Float) COLUMN(MRQ3, Float)

#define KOVALT_YS_RATE_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(RYSRate, Float) COLUMN(YSRate, Float)
// clang-format on

/// One parameter of one variant of a ration's auxiliary rations (table MultiMinorRation).
class TKvMultiMinorRationRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_MULTI_MINOR_RATION_COLUMNS)
};

/// A thickness, distance or other measure by whose steps auxiliary rations are added (table FZAdjust).
class TKvFZAdjustRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FZ_ADJUST_COLUMNS)

    /// How many steps the value lies beyond the base value; 0 for a parameter without a step.
    double ExactSteps(double value) const;
    double RoundSteps(double steps) const;
    /// How many times the auxiliary ration is added.
    double StepCount() const { return RoundSteps(ExactSteps(NewValue())); }
    /// Everything but the user's value.
    void TakeVariant(const TKvMultiMinorRationRecord& variant);
};

/// A coefficient that a ration offers (table XSAdjust).
class TKvXSAdjustRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_XS_ADJUST_COLUMNS)

    /// Its factors are in Data.
    bool IsRationCoef() const { return Flag() == CoefFlag::Ration; }
    /// The coefficients of one group exclude each other.
    bool IsGrouped() const { return GroupIdx() != 0; }
};

/// The share of one material in a stabilised-soil mix, in percent (table PBAdjust).
class TKvPBAdjustRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PB_ADJUST_COLUMNS)

    /// A quantity at the library's share, brought to the user's.
    double Scale(double quantity) const
    {
        return RProportion() != 0 ? quantity * Proportion() / RProportion() : quantity;
    }
};

/// What the auxiliary rations of one variant consume of a resource (table MultiMinorGLJ).
class TKvMultiMinorGLJRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_MULTI_MINOR_GLJ_COLUMNS)
};

/// The oil-stone ratio of an asphalt mix: the library's, and the user's or null (table YSRate).
class TKvYSRateRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_YS_RATE_COLUMNS)
};

} // namespace kovalt
