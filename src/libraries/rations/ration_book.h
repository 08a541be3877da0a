#pragma once

#include "libraries/rations/ration_lib_records.h"

#include <QHash>

#include <optional>
#include <vector>

namespace kovalt {

class SqlDatabase;
struct LibRation;

/// What one unit of a ration consumes of a resource (table Ration_GLJ).
struct LibRationLine
{
    const TrlGLJListRecord* resource = nullptr; // never null
    double amount = 0;
    double proportion = 0;
    int type = 0;
};

/// A measure, such as a thickness or a distance, by whose steps auxiliary rations are added.
struct LibMinorParam
{
    QString name;
    double stdValue = 0;
    double step = 0;
    int roundDigit = 0;
    int roundMode = 0;
};

/// One set of auxiliary rations (table MinorRation).
struct LibMinorRation
{
    int minorIndex = 0;
    double minorParam = 0;
    QString minorName;
    std::array<LibMinorParam, 2> params;
    /// For the first measure, the second, and both together. Null where the library has none, even the first.
    std::array<const LibRation*, 3> rations{};
};

/// A coefficient on offer (table Ration_Coe).
struct LibRationCoe
{
    int coeId = 0;
    int order = 0;
    int groupIdx = 0;
    int param = 0;
};

/// A ration as the library prints it (table RationItems).
struct LibRation
{
    int id = 0;
    int idCode = 0;
    QString code;
    QString name;
    QString unit;
    Currency basePrice;
    int sectionId = 0;
    QString caption;
    int feeType = 0;
    QString name2;
    QString unit2;
    QString uuid;
    std::optional<double> ysRate;
    std::vector<LibRationLine> lines;   // by resource ID
    std::vector<LibMinorRation> minors; // by minorIndex

    // Null when there is none.
    const LibRationLine* FindLine(int resourceId) const;
    /// Also null for a set that lacks its first auxiliary ration.
    const LibMinorRation* FindMinor(int minorIndex) const;
};

/// A chapter or section (table RationTree).
struct LibSection
{
    int id = 0;
    int parentId = 0;
    int nextSiblingId = 0;
    QString name;
    QString name2;
    int code = 0;
    QString fullCode;
};

/// The work content and the notes of a section (table SectionText).
struct LibSectionText
{
    QString content;
    QString note;
};

/// The rations of a library, in memory and hashed. Pointers into it last until the library is reloaded or closed.
class RationBook
{
public:
    RationBook() = default;
    Q_DISABLE_COPY_MOVE(RationBook)

    void Load(SqlDatabase& database, RecordIndex<TrlGLJListRecord> resourcesById);
    void Clear();

    // Both by ID.
    const std::vector<LibRation>& Rations() const { return m_rations; }
    const std::vector<LibSection>& Sections() const { return m_sections; }

    // Null when there is none.
    const LibRation* FindByID(int id) const;
    /// By the code as a number, such as 10101001.
    const LibRation* FindByIDCode(int idCode) const;
    const LibSection* FindSection(int sectionId) const;
    /// Empty when there is none.
    LibSectionText SectionText(int sectionId) const { return m_sectionTexts.value(sectionId); }

    /// The ration's own and those of its whole section, in the table's order. One coefficient may come twice.
    std::vector<LibRationCoe> CoefficientsOf(const LibRation& ration) const;

private:
    struct Offer
    {
        int position; // in the table
        LibRationCoe coefficient;
    };

    void LoadRations(SqlDatabase& database);
    void LoadLines(SqlDatabase& database, RecordIndex<TrlGLJListRecord> resourcesById);
    void LoadMinors(SqlDatabase& database);
    void LoadRates(SqlDatabase& database);
    void LoadOffers(SqlDatabase& database);
    void LoadSections(SqlDatabase& database);

    std::vector<LibRation> m_rations;
    QHash<int, LibRation*> m_byId;
    QHash<int, LibRation*> m_byIdCode;
    std::vector<LibSection> m_sections;
    QHash<int, LibSectionText> m_sectionTexts;
    QHash<int, std::vector<Offer>> m_rationOffers;
    QHash<int, std::vector<Offer>> m_sectionOffers;
};

} // namespace kovalt
