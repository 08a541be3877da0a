#pragma once

#include "reporting/engine/template/item_style.h"

#include <vector>

namespace kovalt {

/// Says how wide text is. No screen or printer has a part in it.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;

    /// For each UTF-16 unit, its width in font heights; 0 for the second half of a pair. All digits are equally wide,
    /// so that amounts line up in their columns.
    virtual std::vector<double> Advances(QStringView text, const TFontRec& font) const = 0;

    /// In page pixels.
    double Width(QStringView text, const TFontRec& font) const;
};

/// Measures with the fonts that pages are drawn in.
const TextMeasure& ReportTextMeasure();

} // namespace kovalt
