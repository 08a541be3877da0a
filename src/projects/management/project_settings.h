#pragma once

#include "foundation/settings/digit_config.h"
#include "platform/date_time.h"

#include <QString>

#include <map>
#include <optional>

namespace kovalt {

class TKvProject;

/// The numbers among a project's settings. Rates are percentages.
enum class Figure {
    Tax,
    Profit,
    MachineBBFeeRate,
    FZFeeRate,
    RaiseRate,
    RaiseYear,
    Greening,
    WinterLabour,
    RainLabour,
    NightLabour,
    RoadLength,
    TemporaryLabour,
    EquipmentRate,
    RemoveRate,
    SpecialAssessRate,
    ResearchRate,
    PreWorkRate,
};

/// What the rates of a proposal estimate are looked up by.
struct EstimateKey
{
    QString projectKind;
    QString roadLevel;
    QString terrain;
    int regionIndex = -1;
};

struct InvalidFigure
{
    Figure figure;
    QString message;
};

/// A project's properties while the user edits them. Nothing reaches the project before ApplyTo.
struct ProjectSettings
{
    static ProjectSettings Of(const TKvProject& project);

    /// The first figure that is no number.
    std::optional<InvalidFigure> Check() const;
    /// As one undo step, with the recalculation that it needs. Throws, before any change, for what Check refuses.
    void ApplyTo(TKvProject& project) const;

    void LookUpEstimateRates();
    /// The share of the road that runs on bridges and in tunnels.
    void UpdateBridgeRatio();

    std::map<QString, QString> texts; // by property key
    std::map<Figure, QString> figures;
    DateTime editDate;
    DateTime checkDate;
    bool isBills = false;
    bool chargesPlateauFee = false;
    bool pricesFromUnitPrice = false;
    bool allowsEditingParents = false;
    bool usesErrataBase = false;
    bool hasOwnDigits = false;
    std::map<Digit, int> digits;
    EstimateKey estimate;
};

} // namespace kovalt
