#pragma once

#include <QString>

namespace kovalt {

class TKvGLJRecord;
class TKvProject;
class TKvRationRecord;

/// The concrete below a bill: all of it, and what has to be mixed on site, with and without losses.
struct ConcreteTotals
{
    double mixedWithLosses = 0;
    double mixedWithoutLosses = 0;
    double total = 0;

    /// With losses over without them; 0 when nothing is mixed.
    double LossCoefficient() const;
};

/// What the concrete totals window shows and writes: how much concrete the rations of a bill consume, and how much of
/// it the mixing rations have to produce.
class ConcreteVolumes
{
public:
    explicit ConcreteVolumes(TKvProject& project);

    /// Mixes other than mortars.
    static bool IsConcreteLine(const TKvGLJRecord& line);
    /// Rubble concrete counts with 85 % of its volume.
    static bool IsRubbleConcrete(const QString& code);
    /// The concrete in one unit of a ration without losses: at most the unit's cubic metres.
    static double UnitConcrete(const QString& rationUnit, double quantity);

    /// Whether the national norm book, or the sample that stands in for it, has the line's concrete mixed on site.
    bool NeedsMixing(const TKvGLJRecord& line) const;
    /// Of the bill and all below it; of the whole project when there is no such bill.
    ConcreteTotals Calculate(int billId) const;

    /// "填写工程量": the current ration is to produce the volume. False when there is no current ration.
    bool FillCurrentRation(double volume);
    /// "自动填写": every mixing ration of the current bill is to produce the whole volume. The step is recorded even
    /// when there is none.
    void FillMixingRations(double volume);

private:
    void FillRation(TKvRationRecord& ration, double volume);

    TKvProject& m_project;
};

} // namespace kovalt
