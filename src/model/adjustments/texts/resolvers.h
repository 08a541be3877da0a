#pragma once

#include <QString>

#include <vector>

namespace kovalt {

enum class ResiveKind {
    None = 0,
    ReplaceByName = 1,
    ReplaceByCode = 2,
    Quantity = 3,
    Addition = 4,
    MinorRation = 5,
    Factors = 6,
    Proportions = 7,
    Price = 8,
    Coefficient = 9,
    AsphaltRate = 10,
    ProportionsByPosition = 11,
};

struct TPBRecord
{
    QString Name;
    double Proportion = 0;

    bool operator==(const TPBRecord&) const = default;
};

/// One adjustment, as another program wrote it down.
struct TResiveInfo
{
    static constexpr QStringView kNoCode = u"-1";     // the Code of what is known by name or by value
    static constexpr QStringView kWholeRation = u"0"; // the Code of one factor for all parts
    static constexpr QStringView kPerPart = u"1";     // Factor is for labour, Value for materials, Value2 for machines
    static constexpr double kThreeFigures = -999;     // the Factor of "+12/20×25×3"

    ResiveKind Kind = ResiveKind::None;
    QString Code;
    QString NewCode;
    QString Name;
    QString Text; // the new name, or the value of a note
    // Both sides of "换" as they were written.
    QString OldText;
    QString NewText;
    double Value = 0;
    double Value2 = 0;
    double Value3 = 0;
    double Factor = 0;
    std::vector<TPBRecord> Proportions;

    bool operator==(const TResiveInfo&) const = default;
};

/// Splits the adjustment text of an imported ration into items, in the order of the text.
class TResolver
{
public:
    virtual ~TResolver() = default;
    virtual std::vector<TResiveInfo> Resolve(const QString& text) const = 0;
};

/// One item a line. It never fails.
class TRationResolver : public TResolver
{
public:
    std::vector<TResiveInfo> Resolve(const QString& text) const override;
};

/// The texts of drawing quantities, whose items end with ";". A number that is none throws ConversionError.
class TDrawingRationResolver : public TResolver
{
public:
    std::vector<TResiveInfo> Resolve(const QString& text) const override;
};

} // namespace kovalt
