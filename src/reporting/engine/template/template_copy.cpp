/*
 * Deep-copies a report template whose items point at one another. Clone first copies the whole
 * object, which leaves the pointers in the copy leading into the original. Relinker then maps the
 * address of each paired field, parameter and column to its counterpart, and rewrites the copy's
 * pointers through that map.
 */
#include "reporting/engine/template/report_template.h"

#include <ranges>
#include <unordered_map>

namespace kovalt {

namespace {

/// Turns pointers into a template into pointers to the same places in its copy.
class Relinker
{
public:
    Relinker(const ReportTemplate& original, ReportTemplate& copy)
    {
        Pair(original.Fields, copy.Fields);
        Pair(original.Params, copy.Params);
        Pair(original.ColumnHeads, copy.ColumnHeads);
        Pair(original.ColumnFeet, copy.ColumnFeet);
        // Columns also sit among the objects of active areas, so they join the map for the Column
        // pointers that lead to them. The same index holds the same alternative in the copy, so
        // std::get finds a column there.
        for (size_t area = 0; area < copy.ActiveAreas.size(); ++area) {
            const auto& objects = original.ActiveAreas[area].Objects;
            for (size_t index = 0; index < objects.size(); ++index) {
                if (const auto* column = std::get_if<TColumnRec>(&objects[index]))
                    m_copies[column] = &std::get<TColumnRec>(copy.ActiveAreas[area].Objects[index]);
            }
        }
    }

    template <typename... Holders>
    void operator()(Holders&... holders) const
    {
        (Relink(holders), ...);
    }

private:
    template <typename T>
    void Pair(const std::deque<T>& originals, std::deque<T>& copies)
    {
        for (size_t index = 0; index < copies.size(); ++index)
            m_copies[&originals[index]] = &copies[index];
    }

    // Null stays null. For a pointer to anything the constructor did not pair, at() throws
    // std::out_of_range, so a new container that items point into has to be paired there as well.
    template <typename T>
    void Relink(T*& pointer) const
    {
        if (pointer)
            pointer = static_cast<T*>(m_copies.at(pointer));
    }

    void Relink(std::ranges::range auto& items) const
    {
        for (auto& item : items)
            Relink(item);
    }

    void Relink(BoundItem& item) const { (*this)(item.Field, item.Param); }
    void Relink(TContentRec& item) const { (*this)(item.Field, item.Param, item.Column); }
    void Relink(TCrossContentRec& item) const { Relink(item.Content); }
    void Relink(TGroupRec& group) const { (*this)(group.JudgeField, group.SumField); }
    void Relink(TFigRec& chart) const { Relink(chart.DataFields); }
    void Relink(TVerticalColumn& strip) const { Relink(strip.Items); }
    void Relink(ReportStream& stream) const { (*this)(stream.Params, stream.Fields); }

    void Relink(TActiveAreaRec& area) const
    {
        for (AreaObject& object : area.Objects) {
            if (auto* text = std::get_if<TTextRec>(&object))
                Relink(*text);
            else if (auto* total = std::get_if<TSumRec>(&object))
                Relink(*total);
        }
    }

    std::unordered_map<const void*, void*> m_copies;
};

} // namespace

ReportTemplate ReportTemplate::Clone() const
{
    ReportTemplate copy(*this);
    const Relinker relink(*this, copy);
    // A member that holds such pointers has to appear in one of these calls, or its copy keeps
    // pointing into the original.
    relink(copy.Titles, copy.HeadItems, copy.TailItems, copy.FlowContents, copy.BillContents, copy.Groups, copy.Totals);
    relink(copy.Charts, copy.ActiveAreas, copy.CrossItems, copy.VerticalColumns, copy.Flow.RowHeightFields);
    relink(copy.BillData, copy.FlowData, copy.MasterIDFields, copy.DetailIDFields);
    return copy;
}

} // namespace kovalt
