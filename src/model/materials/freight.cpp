/*
 * Prices one transport row and writes the same calculation out as text. Under Inner Mongolia's
 * rule, freight is a base price by material type plus a rate for the distance in each band;
 * otherwise it is a unit price times the length. In both, the surcharge raises freight alone,
 * loading and other costs are added, and the gross weight multiplies the sum before it is rounded.
 * FreightExpression follows the same order through Formula, which inserts the brackets, so a
 * change to the arithmetic has to be made in both places.
 */
#include "model/materials/freight.h"

#include "model/materials/exact_amounts.h"

namespace kovalt {

namespace {

using TransRow = TKvMaterialTransPriceRecord;

constexpr std::array kBaseFreights = {6_yuan, 13_yuan, 19_yuan};
/// Inner Mongolia's tariff for freight and loading is divided by this.
constexpr Currency kTariffDivisor = 1.09_yuan;

/// Every kilometre beyond `start`, up to the next band, costs `rate` a ton.
struct FreightBand
{
    Currency start;
    Currency rate;
};
// Starts are kilometres held as Currency, so lengths are compared and subtracted exactly. They
// must ascend, as each band ends where the next starts; the last is open-ended.
constexpr std::array<FreightBand, 3> kBands = {{{5_yuan, 0.6_yuan}, {15_yuan, 0.45_yuan}, {100_yuan, 0.35_yuan}}};

// For 20 km the first band gives min(20, 15) - 5 = 10, the second min(20, 100) - 15 = 5, and the
// third would be negative and gives 0.
Currency LengthInBand(std::size_t band, Currency length)
{
    const Currency end = band + 1 < kBands.size() ? std::min(length, kBands[band + 1].start) : length;
    return std::max(end - kBands[band].start, Currency{});
}

/// Raw freight with the row's surcharge.
Extended Surcharged(Extended rawFreight, const TransRow& row)
{
    return rawFreight * RawOf(100_yuan + row.AddRate()) / RawOf(100_yuan);
}

QString Plain(Currency number)
{
    return number.ToString();
}

QString Money(Currency amount)
{
    return FormatFixed(amount, kRowPriceDigits);
}

/// An expression that brackets a sum before multiplying it.
class Formula
{
public:
    void Add(const QString& term)
    {
        // The second term makes the text a sum. Multiplying or dividing brackets it and clears the
        // mark, so a later factor adds no needless brackets.
        m_isSum = !m_text.isEmpty();
        m_text += m_isSum ? u'+' + term : term;
    }
    void Multiply(const QString& factor) { Continue(u'×' + factor); }
    void Divide(const QString& divisor) { Continue(u'/' + divisor); }
    void Bracket()
    {
        m_text = u'(' + m_text + u')';
        m_isSum = false;
    }
    void BracketSum()
    {
        if (m_isSum)
            Bracket();
    }
    const QString& Text() const { return m_text; }

private:
    void Continue(const QString& text)
    {
        BracketSum();
        m_text += text;
    }

    QString m_text;
    bool m_isSum = false;
};

// Bands without distance are left out. Material type 0 over 20 km gives the terms 6, 0.6×10 and
// 0.45×5 in one bracket; up to 5 km the base price stands alone, unbracketed.
Formula RegionalFreightFormula(const TransRow& row)
{
    Formula formula;
    formula.Add(Plain(FreightBasePrice(row.MaterialType())));
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        if (const Currency length = LengthInBand(band, row.Length()); !length.IsZero())
            formula.Add(Plain(kBands[band].rate) + u'×' + Plain(length));
    }
    formula.BracketSum();
    return formula;
}

Formula DistanceFreightFormula(const TransRow& row, const QStringList& rationTerms)
{
    Formula formula;
    for (const QString& term : rationTerms.isEmpty() ? QStringList{Money(row.UnitPrice())} : rationTerms)
        formula.Add(term);
    formula.BracketSum();
    // A factor of 1 is left out. A length of 0 is left out only for a row priced by rations;
    // elsewhere it shows that the freight comes to nothing.
    if (row.Length() != 1_yuan && (!row.Length().IsZero() || !row.IsPricedByRations()))
        formula.Multiply(Plain(row.Length()));
    return formula;
}

} // namespace

