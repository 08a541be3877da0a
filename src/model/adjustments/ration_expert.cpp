/*
 * Looks up a ration code in a library and loads the ration found there into a row of the project.
 * LookUp serves both the plain check and ApplyRationCode, which shows the reason when it refuses.
 * RationLoader then works in two stages: ProvideResources finds or adds the project's resources
 * and maps the library's IDs to theirs, and Load uses that map to replace the row's fields,
 * adjustments and lines. The columns written here, such as the original and auxiliary quantities,
 * are what later adjustment runs start from.
 */
#include "model/adjustments/ration_expert.h"

#include "foundation/codes/ration_code.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib.h"
#include "model/adjustments/adjust_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"

#include <algorithm>
#include <map>

namespace kovalt {
namespace {

// Both pointers are set only when `check` is Found. With NotFound the library is there but the
// ration is null; with the other refusals both are null.
struct Lookup
{
    RationCodeCheck check = RationCodeCheck::Found;
    const TKvProjectRationLib* lib = nullptr;
    const LibRation* ration = nullptr;
};

Lookup LookUp(const TKvProject& project, const QString& code, int libId)
{
    const TKvProjectRationLib* lib = project.RationLibs().LibByID(libId);
    // The library is checked before the code, so an empty code without an open library is reported
    // as NoLibrary. Parsing needs the library too, for its code length and type.
    if (!lib || !lib->IsOpened())
        return {RationCodeCheck::NoLibrary};
    if (code.isEmpty())
        return {RationCodeCheck::Empty};
    const std::optional<RationCode> parsed = ParseRationCode(code, lib->CodeLength(), lib->LibType());
    if (!parsed)
        return {RationCodeCheck::Malformed};
    const LibRation* ration = lib->RationLib()->Book().FindByIDCode(parsed->code);
    return {ration ? RationCodeCheck::Found : RationCodeCheck::NotFound, lib, ration};
}

// Code and name are left out: a known resource was found by its key, and ProvideResource sets them
// itself on a new one. The type comes from the ration's line and not from the resource.
void CopyResource(const LibRationLine& line, TKvProjectGLJRecord& to)
{
    const TrlGLJListRecord& from = *line.resource;
    to.SetSpecs(from.Specs());
    to.SetUnit(FormatUnitText(from.Unit()));
    to.SetBasePrice(from.BasePrice());
    to.SetMain(from.Main());
    to.SetNew(from.New());
    to.SetShortName(from.ShortName());
    to.SetTypeAndSort(line.type);
    to.SetDetailType(from.DetailType());
    to.SetSortParam(from.SortParam());
    to.SetName2(from.Name2());
    to.SetUnit2(FormatUnitText(from.Unit2()));
    to.SetCalculateType(from.CalculateType());
    to.SetUUID(from.UUID());
}

/// What the three auxiliary rations of a set consume of a library resource.
std::array<double, 3> MinorAmounts(const LibMinorRation* set, int resourceId)
{
    std::array<double, 3> amounts{};
    // Without a set the loop doesn't run, and an auxiliary ration that is missing or lacks the
    // resource leaves its amount at 0. The result can therefore go into a line as it is.
    for (std::size_t which = 0; set && which < amounts.size(); ++which) {
        const LibRation* minor = set->rations[which];
        if (const LibRationLine* line = minor ? minor->FindLine(resourceId) : nullptr)
            amounts[which] = line->amount;
    }
    return amounts;
}

/// Writes one library ration into one row of the project.
class RationLoader
{
public:
    // Both pointers of `found` are dereferenced here, so it must come from a lookup that gave
    // Found. The first set is read through m_source, which therefore has to stay declared before
    // m_firstSet.
    RationLoader(TKvProject& project, const Lookup& found, TKvRationRecord& row)
        : m_project(project)
        , m_adjust(project.AdjustData())
        , m_lines(project.GLJData())
        , m_lib(*found.lib)
        , m_source(*found.ration)
        , m_firstSet(m_source.FindMinor(0))
        , m_row(row)
    {
    }

    /// The part that can fail, so it comes before anything of the row is touched.
    void ProvideResources()
    {
        // Different library resources may lead to the same project resource; AddLines deals with
        // such duplicates.
        for (const LibRationLine& line : m_source.lines)
            m_resourceIds[line.resource->ID()] = ProvideResource(line).ID();
    }

