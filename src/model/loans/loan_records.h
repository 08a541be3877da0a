#pragma once

#include "data/dataset/record.h"

// clang-format off
#define KOVALT_LOAN_BANK_COLUMNS(COLUMN, TWINS) \
    COLUMN(ProjID, Smallint, .key = true) \
    COLUMN(ProjName, WideString, .size = 30) \
    COLUMN(Years, Smallint) \
    COLUMN(BillsID, Integer) \
    COLUMN(BankProportion, Float) \
    COLUMN(BankMoney, Currency)

#define KOVALT_LOAN_YEAR_COLUMNS(COLUMN, TWINS) \
    COLUMN(ProjID, Smallint, .key = true) \
    COLUMN(YearNo, Smallint, .key = true) \
    COLUMN(YearName, WideString, .size = 50) \
    COLUMN(YearProportion, Float) \
    COLUMN(Principal, Float) \
    COLUMN(InterestRate, Float) \
    COLUMN(LastYearsPI, Float) \
    COLUMN(StaticInterest, Float) \
    COLUMN(DynamicA, Float) \
    COLUMN(Interest, Float)
// clang-format on

namespace kovalt {

/// A lending bank (table ProjInfo). Proportions and rates are in percent.
class LoanBankRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_LOAN_BANK_COLUMNS)
};

/// What is drawn from a bank in one year (table YearLoan). `LastYearsPI` is the principal and interest brought forward.
class LoanYearRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_LOAN_YEAR_COLUMNS)
};

} // namespace kovalt
