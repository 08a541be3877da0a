/*
 * Maps a paper name to its upright size by comparing it, through SameText, with each entry of a
 * fixed table.
 */
#include "reporting/engine/template/paper_sizes.h"

#include "platform/text_encoding.h"

namespace kovalt {

std::optional<QSizeF> FindPaperSize(QStringView name)
{
    // Width comes first, so a new entry needs its shorter side in front, as in 21 by 29.7.
    constexpr std::pair<QStringView, QSizeF> kPapers[] = {
        {u"A2", {42, 59.4}},   {u"A3", {29.7, 42}},        {u"A4", {21, 29.7}},         {u"A5", {14.8, 21}},
        {u"A6", {10.5, 14.8}}, {u"B4", {25.7, 36.4}},      {u"B5", {18.2, 25.7}},       {u"8K", {26, 36.8}},
        {u"16K", {18.4, 26}},  {u"Legal", {21.59, 35.56}}, {u"Letter", {21.59, 27.94}}, {u"Executive", {18.41, 26.67}}};
    for (const auto& [paper, size] : kPapers) {
        if (SameText(paper, name))
            return size;
    }
    return std::nullopt;
}

} // namespace kovalt
