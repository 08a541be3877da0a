#include "libraries/rations/ration_book.h"

#include "libraries/library_files.h"

#include <algorithm>

namespace kovalt {

const LibRationLine* LibRation::FindLine(int resourceId) const
{
    const auto line = std::ranges::find(lines, resourceId, [](const LibRationLine& l) { return l.resource->ID(); });
    return line == lines.end() ? nullptr : &*line;
}

const LibMinorRation* LibRation::FindMinor(int minorIndex) const
{
    const auto minor = std::ranges::find(minors, minorIndex, &LibMinorRation::minorIndex);
    return minor == minors.end() || !minor->rations[0] ? nullptr : &*minor;
}

void RationBook::Load(SqlDatabase& database, RecordIndex<TrlGLJListRecord> resourcesById)
{
    Clear();
    LoadRations(database);
    LoadLines(database, resourcesById);
    LoadMinors(database);
    LoadRates(database);
    LoadOffers(database);
    LoadSections(database);
}

void RationBook::Clear()
{
    m_byId.clear();
    m_byIdCode.clear();
    m_rations.clear();
    m_sections.clear();
    m_sectionTexts.clear();
    m_rationOffers.clear();
    m_sectionOffers.clear();
}

const LibRation* RationBook::FindByID(int id) const
{
    return m_byId.value(id);
}

const LibRation* RationBook::FindByIDCode(int idCode) const
{
    return m_byIdCode.value(idCode);
}

const LibSection* RationBook::FindSection(int sectionId) const
{
    const auto section = std::ranges::lower_bound(m_sections, sectionId, {}, &LibSection::id);
    return section != m_sections.end() && section->id == sectionId ? &*section : nullptr;
}

std::vector<LibRationCoe> RationBook::CoefficientsOf(const LibRation& ration) const
{
    std::vector<Offer> offers;
    std::ranges::merge(m_rationOffers.value(ration.id), m_sectionOffers.value(ration.sectionId),
                       std::back_inserter(offers), {}, &Offer::position, &Offer::position);
    std::vector<LibRationCoe> coefficients;
    std::ranges::transform(offers, std::back_inserter(coefficients), &Offer::coefficient);
    return coefficients;
}

void RationBook::LoadRations(SqlDatabase& database)
{
    constexpr QStringView sql = u"SELECT ID, IDCode, Code, Name, Unit, BasePrice, SectionID, Caption, FeeType, "
                                u"Name2, Unit2, UUID FROM RationItems ORDER BY ID";
    ForEachRow(database, sql, [&](const SqlStatement& row) {
        LibRation& ration = m_rations.emplace_back();
        ration.id = row.IntAt(0);
        ration.idCode = row.IntAt(1);
        ration.code = row.TextAt(2);
        ration.name = row.TextAt(3);
        ration.unit = row.TextAt(4);
        ration.basePrice = row.CurrencyAt(5);
        ration.sectionId = row.IntAt(6);
        ration.caption = row.TextAt(7);
        ration.feeType = row.IntAt(8);
        ration.name2 = row.TextAt(9);
        ration.unit2 = row.TextAt(10);
        ration.uuid = row.TextAt(11);
    });
    for (LibRation& ration : m_rations) {
        m_byId.insert(ration.id, &ration);
        if (!m_byIdCode.contains(ration.idCode))
            m_byIdCode.insert(ration.idCode, &ration);
    }
}

void RationBook::LoadLines(SqlDatabase& database, RecordIndex<TrlGLJListRecord> resourcesById)
{
    QHash<int, const TrlGLJListRecord*> resources;
    for (const TrlGLJListRecord& resource : resourcesById.Records())
        resources.insert(resource.ID(), &resource);

    constexpr QStringView sql =
        u"SELECT RationID, GLJID, Amount, Proportion, Type FROM Ration_GLJ ORDER BY RationID, GLJID";
    ForEachRow(database, sql, [&](const SqlStatement& row) {
        LibRation* ration = m_byId.value(row.IntAt(0));
        const TrlGLJListRecord* resource = resources.value(row.IntAt(1));
        if (ration && resource)
            ration->lines.push_back({resource, row.DoubleAt(2), row.DoubleAt(3), row.IntAt(4)});
    });
}

void RationBook::LoadMinors(SqlDatabase& database)
{
    constexpr QStringView sql = u"SELECT RationID, MinorIndex, MinorParam, MinorName, MinorID1, MinorID2, MinorID3, "
                                u"Param1, StdValue1, Step1, RoundDigit1, RoundMode1, "
                                u"Param2, StdValue2, Step2, RoundDigit2, RoundMode2 "
                                u"FROM MinorRation ORDER BY RationID, MinorIndex";
    ForEachRow(database, sql, [&](const SqlStatement& row) {
        const auto rationAt = [&](int column) { return row.IsNull(column) ? nullptr : FindByID(row.IntAt(column)); };
        const auto paramAt = [&](int column) {
            return LibMinorParam{row.TextAt(column), row.DoubleAt(column + 1), row.DoubleAt(column + 2),
                                 row.IntAt(column + 3), row.IntAt(column + 4)};
        };
        if (LibRation* ration = m_byId.value(row.IntAt(0))) {
            ration->minors.push_back({.minorIndex = row.IntAt(1),
                                      .minorParam = row.DoubleAt(2),
                                      .minorName = row.TextAt(3),
                                      .params = {paramAt(7), paramAt(12)},
                                      .rations = {rationAt(4), rationAt(5), rationAt(6)}});
        }
    });
}

void RationBook::LoadRates(SqlDatabase& database)
{
    ForEachRow(database, u"SELECT RationID, YSRate FROM YSRate ORDER BY RationID", [&](const SqlStatement& row) {
        if (LibRation* ration = m_byId.value(row.IntAt(0)))
            ration->ysRate = row.DoubleAt(1);
    });
}

void RationBook::LoadOffers(SqlDatabase& database)
{
    constexpr QStringView sql = u"SELECT SectionID, RationID, CoeID, \"Order\", GroupIdx, Param FROM Ration_Coe "
                                u"ORDER BY SectionID, RationID, CoeID";
    int position = 0;
    ForEachRow(database, sql, [&](const SqlStatement& row) {
        const int rationId = row.IntAt(1);
        std::vector<Offer>& offers = rationId < 0 ? m_sectionOffers[row.IntAt(0)] : m_rationOffers[rationId];
        offers.push_back({position++, {row.IntAt(2), row.IntAt(3), row.IntAt(4), row.IntAt(5)}});
    });
}

void RationBook::LoadSections(SqlDatabase& database)
{
    constexpr QStringView sql =
        u"SELECT ID, ParentID, NextSiblingID, Name, Name2, Code, FullCode FROM RationTree ORDER BY ID";
    ForEachRow(database, sql, [&](const SqlStatement& row) {
        m_sections.push_back(
            {row.IntAt(0), row.IntAt(1), row.IntAt(2), row.TextAt(3), row.TextAt(4), row.IntAt(5), row.TextAt(6)});
    });
    ForEachRow(database, u"SELECT SectionID, Content, Note FROM SectionText ORDER BY SectionID",
               [&](const SqlStatement& row) {
                   m_sectionTexts.insert(row.IntAt(0), {row.TextAt(1), row.TextAt(2)});
               });
}

} // namespace kovalt