    // ProvideResources must have run, because AddLines looks each resource up with at(), which
    // throws for an ID that isn't in the map. The old adjustments and lines go before the new ones
    // are added under the same ration ID.
    void Load()
    {
        FillRow();
        m_adjust.DeleteRationAdjustments(m_row.ID());
        m_lines.DeleteRationLines(m_row.ID());
        AddParameters();
        AddCoefficients();
        AddRate();
        AddLines();
        // A single set is already covered by the parameters and the lines. With several, each is
        // stored as a variant, the first included.
        if (m_source.minors.size() > 1) {
            for (const LibMinorRation& set : m_source.minors)
                AddVariant(set);
        }
    }

private:
    // The row's own lines don't count, since Load is about to delete them, but they are still in
    // the indexes at this point. If a resource is on 3 lines and 2 of them are the row's own, 3 >
    // 2 means that another row uses it. Current and prescribed resources are counted apart, as a
    // replaced line has two different ones.
    bool IsUsedByOtherRows(int gljId) const
    {
        const auto own = m_lines.GetLinesOfRation(m_row.ID());
        const auto countOwn = [&](IntegerColumn column) {
            return std::count_if(own.begin(), own.end(),
                                 [&](const TKvGLJRecord& line) { return line.Get(column) == gljId; });
        };
        return m_lines.idxGLJID().CountKey(gljId) > countOwn(TKvGLJRecord::Col::GLJID) ||
               m_lines.idxRGLJID().CountKey(gljId) > countOwn(TKvGLJRecord::Col::RGLJID) ||
               m_project.RationData().IsGLJUsedByItems(gljId);
    }

    TKvProjectGLJRecord& ProvideResource(const LibRationLine& line)
    {
        TProjectGLJ& resources = m_project.ProjectGLJ();
        if (TKvProjectGLJRecord* known = resources.FindByKey(line.resource->Key())) {
            // A known resource is brought up to date with the library only if no other row depends
            // on it, since new values would change those rows too. The budget price is not touched
            // here; it is set up only for a resource that is added.
            if (!IsUsedByOtherRows(known->ID())) {
                const RecordEdit edit(*known);
                CopyResource(line, *known);
            }
            return *known;
        }

        TKvProjectGLJRecord* added = resources.AppendRecord([&](TKvProjectGLJRecord& resource) {
            resource.SetCode(line.resource->Code());
            resource.SetName(line.resource->Name());
            CopyResource(line, resource);
            resources.InitBudgetPrice(resource);
        });
        // ApplyRationCode catches this, shows the message and returns false before the row has
        // been changed.
        if (!added)
            throw EKvProjectGLJ(line.resource->Key());
        return *added;
    }

    void FillRow()
    {
        const RecordEdit edit(m_row);
        m_row.SetCode(m_source.code);
        // The caption is kept with its marks, so that each later run can fill in the current
        // parameters again.
        m_row.SetMaskName(m_source.caption);
        m_row.SetUnit(FormatUnitText(m_source.unit));
        m_row.SetName2(m_source.name2);
        m_row.SetUnit2(FormatUnitText(m_source.unit2));
        m_row.SetRationProjName(m_lib.GetChapterName(m_source.code, ChapterName::Name));
        m_row.SetRationProjName2(m_lib.GetChapterName(m_source.code, ChapterName::Name2));
        m_row.SetContent(m_lib.GetSectionWorkContent(m_source.sectionId));
        m_row.SetAdjustState({});
        m_row.SetUUID(m_source.uuid);
        // A ration without a fee type of its own leaves the row's fee kind as it was.
        if (m_source.feeType > 0)
            m_row.SetGetFeeKind(m_source.feeType);
        m_row.SetLibType(m_lib.LibType());
        m_row.SetCodeLength(m_lib.CodeLength());
        // A name that the user has given survives a change of ration, unless it is empty.
        if (!m_row.IsUserRationName() || m_row.Name().isEmpty())
            m_row.SetName(StandardName());
    }

    // Fills the caption with the standard values of the first set. Without a set or a caption, the
    // library's finished name is used; without a second auxiliary ration, -1 is passed as the
    // second number.
    QString StandardName() const
    {
        constexpr double kNoValue = -1;
        if (!m_firstSet || m_source.caption.isEmpty())
            return m_source.name;
        return FormatTwoRoundedNumbers(m_source.caption, m_firstSet->params[0].stdValue,
                                       m_firstSet->rations[1] ? m_firstSet->params[1].stdValue : kNoValue);
    }

    QString DashedCode(const LibRation& ration) const
    {
        const auto parsed = ParseRationCode(QString::number(ration.idCode), m_lib.CodeLength(), m_lib.LibType());
        // If the numeric code can't be parsed, the library's own code text is used instead.
        return parsed ? parsed->text : ration.code;
    }

