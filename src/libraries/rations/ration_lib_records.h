#pragma once

#include "libraries/resources/resource_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_RATION_LIB_RESOURCE_COLUMNS(COLUMN, TWINS) \
    KOVALT_LIBRARY_RESOURCE_COLUMNS(COLUMN, TWINS) COLUMN(Main, Boolean) COLUMN(UUID, WideString)

#define KOVALT_RATION_LIB_MACHINE_COLUMNS(COLUMN, TWINS) \
    KOVALT_MACHINE_COST_COLUMNS(COLUMN, TWINS) KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(BasePrice, Currency) COLUMN(Visible, Boolean) COLUMN(LibID, Integer)

#define KOVALT_COE_RESOURCE(COLUMN, N) COLUMN(GLJ##N, Integer) COLUMN(Count##N, Float) COLUMN(Type##N, WideString)
#define KOVALT_COE_EXPRESSION(COLUMN, N) \
    COLUMN(Expression##N, WideString) COLUMN(Value##N, Float) COLUMN(Min##N, Float) COLUMN(Max##N, Float)
#define KOVALT_COELIST_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Name, WideString) COLUMN(Param, Integer) COLUMN(Type, WideString) \
    COLUMN(G, Float) COLUMN(L, Float) COLUMN(J, Float) COLUMN(Content, WideString) COLUMN(MutexCoeID, Integer) \
    KOVALT_COE_RESOURCE(COLUMN, 1) KOVALT_COE_RESOURCE(COLUMN, 2) KOVALT_COE_RESOURCE(COLUMN, 3) \
    KOVALT_COE_RESOURCE(COLUMN, 4) KOVALT_COE_RESOURCE(COLUMN, 5) KOVALT_COE_RESOURCE(COLUMN, 6) \
    KOVALT_COE_RESOURCE(COLUMN, 7) KOVALT_COE_RESOURCE(COLUMN, 8) KOVALT_COE_RESOURCE(COLUMN, 9) \
    KOVALT_COE_RESOURCE(COLUMN, 10) \
    KOVALT_COE_EXPRESSION(COLUMN, 1) KOVALT_COE_EXPRESSION(COLUMN, 2) KOVALT_COE_EXPRESSION(COLUMN, 3) \
    KOVALT_COE_EXPRESSION(COLUMN, 4) KOVALT_COE_EXPRESSION(COLUMN, 5)
// clang-format on

/// A resource of a ration library.
class TrlGLJListRecord : public LibraryResourceRecord
{
public:
    using LibraryResourceRecord::LibraryResourceRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_RATION_LIB_RESOURCE_COLUMNS)
};

/// A machine of a ration library.
class RationLibMachineRecord : public MachineCostRecord
{
public:
    using MachineCostRecord::MachineCostRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_RATION_LIB_MACHINE_COLUMNS)
};

/// A coefficient that rations may offer: factors for labour (G), materials (L) and machines (J), and particular rules.
class TrlCoelistRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_COELIST_COLUMNS)

    /// GLJn, Countn and Typen.
    struct ResourceRule
    {
        int glj = 0;
        double count = 0;
        QString type;
    };
    /// Expressionn, Valuen, Minn and Maxn.
    struct ExpressionRule
    {
        QString expression;
        double value = 0;
        double min = 0;
        double max = 0;
    };

    // All of them, used or not.
    std::array<ResourceRule, 10> ResourceRules() const;
    std::array<ExpressionRule, 5> ExpressionRules() const;
};

} // namespace kovalt
