#pragma once

#include "reporting/engine/layout/layout_hooks.h"
#include "reporting/engine/layout/page_plan.h"

#include <map>
#include <memory>

namespace kovalt {

struct LayoutOptions
{
    ReportLayoutHooks Hooks;
    /// The lines that cells on the outside of the table take; without it they keep their own.
    std::optional<ItemBorder> Frame;
    QString BackgroundText;
    bool IsPrinting = false;
};

/// A prepared report, frozen: it lays out any of its pages, in any order, from a template and values of its own.
///
/// What could go wrong with its figures or picture files is found, and told, on construction, since pages are laid out
/// while a window paints.
class ReportLayout
{
public:
    /// The template is a clone of the engine's, or the engine's own values moved into one.
    ReportLayout(ReportTemplate report, std::shared_ptr<const PagePlan> plan, LayoutOptions options,
                 const TextMeasure& measure);

    /// The number must be one of the plan's pages, from 1.
    TPageItem LayoutPage(int number) const;
    /// The template's items in dotted boxes, for a report without pages.
    TPageItem LayoutOutline() const;

    const ReportTemplate& Report() const { return m_report; }
    const PagePlan& Plan() const { return *m_plan; }
    const LayoutOptions& Options() const { return m_options; }
    const TextMeasure& Measure() const { return m_measure; }

    /// The sum of a field that a total shows.
    double GrandTotal(const TFieldRec& field) const { return m_grandTotals.at(&field); }
    /// The image of a picture item; null when its file cannot be read.
    const QImage& Image(const TPicRec& picture) const { return m_images.at(&picture); }

private:
    void SumFields();
    void LoadPictures();
    void CheckBillPictures() const;

    ReportTemplate m_report;
    std::shared_ptr<const PagePlan> m_plan;
    LayoutOptions m_options;
    const TextMeasure& m_measure;
    std::map<const TFieldRec*, double> m_grandTotals;
    std::map<const TPicRec*, QImage> m_images;
};

} // namespace kovalt
