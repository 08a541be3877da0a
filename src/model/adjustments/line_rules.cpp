/*
 * Hooks the rules for typing into the resource lines of a ration into their record view. Typed
 * text is tidied and compared, AllowsChange may refuse the new value, and a value that goes in is
 * marked as changed. Once the record has changed, LineChanged takes the marks, runs the one
 * handler that fits and has the ration adjusted; deletion has its own check and follow-up. The
 * handlers for codes and descriptions put another project resource into the line rather than
 * rename one that others may share. The hooks hold `this`, so the object must live as long as the
 * view can call them.
 */
#include "model/adjustments/line_rules.h"

#include "data/dataset/change_mark.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "foundation/numbers/rounding.h"
#include "foundation/text/text_helpers.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/batch_recording.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/project/settings_snapshot.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

using Col = TKvGLJRecord::Col;

constexpr int kShortestCode = 7;
constexpr int kRateFromQuantityDigits = 5;

bool IsDescription(int column)
{
    return column == Col::Name || column == Col::Specs || column == Col::Unit;
}

// Trims a typed code in place and tells whether the text differs from the value already there.
// Only descriptions, the custom quantity and the price are compared; a code counts as typed anew
// even if unchanged. Text that isn't a number passes the range check.
bool IsTypedAnew(QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&)
{
    const int column = value.GetFieldIndex();
    if (column == Col::Code)
        text = Trim(text);
    if (column == Col::CustomQuantity || column == Col::BudgetPrice) {
        // A figure that no amount can hold would leave no fee of the ration that could be worked out.
        if (const std::optional<Extended> figure = TryStrToFloat(text); figure && !FitsAnAmount(*figure))
            return RefuseOutOfRange();
    }
    if (IsDescription(column) || column == Col::CustomQuantity || column == Col::BudgetPrice)
        return !SameText(text, value.GetAsString());
    return true;
}

/// Whether any of the columns was marked as changed; the marks are cleared.
bool TakeMarks(const TKvGLJRecord& line, std::initializer_list<int> columns)
{
    bool marked = false;
    // `|=` does not short-circuit, so each mark is cleared. With `||` the marks after the first
    // hit would stay and be taken for a new change later.
    for (const int column : columns)
        marked |= TakeMark(line.GetValue(column));
    return marked;
}

void DescribeLike(TKvProjectGLJRecord& resource, const TKvGLJRecord& line)
{
    resource.SetName(line.Name());
    resource.SetSpecs(line.Specs());
    resource.SetUnit(line.Unit());
}

/// What the user did to the line, for a refusal to name.
QString EditOf(const TKvGLJRecord& line, int column)
{
    switch (column) {
    case Col::Code:
        return u"将[%1]的编号改为%2"_s.arg(line.Name(), line.Code());
    case Col::BudgetPrice:
        return u"将[%1]的预算价改为%2"_s.arg(line.Name(), line.BudgetPrice().ToString());
    case Col::CustomQuantity:
        return u"将[%1]的自定消耗改为%2"_s.arg(line.Name(), line.GetValue(column).GetAsString());
    default:
        return u"修改[%1]"_s.arg(line.Name());
    }
}

} // namespace

bool TKvRAdjustData::CanEditLine(const TKvGLJRecord& line, int column)
{
    const ResourceType type = line.GetResourceType();
    // The resource list works out the prices of mixes and machines.
    const bool hasComputedPrice = type == ResourceType::SemiFinished || type == ResourceType::Machine;
    // Base-price lines can't be edited in any column, while mixes and machines are closed only in
    // the price column.
    return type != ResourceType::RationBasePrice && !(column == Col::BudgetPrice && hasComputedPrice);
}

LineRules::LineRules(TKvRAdjustData& adjust, RecordView<TKvGLJRecord>& view)
    : m_adjust(adjust)
{
    view.OnSetText = IsTypedAnew;
    view.BeforeValueChange = [this](TlmValue value, const Variant& newValue) { return AllowsChange(value, newValue); };
    view.AfterValueChanged = [](TlmValue value) { value.SetChanged(true); };
    view.AfterRecordChanged = ForRecord<TKvGLJRecord>([this](TKvGLJRecord& line) { LineChanged(line); });
    view.BeforeDeleteRecord = ForRecord<TKvGLJRecord>([this](TKvGLJRecord& line) { return AllowsDeletion(line); });
    view.AfterDeleteRecord = ForRecord<TKvGLJRecord>([this](TKvGLJRecord& line) { LineDeleted(line); });
    view.OnCurrentChanged = [this](const TlmDataRecord* current) {
        if (current != m_splitLine.get())
            m_splitLine = {};
    };
}

