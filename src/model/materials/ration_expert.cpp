/*
 * Finds a ration in a project library by its code, checks that it may be used for a material, and
 * copies its header, parameters and lines. Both public calls go through Prepare, where all
 * refusals happen and where missing resources enter the project. ApplyRation touches the ration
 * only after that, in a fixed order: header, removal of the old content, parameters, coefficients,
 * lines. The lines point at project resources by ID, so AddLines relies on Prepare having run for
 * the same source.
 */
#include "model/materials/ration_expert.h"

#include "data/dataset/record_copy.h"
#include "foundation/codes/ration_code.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

using Ration = TKvMaterialRationsRecord;

const QString kCircularWarning = u"添加定额错误: 定额中可能含有当前计算材料，不能进行循环计算！"_s;
/// Stands in a name for a measure that the ration does not have.
constexpr double kNoMeasure = -1;

// A null ration gives an empty text. A code that cannot be parsed by the library's rules is shown
// as the library stores it.
QString DashedCode(const TKvProjectRationLib& library, const LibRation* ration)
{
    if (!ration)
        return {};
    const auto code = ParseRationCode(QString::number(ration->idCode), library.CodeLength(), library.LibType());
    return code ? code->text : ration->code;
}

// Zero stands both for a missing auxiliary ration and for one without this resource, so callers
// may pass a null pointer.
double AmountIn(const LibRation* auxiliary, const LibRationLine& line)
{
    const LibRationLine* same = auxiliary ? auxiliary->FindLine(line.resource->ID()) : nullptr;
    return same ? same->amount : 0;
}

// The caption is a pattern for up to two measures, filled with the standard values. With standard
// values 50 and 10 it receives 50 and 10; if there is no second auxiliary ration it receives 50
// and kNoMeasure. Without a minor ration or a caption the plain name is used.
QString StandardName(const LibRation& ration)
{
    const LibMinorRation* minor = ration.FindMinor(0);
    if (!minor || ration.caption.isEmpty())
        return ration.name;
    return FormatTwoRoundedNumbers(ration.caption, minor->params[0].stdValue,
                                   minor->rations[1] ? minor->params[1].stdValue : kNoMeasure);
}

void AddIfMissing(TProjectGLJ& resources, const LibRationLine& line)
{
    // Matching goes by key, so two lines with the same resource, or a second application of the
    // ration, add it once.
    if (resources.FindByKey(line.resource->Key()))
        return;
    const auto* added = FillNewRecord(resources.NewRecord(), [&](TKvProjectGLJRecord& resource) {
        // The ID is left out so that the library's number does not replace the project's own;
        // AddLines later gets from the key to the project's ID.
        CopyValues(*line.resource, resource, {TKvProjectGLJRecord::Col::ID});
        resource.SetMain(line.resource->Main());
        resource.SetTypeAndSort(line.type);
        resources.InitBudgetPrice(resource);
    });
    // A machine also needs its entry in the machine data, under the ID of the new project record
    // and not that of the library.
    if (added && added->Is(ResourceType::Machine))
        resources.MachineData().AddMachine(added->ID());
}

} // namespace

TKvMtRationExpert::TKvMtRationExpert(TMaterialData& data)
    : m_data(data)
{
}

bool TKvMtRationExpert::PrepareRation(const Ration& ration, const QString& code, int libId)
{
    // The source found here is dropped and ApplyRation looks it up again; by then the resources
    // exist, so its second pass adds none.
    return Prepare(ration.OwnerID(), code, libId).has_value();
}

bool TKvMtRationExpert::ApplyRation(Ration& ration, const QString& code, int libId)
{
    // The ration must already have its owner, because the circular check compares the library's
    // lines with that material.
    const auto source = Prepare(ration.OwnerID(), code, libId);
    if (!source)
        return false;
    ration.SetCode(source->ration.code);
    ration.SetName(StandardName(source->ration));
    ration.SetMaskName(source->ration.caption);
    ration.SetUnit(FormatUnitText(source->ration.unit));
    ration.SetRationProjName(source->library.GetChapterName(source->ration.code, ChapterName::Name));
    ration.SetLibID(source->library.ID());
    ration.SetAdjustState({});

    // Content is tied to the ration's ID, which stays the same. Deleting it after the new
    // parameters and lines were added would remove those as well.
    m_data.Tables().DeleteRationContent(ration.ID());
    if (const LibMinorRation* minor = source->ration.FindMinor(0))
        AddMinorParams(source->library, *minor, ration.ID());
    m_data.InitRationCoefs(ration.ID());
    AddLines(*source, ration);
    return true;
}