    /// The columns that a parameter and its variants share; `which` is 0 or 1.
    template <typename Record>
    void FillParameter(Record& row, const LibMinorRation& set, int which) const
    {
        const LibMinorParam& param = set.params[which];
        // Only the second parameter carries the cross ration, joined as in "5-12;5-13".
        // ApplyFZAdjust looks for the ';' to decide whether the two differences are priced
        // together, so the separator must stay the same in both places. The caller must make sure
        // that the set has the ration for `which`, because it is dereferenced below.
        const LibRation* cross = which == 1 ? set.rations[2] : nullptr;
        row.SetRationID(m_row.ID());
        row.SetParamIndex(which + 1);
        row.SetMinorIndex(set.minorIndex);
        row.SetParamName(param.name);
        row.SetBaseValue(param.stdValue);
        row.SetIncStep(param.step);
        row.SetRoundDigit(param.roundDigit);
        row.SetRoundMode(param.roundMode);
        row.SetRationCode(DashedCode(*set.rations[which]) + (cross ? u';' + DashedCode(*cross) : QString()));
    }

    void AddParameters()
    {
        for (const int which : {0, 1}) {
            if (!m_firstSet || !m_firstSet->rations[which])
                continue;
            m_adjust.lmsFZAdjust().AddRecord([&](TKvFZAdjustRecord& row) {
                FillParameter(row, *m_firstSet, which);
                // The new value starts at the base value, so the parameter asks for no change
                // until the user enters another.
                row.SetNewValue(row.BaseValue());
                row.SetRationCode1(m_firstSet->rations[which]->idCode);
            });
        }
    }

    void AddCoefficients()
    {
        // The default rows come first, and an offer whose coefficient already has a row is
        // skipped, so a coefficient doesn't appear twice. Offers start unselected, and
        // ApplyXSAdjust passes over them until they are ticked.
        m_adjust.AddDefaultCoefRows(m_row.ID(), m_lib);
        for (const LibRationCoe& offer : m_lib.RationLib()->Book().CoefficientsOf(m_source)) {
            if (m_adjust.FindCoefficient(m_row.ID(), offer.coeId))
                continue;
            m_adjust.lmsXSAdjust().AddRecord([&](TKvXSAdjustRecord& row) {
                row.SetRationID(m_row.ID());
                row.SetCoeID(offer.coeId);
                row.SetCalcOrder(offer.order);
                row.SetGroupIdx(offer.groupIdx);
                row.SetParam(offer.param);
                row.SetSelected(false);
            });
        }
    }

    void AddRate()
    {
        // The rate is optional in the library, and a ration without one gets no row.
        if (!m_source.ysRate)
            return;
        m_adjust.lmsYSRate().AddRecord([&](TKvYSRateRecord& row) {
            row.SetRationID(m_row.ID());
            row.SetRYSRate(*m_source.ysRate);
        });
    }

    void AddLines()
    {
        QSet<int> added;
        for (const LibRationLine& line : m_source.lines) {
            const int gljId = m_resourceIds.at(line.resource->ID());
            // When two library lines lead to the same project resource, the first gives the line
            // and the share; the amount of the second is not added.
            if (added.contains(gljId))
                continue;
            added.insert(gljId);
            m_lines.lmsGLJ().AddRecord([&](TKvGLJRecord& record) { FillLine(record, line, gljId); });
            // Only resources with a proportion take part in a mix. Both columns start equal, and
            // ApplyPBAdjust does nothing until one of them differs.
            if (line.proportion == 0)
                continue;
            m_adjust.lmsPBAdjust().AddRecord([&](TKvPBAdjustRecord& share) {
                share.SetRationID(m_row.ID());
                share.SetGLJID(gljId);
                share.SetGLJCode(line.resource->Code());
                share.SetRProportion(line.proportion);
                share.SetProportion(line.proportion);
            });
        }
    }

    void FillLine(TKvGLJRecord& record, const LibRationLine& line, int gljId) const
    {
        const TrlGLJListRecord& resource = *line.resource;
        // The amounts are matched by the library's resource ID, while the line itself refers to
        // the project's. ApplyFZAdjust later multiplies them by the parameters' steps.
        const auto minor = MinorAmounts(m_firstSet, resource.ID());
        record.SetBillsItemID(m_row.BillsItemID());
        record.SetRationID(m_row.ID());
        record.SetLibID(m_lib.ID());
        record.SetRGLJID(gljId);
        record.SetRCode(resource.Code());
        record.SetRName(resource.Name());
        record.SetRSpecs(resource.Specs());
        record.SetRUnit(FormatUnitText(resource.Unit()));
        // FreshCopyOf takes this quantity as the start of each full run, so it has to stay free of
        // adjustments.
        record.SetOrgRQuantity(line.amount);
        record.SetType(line.type);
        record.SetRationItemQuantity(m_row.Quantity());
        record.SetSortParam(resource.SortParam());
        record.SetCalculateType(resource.CalculateType());
        record.SetMinorRQ1(minor[0]);
        record.SetMinorRQ2(minor[1]);
        record.SetMinorRQ3(minor[2]);
        m_lines.ResetLineToLibrary(record);
    }

