/*
 * Measures how wide characters are in a report's fonts, as fractions of the font height, and
 * remembers each result. Advances looks a character up and calls Measure when it is new; Width
 * adds the advances up and scales them to the font's height.
 */
#include "reporting/engine/page/text_measure.h"

#include "reporting/engine/page/report_fonts.h"

#include <QFontMetricsF>

#include <map>
#include <numeric>
#include <unordered_map>

namespace kovalt {

namespace {

class FontMeasure final : public TextMeasure
{
public:
    // The result has one entry per UTF-16 unit, so callers can index it like the text. A surrogate
    // pair has its width on the first unit and 0 on the second.
    std::vector<double> Advances(QStringView text, const TFontRec& font) const override
    {
        // Height is no part of the key because advances are relative to it. Whatever else Measure
        // lets affect the width must be added to the key.
        auto& known = m_advances[{font.Name, font.IsBold()}];
        std::vector<double> advances(text.size());
        for (qsizetype at = 0; at < text.size(); ++at) {
            const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
            const char32_t code = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
            const auto [entry, isNew] = known.try_emplace(code);
            if (isNew)
                entry->second = Measure(text.sliced(at, pair ? 2 : 1), font);
            advances[at] = entry->second;
            if (pair)
                ++at;
        }
        return advances;
    }

private:
    static double Measure(QStringView character, const TFontRec& font)
    {
        // Measuring at a large size keeps rounding small. An advance of 500 is stored as 0.5,
        // which makes 6 pixels at height 12, before the face's factors.
        constexpr int kReferenceHeight = 1000;
        const QFontMetricsF metrics(
            ReportQFont({.Name = font.Name, .Height = kReferenceHeight, .Weight = font.Weight}));
        const ReportFace face = FaceFor(font.Name);
        // Every digit takes the width of 0, so figures with the same number of digits are equally
        // wide.
        const bool isDigit = character.front() >= u'0' && character.front() <= u'9';
        return metrics.horizontalAdvance(isDigit ? u"0"_s : character.toString()) / kReferenceHeight * face.Stretch *
               face.Enlargement;
    }

    // Mutable because Advances is const yet fills it.
    mutable std::map<std::pair<QString, bool>, std::unordered_map<char32_t, double>> m_advances;
};

} // namespace

double TextMeasure::Width(QStringView text, const TFontRec& font) const
{
    const std::vector<double> advances = Advances(text, font);
    return std::accumulate(advances.begin(), advances.end(), 0.0) * font.Height;
}

// One instance serves all callers, so they share its remembered widths, and the reference stays
// valid until the program ends.
const TextMeasure& ReportTextMeasure()
{
    static const FontMeasure measure;
    return measure;
}

} // namespace kovalt