// The order of the checks matters. Parsing needs an opened library for its code length and type,
// an empty code gets its own hint before it could fail as unknown, and resources are added last,
// so a refused code leaves none behind. The result holds references into the library and must not
// outlive it.
std::optional<TKvMtRationExpert::Source> TKvMtRationExpert::Prepare(int materialId, const QString& code, int libId)
{
    const auto refuse = [](const QString& warning) {
        ShowWarningMessage(warning);
        return std::nullopt;
    };
    const TKvProjectRationLib* library = m_data.Project().RationLibs().LibByID(libId);
    if (!library || !library->IsOpened())
        return refuse(u"没有选择定额库，无法套用指定定额！"_s);
    if (code.isEmpty())
        return refuse(u"定额编号不能为空。如果要删除定额，请按[Ctrl+Del]"_s);
    const auto parsed = ParseRationCode(code, library->CodeLength(), library->LibType());
    const LibRation* ration = parsed ? library->RationLib()->Book().FindByIDCode(parsed->code) : nullptr;
    if (!ration)
        return refuse(u"找不到指定的定额%1!"_s.arg(code));
    // The check has already shown its own warning, so this returns empty without going through
    // refuse.
    if (!CheckNotCircular(*ration, materialId))
        return {};
    for (const LibRationLine& line : ration->lines)
        AddIfMissing(m_data.Resources(), line);
    return Source{*library, *ration};
}

// Refuses a ration that would make a material's price depend on itself. For material A, a line
// with A itself is refused, and so is a line with B if B consumes A: A's price would need B's, and
// B's would need A's.
bool TKvMtRationExpert::CheckNotCircular(const LibRation& source, int materialId) const
{
    const QString materialKey = m_data.GetResourceKey(materialId);
    for (const LibRationLine& line : source.lines) {
        const QString key = line.resource->Key();
        const int resourceId = m_data.Resources().IDByKey(key);
        // The keys are compared as well, a test that does not depend on what the lookup by key
        // returned.
        if (resourceId == materialId || SameText(key, materialKey)) {
            ShowWarningMessage(u"本定额中包含工料机[%1]%2，与当前工料机编号相同，添加定额失败！"_s.arg(
                line.resource->Code(), line.resource->Name()));
            return false;
        }
        if (m_data.Tables().Consumes(resourceId, materialId)) {
            ShowWarningMessage(kCircularWarning);
            return false;
        }
    }
    return true;
}

void TKvMtRationExpert::AddMinorParams(const TKvProjectRationLib& library, const LibMinorRation& minor, int rationId)
{
    // The index is stored from 1 while the library's array counts from 0, so parameter 2 reads
    // params[1].
    const auto add = [&](int index, const QString& codes) {
        const LibMinorParam& measure = minor.params[index - 1];
        m_data.lmsMtMinorRation().AddRecord([&](TKvMaterialMinorRationRecord& param) {
            param.SetRationID(rationId);
            param.SetParamIndex(index);
            param.SetParamName(measure.name);
            // New and base value start out equal, which means that the parameter has not been
            // changed yet.
            param.SetNewValue(measure.stdValue);
            param.SetBaseValue(measure.stdValue);
            param.SetIncStep(measure.step);
            param.SetRationCode(codes);
        });
    };
    add(1, DashedCode(library, minor.rations[0]));
    // The second parameter carries two codes joined by a semicolon. If the third auxiliary ration
    // is absent, its code is empty and the text ends with the semicolon.
    if (minor.rations[1])
        add(2, DashedCode(library, minor.rations[1]) + u';' + DashedCode(library, minor.rations[2]));
}

void TKvMtRationExpert::AddLines(const Source& source, const Ration& ration)
{
    const LibMinorRation* minor = source.ration.FindMinor(0);
    // Without a minor ration the array is value-initialised, so its pointers are null and the
    // amounts below become 0.
    const auto auxiliaries = minor ? minor->rations : decltype(minor->rations){};
    for (const LibRationLine& from : source.ration.lines) {
        m_data.lmsMtGLJList().AddRecord([&](TKvMaterialGLJListRecord& line) {
            line.SetOwnerID(ration.OwnerID());
            line.SetBillsID(ration.BillsID());
            line.SetRationID(ration.ID());
            line.SetMPType(ration.Type());
            line.SetLibID(source.library.ID());
            line.SetRGLJID(m_data.Resources().IDByKey(from.resource->Key()));
            line.SetType(from.type);
            line.SetRationPrice(from.resource->BasePrice());
            line.SetOrgRQuantity(from.amount);
            line.SetMinorRQ1(AmountIn(auxiliaries[0], from));
            line.SetMinorRQ2(AmountIn(auxiliaries[1], from));
            // The third auxiliary counts only along with the second, just as AddMinorParams
            // creates the second parameter only if rations[1] exists.
            line.SetMinorRQ3(auxiliaries[1] ? AmountIn(auxiliaries[2], from) : 0);
            m_data.InitRationLine(line);
        });
    }
}

} // namespace kovalt