TProjectGLJ& LineRules::Resources() const
{
    return m_adjust.Project().ProjectGLJ();
}

// The right to edit is tested before anything that may open a dialog. The edit is announced only
// once the change is allowed, and before the new value is written.
bool LineRules::AllowsChange(TlmValue value, const Variant& newValue)
{
    auto& line = RecordOf<TKvGLJRecord>(value);
    const int column = value.GetFieldIndex();
    if (!m_adjust.CanEdit() || !TKvRAdjustData::CanEditLine(line, column))
        return false;
    if (column == Col::Code && !AllowsCode(line, Trim(newValue.ToString())))
        return false;
    if (column == Col::BudgetPrice && !AllowsPrice(line))
        return false;
    // Null passes, as it clears the custom quantity, and so does 0.
    if (column == Col::CustomQuantity && !newValue.IsNull() && newValue.ToDouble() < 0) {
        ShowWarningMessage(u"消耗量不能为负数。"_s);
        return false;
    }

    if (column == Col::CustomQuantity)
        m_adjust.NotifyAdjustEdit(line.RationID(), &line, AdjustKind::Quantity);
    else if (column == Col::Code || IsDescription(column))
        m_adjust.NotifyAdjustEdit(line.RationID(), &line, AdjustKind::Resource);
    return true;
}

bool LineRules::AllowsCode(const TKvGLJRecord& line, const QString& code) const
{
    if (code.size() < kShortestCode)
        return false;
    // A holder that matches the line in name, specs and unit counts as the same resource, so the
    // user is asked only when one of these differs.
    const LibraryResourceRecord* holder = Resources().FindCodeAnywhere(code, line.LibID());
    if (!holder ||
        (holder->Name() == line.Name() && holder->Specs() == line.Specs() && SameUnit(holder->Unit(), line.Unit())))
        return true;
    return ConfirmOkCancel(u"编号[%1]已被工料机[%1-%2-%3-%4]占用，是否使用该工料机？"_s.arg(
                               code, holder->Name(), holder->Specs(), holder->Unit()),
                           u"询问"_s);
}

bool LineRules::AllowsPrice(const TKvGLJRecord& line) const
{
    if (!Resources().MaterialData().FindMaterialPrice(line.GLJID()))
        return true;
    ShowHintMessage(
        u"当前材料已进行材料计算，不允许直接编辑预算价。\r\n如需修改，请在“工料机”-“材料计算”界面进行编辑。"_s);
    return false;
}

bool LineRules::AllowsDeletion(const TKvGLJRecord& line) const
{
    if (TKvRAdjustData::IsAddedLine(line))
        return m_adjust.CanEdit();
    ShowWarningMessage(u"只能删除新添加的工料机！"_s);
    return false;
}

void LineRules::LineDeleted(TKvGLJRecord& line)
{
    m_adjust.NotifyAdjustEdit(line.RationID(), &line, AdjustKind::Resource);
    if (BatchRecording* recording = m_adjust.Recording())
        recording->deletedLines.insert(line.RGLJID());
    Adjust(line, u"删除[%1]"_s.arg(line.Name()));
}

void LineRules::LineChanged(TKvGLJRecord& line)
{
    // All four marks are taken before branching, so none is left for the next edit. The first one
    // set, in the order code, description, price, quantity, picks the handler.
    const bool code = TakeMarks(line, {Col::Code});
    const bool description = TakeMarks(line, {Col::Name, Col::Specs, Col::Unit});
    const bool price = TakeMarks(line, {Col::BudgetPrice});
    const bool quantity = TakeMarks(line, {Col::CustomQuantity});
    // Worded before the handlers run, because they can overwrite the line's code and description
    // with those of another resource.
    const QString entry = EditOf(line, code          ? Col::Code
                                       : description ? Col::Name
                                       : price       ? Col::BudgetPrice
                                                     : Col::CustomQuantity);
    if (code)
        CodeChanged(line);
    else if (description)
        DescriptionChanged(line);
    else if (price)
        PriceChanged(line);
    else if (quantity)
        CustomQuantityChanged(line);
    Adjust(line, entry);
}

