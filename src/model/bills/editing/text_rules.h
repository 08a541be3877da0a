#pragma once

#include "model/bills/bills_item.h"
#include "model/formulas/exprs_data.h"

#include <optional>

namespace kovalt {

class BillChangeRules;
class TKvBillsModule;

/// How the cells of the bills are shown, and what becomes of text that is typed into them.
/// An entry is checked in full before anything changes.
class BillTextRules
{
public:
    BillTextRules(TKvBillsModule& module, BillChangeRules& changeRules);

    const QString& LastInvalidExpression() const { return m_lastInvalidExpression; }
    /// Takes the amount and its formula away from a bill, and from the totals above it.
    void ClearAmount(TKvBillsItem& item);

private:
    /// A number, or an expression with its value.
    struct Entry
    {
        double value = 0;
        QString expression;
    };
    static std::optional<Entry> ReadEntry(const QString& text);

    QString DisplayText(const QString& text, const TKvBillsRecord& bill, TlmValue value) const;
    QString EditText(const QString& text, const TKvBillsRecord& bill, TlmValue value) const;
    QString LimitText(const TKvBillsRecord& bill, const TlmViewColumn& column) const;

    bool TakeText(QString& text, TKvBillsRecord& bill, TlmValue value);
    void TakeFigure(const QString& text, TKvBillsItem& item, int column);
    // These are true when the entry was stored.
    bool TakeAmount(const QString& text, TKvBillsItem& item);
    bool MayChangeAmount(const QString& text, const TKvBillsItem& item) const;
    bool TakeFormula(const QString& text, TKvBillsItem& item);
    bool TakePlainAmount(const QString& text, TKvBillsItem& item);
    bool TakeQuantityOrPrice(const QString& text, TKvBillsItem& item, int column);
    bool TakeDesignPrice(const QString& text, TKvBillsItem& item);

    bool MayChangePrice(const TKvBillsItem& item, const QString& caption) const;
    void SetAmount(TKvBillsItem& item, Currency amount);
    void OfferQuantityToSameUnits(const TKvBillsItem& item, int column);
    QString StoredForm(const QString& formula) const;

    TKvBillsModule& m_module;
    BillChangeRules& m_changeRules;
    QString m_lastInvalidExpression;
};

/// The length of the road or the bridge is the quantity of many bills at once.
bool IsWholeLengthUnit(const QString& units);

} // namespace kovalt