QStringList ListCalculateTypes()
{
    return {u"全国"_s, u"内蒙"_s};
}

QStringList ListMaterialTypes()
{
    return {u"地方材料"_s, u"外购材料"_s, u"沥青、燃料等"_s};
}

QString CalculateTypeText(int calculateType)
{
    return ListCalculateTypes().value(calculateType);
}

QString MaterialTypeText(int materialType)
{
    return ListMaterialTypes().value(materialType);
}

int CalculateTypeFromText(const QString& text)
{
    // indexOf gives -1 for an unknown text, which max lifts to the national rule.
    return std::max(static_cast<int>(ListCalculateTypes().indexOf(text)), static_cast<int>(FreightRule::National));
}

int MaterialTypeFromText(const QString& text)
{
    return static_cast<int>(ListMaterialTypes().indexOf(text));
}

Currency FreightBasePrice(int materialType)
{
    return materialType >= 0 && materialType < std::ssize(kBaseFreights) ? kBaseFreights[materialType] : Currency{};
}

// Type 0 over 20 km costs 6 + 10×0.6 + 5×0.45 = 14.25 a ton. The sum stays unrounded until the
// end, so the bands do not each add a rounding error.
Currency RegionalFreight(int materialType, Currency length)
{
    Extended freight = RawOf(FreightBasePrice(materialType));
    for (std::size_t band = 0; band < kBands.size(); ++band)
        freight += RawProduct(LengthInBand(band, length), kBands[band].rate);
    return AmountOfRaw(freight);
}

Currency RegionalRowPrice(const TransRow& row, double grossWeight)
{
    const Currency freight = RegionalFreight(row.MaterialType(), row.Length());
    const Currency tariff = AmountOfRaw(RawOf(row.ZXPrice() * row.ZXCount()) + Surcharged(RawOf(freight), row));
    // The tariff divisor covers freight, surcharge and loading, but not the other costs.
    const Extended perTon = RawOf(row.OtherPrice()) + RawOf(tariff) / kTariffDivisor.ToExtended();
    return RoundMoney(AmountOfRaw(perTon * grossWeight), kRowPriceDigits);
}

// With a unit price of 0.5, 20 km, a 10 % surcharge, loading of 2×3, other costs of 2 and a weight
// of 1.1, this is (8 + 10×1.1)×1.1 = 20.9.
Currency DistanceRowPrice(const TransRow& row, Currency unitPrice, Currency length, double grossWeight)
{
    const Currency handling = row.OtherPrice() + row.ZXPrice() * row.ZXCount();
    const Currency perTon = AmountOfRaw(RawOf(handling) + Surcharged(RawProduct(unitPrice, length), row));
    return RoundMoney(AmountOfRaw(RawOf(perTon) * grossWeight), kRowPriceDigits);
}

QString FreightExpression(const TransRow& row, double grossWeight, const QStringList& rationTerms)
{
    if (row.UnitPrice().IsZero())
        return {};
    const bool regional = row.Follows(FreightRule::InnerMongolia);
    Formula formula = regional ? RegionalFreightFormula(row) : DistanceFreightFormula(row, rationTerms);
    // Comes before loading is added, so that the percentage applies to freight only.
    if (!row.AddRate().IsZero())
        formula.Multiply(u"(1+"_s + Plain(row.AddRate()) + u"%)"_s);
    if (!row.ZXPrice().IsZero() && row.ZXCount() != 0)
        formula.Add(Money(row.ZXPrice()) + (row.ZXCount() != 1 ? u'×' + QString::number(row.ZXCount()) : QString()));
    if (regional)
        formula.Divide(Plain(kTariffDivisor));
    if (!row.OtherPrice().IsZero())
        formula.Add(Money(row.OtherPrice()));
    if (grossWeight != 1 && (regional || !row.IsPricedByRations())) {
        // After the division the text no longer counts as a sum, so Multiply alone would not
        // bracket it when there are no other costs. Bracket also clears the mark, which prevents a
        // second pair.
        if (regional)
            formula.Bracket();
        formula.Multiply(FormatFloat(u"0.######", grossWeight));
    }
    if (row.SumRate() != 1_yuan)
        formula.Multiply(Plain(row.SumRate()));
    return formula.Text();
}

} // namespace kovalt