void LineRules::CodeChanged(TKvGLJRecord& line)
{
    const QString code = line.Code();
    auto [resource, libId] = Resources().AddGLJ(line.LibID(), MakeGLJKey(code, {}, {}, {}), ResourceSearch::Everywhere);
    // The search found nothing under this code, so the line's present resource gets a variant that
    // carries it.
    if (!resource) {
        resource = FillNewRecord(Resources().AddVariant(line.GLJID(), EditState::Open),
                                 [&](TKvProjectGLJRecord& variant) { variant.SetCode(code); });
    }
    TakeResource(line, resource);
    // Equal IDs show that ChangeLineResource accepted the resource. After a refusal the line is on
    // its former one and keeps its library.
    if (resource && line.GLJID() == resource->ID())
        line.SetLibID(libId);
}

// Tries three ways in turn: a project resource that already has this description, the resource
// this line split off last, and a new variant. Typing a new name and then new specs thus makes a
// variant on the first edit and changes it in place on the second.
void LineRules::DescriptionChanged(TKvGLJRecord& line)
{
    TProjectGLJ& resources = Resources();
    if (const auto* existing = resources.FindVariant(MakeGLJKey(line.Code(), line.Name(), line.Specs(), line.Unit()))) {
        TakeResource(line, existing);
        return;
    }

    // After an undo the line is back on a resource that others share, and that one must keep its name.
    const bool ownsResource = m_splitLine.get() == &line && line.GLJID() == m_splitResourceId;
    if (TKvProjectGLJRecord* own = ownsResource ? resources.FindByID(line.GLJID()) : nullptr) {
        const RecordEdit edit(*own);
        DescribeLike(*own, line);
        return;
    }

    const auto* variant = FillNewRecord(resources.AddVariant(line.GLJID(), EditState::Open),
                                        [&](TKvProjectGLJRecord& copy) { DescribeLike(copy, line); });
    TakeResource(line, variant);
    m_splitLine = &line;
    // If TakeResource was refused, the line's GLJID differs from this ID, and the next edit won't
    // change the variant in place.
    m_splitResourceId = TProjectGLJ::IdOf(variant);
}

// Puts the resource into the line. If it is null or refused, the present resource is written back
// over the typed code and description; that call can't be refused, as the ID doesn't change.
void LineRules::TakeResource(TKvGLJRecord& line, const TKvProjectGLJRecord* resource)
{
    // A new code moves the line in the grid.
    m_adjust.SetLineToReselect(line.RGLJID());
    if (resource && m_adjust.ChangeLineResource(line, *resource))
        line.SetType(resource->Type());
    else if (const TKvProjectGLJRecord* present = Resources().FindByID(line.GLJID()))
        m_adjust.ChangeLineResource(line, *present);
}

void LineRules::PriceChanged(const TKvGLJRecord& line)
{
    const Currency price = line.BudgetPrice();
    // The price goes to the project's resource as well as this line; the two labour codes also set
    // a project property.
    Resources().SetBudgetPrice(line.GLJID(), price);
    if (line.Code() == kLabourCode)
        SetPropertyWithStep(m_adjust.Project(), kLabourPriceProperty, price);
    else if (line.Code() == kMachineLabourCode)
        SetPropertyWithStep(m_adjust.Project(), kMachineLabourPriceProperty, price);
}

void LineRules::CustomQuantityChanged(TKvGLJRecord& line)
{
    // Rounded first, so that the rate below follows the quantity that is kept.
    if (line.HasCustomQuantity())
        line.SetCustomQuantity(RoundToDigits(line.CustomQuantity(), m_adjust.Project().Digits().GetGLJQuantityDigit()));

    // For a rate code, the typed quantity is turned back into a rate in proportion to the
    // prescribed figures: with RQuantity 2, RYSRate 10 and a custom quantity of 2.5, the rate is
    // 2.5 / 2 * 10 = 12.5. Clearing the quantity clears the rate.
    TKvYSRateRecord* rate = TKvRAdjustData::IsRateCode(line.Code()) ? m_adjust.FindYSRate(line.RationID()) : nullptr;
    if (!rate)
        return;
    if (!line.HasCustomQuantity())
        rate->Clear(TKvYSRateRecord::Col::YSRate);
    else if (line.RQuantity() == 0)
        rate->SetYSRate(0);
    else
        rate->SetYSRate(
            RoundToDigits(line.CustomQuantity() / line.RQuantity() * rate->RYSRate(), kRateFromQuantityDigits));
}

void LineRules::Adjust(const TKvGLJRecord& line, const QString& entry)
{
    if (TKvRationRecord* ration = m_adjust.Project().RationData().FindRation(line.RationID()))
        m_adjust.AdjustEntry(*ration, entry);
}

} // namespace kovalt