    void AddVariant(const LibMinorRation& set)
    {
        // The first auxiliary ration is what makes a set usable: without it neither parameters nor
        // lines are stored, even if there is a second.
        if (!set.rations[0])
            return;
        for (const int which : {0, 1}) {
            if (!set.rations[which])
                continue;
            m_adjust.lmsMultiMinorRation().AddRecord([&](TKvMultiMinorRationRecord& row) {
                FillParameter(row, set, which);
                row.SetMinorParam(set.minorParam);
                row.SetMinorName(set.minorName);
                row.SetIDCode(set.rations[which]->idCode);
            });
        }
        AddVariantLines(set);
    }

    void AddVariantLines(const LibMinorRation& set)
    {
        // Resources that the ration itself lacks reach no line. They share the ID -1, and so one row.
        struct Sums
        {
            QString code;
            std::array<double, 3> amounts{};
        };
        std::map<int, Sums> sumsByResource;
        for (std::size_t which = 0; which < set.rations.size(); ++which) {
            if (!set.rations[which])
                continue;
            for (const LibRationLine& line : set.rations[which]->lines) {
                const auto known = m_resourceIds.find(line.resource->ID());
                const int gljId = known != m_resourceIds.end() ? known->second : -1;
                // The first line met for an ID gives the row its code, and only lines with that
                // code add to it. Two such lines of 0.2 and 0.3 in the same auxiliary ration give
                // 0.5. Under -1, where different resources meet, those with another code than the
                // first add nothing.
                Sums& sums = sumsByResource.try_emplace(gljId, Sums{line.resource->Code()}).first->second;
                if (sums.code == line.resource->Code())
                    sums.amounts[which] += line.amount;
            }
        }
        // The map is sorted by ID, so the row for -1, if there is one, is added first.
        for (const auto& entry : sumsByResource) {
            m_adjust.lmsMultiMinorGLJ().AddRecord([&](TKvMultiMinorGLJRecord& row) {
                const auto& [gljId, sums] = entry;
                row.SetRationID(m_row.ID());
                row.SetMinorIndex(set.minorIndex);
                row.SetGLJID(gljId);
                row.SetGLJCode(sums.code);
                row.SetMRQ1(sums.amounts[0]);
                row.SetMRQ2(sums.amounts[1]);
                row.SetMRQ3(sums.amounts[2]);
            });
        }
    }

    TKvProject& m_project;
    TKvRAdjustData& m_adjust;
    TKvGLJData& m_lines;
    const TKvProjectRationLib& m_lib;
    const LibRation& m_source;
    const LibMinorRation* m_firstSet;
    TKvRationRecord& m_row;
    std::map<int, int> m_resourceIds; // the project's, by the library's
};

} // namespace

TKvRationSQLExpert::TKvRationSQLExpert(TKvProject& project)
    : m_project(project)
{
}

// Only looks: it changes nothing and shows no message, so a caller can pass the result to
// RefusalText.
RationCodeCheck TKvRationSQLExpert::CheckRationCode(const QString& code, int libId) const
{
    return LookUp(m_project, code, libId).check;
}

QString TKvRationSQLExpert::RefusalText(RationCodeCheck check, const QString& code)
{
    switch (check) {
    case RationCodeCheck::Empty:
        return u"定额编号不能为空。如果要删除定额，请按[Ctrl+Del]"_s;
    case RationCodeCheck::Malformed:
        return u"定额编号有错误，请检查"_s;
    case RationCodeCheck::NoLibrary:
        return u"没有选择定额库，无法套用指定定额！"_s;
    case RationCodeCheck::NotFound:
        return u"找不到指定的定额%1!"_s.arg(code);
    // Found has no refusal and falls through to the empty text.
    case RationCodeCheck::Found:
        break;
    }
    return {};
}

bool TKvRationSQLExpert::ApplyRationCode(TKvRationRecord& ration, const QString& code, int libId, Quiet quiet)
{
    const Lookup found = LookUp(m_project, code, libId);
    if (found.check != RationCodeCheck::Found) {
        // An import passes over a code that isn't found without a message, but still returns
        // false. An empty code is then reported as malformed, because the usual text for it speaks
        // of deleting the ration by key.
        const bool imported = quiet == Quiet::Yes;
        if (imported && found.check == RationCodeCheck::Empty)
            ShowWarningMessage(RefusalText(RationCodeCheck::Malformed, code));
        else if (!imported || found.check != RationCodeCheck::NotFound)
            ShowWarningMessage(RefusalText(found.check, code));
        return false;
    }

    RationLoader loader(m_project, found, ration);
    try {
        loader.ProvideResources();
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        ShowWarningMessage(u"RationSQLExpert: Add RationDetail Error!\n"_s + MessageOf(error));
        return false;
    }
    // The row is changed only from here on, when all its resources are there.
    loader.Load();
    return true;
}

} // namespace kovalt
