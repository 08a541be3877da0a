// Adding, replacing and deleting the resource lines of rations.

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/batch_recording.h"
#include "model/adjustments/line_values.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"

#include <algorithm>

namespace kovalt {
namespace {

QString Quoted(const QString& name)
{
    return u'"' + name + u'"';
}

void ShowDuplicateHint(const TKvProjectGLJRecord& resource)
{
    ShowHintMessage(u"已存在定额工料机[%1]%2，不能重复添加。"_s.arg(resource.Code(), resource.Name()));
}

/// Its ration then usually belongs to another kind of works.
bool IsBoughtProduct(const TKvGLJRecord* line)
{
    using enum MaterialCategory;
    const auto category = static_cast<MaterialCategory>(line->CalculateType());
    return category == ReadyMixedConcrete || category == PrecastConcrete || category == ReadyMixedAsphalt ||
           category == StabilisedSoil;
}

// A custom quantity wins even when it is 0; RQuantity counts only while the custom one is null.
double QuantityBeforeCustomCoef(const TKvGLJRecord& line)
{
    return CustomQuantityOf(line).value_or(line.RQuantity());
}

// Copies only the resource's current identity and prices. The R fields, the quantities, the type
// and LibID stay as they are, so RGLJID still tells which resource a replaced line was prescribed
// with.
void UseResource(TKvGLJRecord& line, const TKvProjectGLJRecord& resource)
{
    line.SetGLJID(resource.ID());
    line.SetCode(resource.Code());
    line.SetName(resource.Name());
    line.SetSpecs(resource.Specs());
    line.SetUnit(resource.Unit());
    line.SetRationPrice(resource.BasePrice());
    line.SetBudgetPrice(resource.BudgetPrice());
    line.SetCalculateType(resource.CalculateType());
}

} // namespace

// Returns the ration's existing line for the resource if there is one, and adds a line otherwise.
// A line prescribed with the resource comes first, even if it now uses another; callers compare
// GLJID to notice that.
TKvGLJRecord& TKvRAdjustData::AddLineForGLJ(TKvRationRecord& ration, const TKvProjectGLJRecord& resource, int libId)
{
    TKvGLJData& lines = m_rations.GLJData();
    if (TKvGLJRecord* prescribed = lines.FindLineByRGLJ(ration.ID(), resource.ID()))
        return *prescribed;
    if (TKvGLJRecord* replaced = lines.FindLineByGLJ(ration.ID(), resource.ID()))
        return *replaced;

    using Col = TKvGLJRecord::Col;
    const TKvDigitManager& digits = m_project.Digits();
    TKvGLJRecord* added = lines.lmsGLJ().AddRecord([&](TKvGLJRecord& line) {
        line.SetBillsItemID(ration.BillsItemID());
        line.SetRationID(ration.ID());
        line.SetLibID(libId);
        // An added line names the same resource in its R fields and its current ones, so a later
        // replacement can change GLJID while RGLJID still identifies the line.
        line.SetRGLJID(resource.ID());
        line.SetRCode(resource.Code());
        line.SetRName(resource.Name());
        line.SetRSpecs(resource.Specs());
        line.SetRUnit(resource.Unit());
        UseResource(line, resource);
        // Overrides the unrounded price that UseResource has just set, so it must come after that
        // call. With two price digits, 3.456 becomes 3.46.
        line.SetBudgetPrice(Currency::FromFloat(
            RoundDoubleTo(-digits.GetBudgetPriceDigit(), RoundMode::Nearest, resource.BudgetPrice().ToDouble())));
        line.SetTenderPrice({});
        line.SetType(resource.Type());
        line.SetSortParam(resource.SortParam());
        line.SetRationItemQuantity(ration.Quantity());
        for (const FloatColumn column : {Col::OrgRQuantity, Col::RQuantity, Col::Quantity[Side::Budget],
                                         Col::TenderQuantity, Col::MinorRQ1, Col::MinorRQ2, Col::MinorRQ3})
            line.Set(column, 0);
    });
    NotifyAdjustEdit(ration.ID(), added, AdjustKind::Resource);
    return *added;
}

TKvGLJRecord* TKvRAdjustData::AddGLJLineToRation(const QString& key, TKvRationRecord& ration, AdjustMessages messages,
                                                 int libId)
{
    if (key.isEmpty())
        return nullptr;
    const auto [resource, foundIn] = m_project.ProjectGLJ().AddGLJ(libId, key, ResourceSearch::Everywhere);
    if (!resource) {
        ShowWarningMessage(u"查询工料机[%1]失败"_s.arg(key));
        return nullptr;
    }
    TKvGLJRecord& line = AddLineForGLJ(ration, *resource, foundIn);
    // The ration has a line prescribed with this resource, but that line now uses another. A line
    // that already uses the resource passes without a hint, and when messages are off the replaced
    // line itself is returned.
    if (messages == AdjustMessages::Show && line.GLJID() != resource->ID()) {
        ShowDuplicateHint(*resource);
        return nullptr;
    }
    return &line;
}

TKvGLJRecord* TKvRAdjustData::AddGLJLineToCurrent(const QString& key, int libId, AdjustMessages messages)
{
    TKvRationRecord* ration = CurrentRation();
    if (!ration || !ration->IsRation())
        return nullptr;
    TKvGLJRecord* line = AddGLJLineToRation(key, *ration, messages, libId == kActiveLibID ? ration->LibID() : libId);
    if (line)
        lmvGLJAdjust().GotoRecord(line);
    return line;
}

std::vector<TKvGLJRecord*> TKvRAdjustData::AddGLJLines(const QStringList& keys, int libId,
                                                       const FeeKindQuestion& askFeeKind)
{
    std::vector<TKvGLJRecord*> lines;
    if (keys.isEmpty())
        return lines;
    UndoStep step(m_project.OpManager(),
                  keys.size() > 1 ? u"新增多条工料机"_s : u"新增工料机"_s + Quoted(GetGLJKeyName(keys.front())));
    for (const QString& key : keys) {
        if (TKvGLJRecord* line = AddGLJLineToCurrent(key, libId, AdjustMessages::Show))
            lines.push_back(line);
    }
    if (lines.empty()) {
        step.Cancel();
        return lines;
    }
    // The ration is adjusted once for all the new lines. A line in the list means that
    // CurrentRation() was not null when it was added, which the dereference below rests on.
    AdjustCurrentRation();
    if (std::ranges::any_of(lines, IsBoughtProduct))
        OfferFeeKind(*CurrentRation(), askFeeKind);
    return lines;
}

// Asks for another fee kind through the callback; with no callback, or no answer, the ration is
// left untouched. The fee kind is set before CalculateRation so that the calculation sees it.
void TKvRAdjustData::OfferFeeKind(TKvRationRecord& ration, const FeeKindQuestion& askFeeKind)
{
    const std::optional<int> feeKind = askFeeKind ? askFeeKind() : std::nullopt;
    if (!feeKind)
        return;
    ration.SetGetFeeKind(*feeKind);
    m_rations.CalculateRation(ration, WithBill::Yes);
    NotifyAdjustEdit(ration.ID(), &ration, AdjustKind::FeeKind);
}

// Puts the resource into the line and moves the line's proportion, if it has one, along with it.
// Returns false and writes nothing when the ration already has a proportion for the new resource,
// because two shares would then carry the same GLJID. Writing back the line's own resource is
// never refused, as no share is looked up then.
bool TKvRAdjustData::ChangeLineResource(TKvGLJRecord& line, const TKvProjectGLJRecord& resource)
{
    TKvPBAdjustRecord* share = line.GLJID() != resource.ID() ? FindProportion(line.RationID(), line.GLJID()) : nullptr;
    if (share && FindProportion(line.RationID(), resource.ID())) {
        ShowDuplicateHint(resource);
        return false;
    }
    {
        const RecordEdit edit(line);
        UseResource(line, resource);
    }
    if (share) {
        const RecordEdit edit(*share);
        share->SetGLJID(resource.ID());
        share->SetGLJCode(resource.Code());
        // Tells a running batch recording that a share now points at another resource.
        if (m_recording)
            m_recording->proportionsRemapped = true;
    }
    return true;
}

bool TKvRAdjustData::ReplaceLineGLJ(TKvGLJRecord& line, const QString& key, int libId)
{
    TKvRationRecord* ration = m_rations.FindRation(line.RationID());
    if (!ration || line.GetResourceType() == ResourceType::RationBasePrice)
        return false;
    const auto [resource, foundIn] = m_project.ProjectGLJ().AddGLJ(libId, key, ResourceSearch::Everywhere);
    if (!resource)
        return false;

    UndoStep step(m_project.OpManager(), u"替换工料机为"_s + Quoted(resource->Name()));
    // Read before the line changes, because a new code can move the line in the grid.
    const bool wasCurrent = lmvGLJAdjust().CurrentRecord() == &line;
    if (!ChangeLineResource(line, *resource)) {
        step.Cancel();
        return false;
    }
    line.SetLibID(foundIn);
    // RGLJID is untouched by the replacement, so it can find the line again.
    if (wasCurrent)
        SetLineToReselect(line.RGLJID());
    NotifyAdjustEdit(ration->ID(), &line, AdjustKind::Resource);
    AdjustRation(*ration);
    return true;
}

// Moves the old line's quantity to the product's line, adding that line if needed; the old line
// stays with a custom quantity of 0. The callers open the undo step and adjust the ration
// afterwards.
TKvGLJRecord* TKvRAdjustData::MoveQuantityToProduct(TKvRationRecord& ration, TKvGLJRecord& oldLine, const QString& key,
                                                    int libId)
{
    TKvGLJRecord* product =
        AddGLJLineToRation(key, ration, AdjustMessages::Show, libId == kActiveLibID ? ration.LibID() : libId);
    if (!product)
        return nullptr;
    const int digits = m_project.Digits().GetGLJQuantityDigit();
    // Must be read before the old line is set to 0. At two digits, mixes of 10.2 and 5.1 going to
    // one new product give 0 + 10.2 = 10.2, then 10.2 + 5.1 = 15.3. If the product's line is the
    // old line itself, its 10.2 goes to 0 and back to 10.2.
    const double moved = RoundToDigits(QuantityBeforeCustomCoef(oldLine), digits);
    oldLine.SetCustomQuantity(0);
    // Two mixes of one ration may be bought as the same product.
    if (moved != 0)
        product->SetCustomQuantity(RoundToDigits(QuantityBeforeCustomCoef(*product) + moved, digits));
    SelectFixedCoefs(ration.ID());
    return product;
}

TKvGLJRecord* TKvRAdjustData::ReplaceGLJLine(TKvGLJRecord& oldLine, const QString& key, int libId,
                                             const FeeKindQuestion& askFeeKind)
{
    TKvRationRecord* ration = m_rations.FindRation(oldLine.RationID());
    if (!ration)
        return nullptr;
    UndoStep step(m_project.OpManager(), u"替换外购混凝土"_s);
    TKvGLJRecord* product = MoveQuantityToProduct(*ration, oldLine, key, libId);
    // A refused product ends the replacement before the old line has lost its quantity.
    if (!product) {
        step.Cancel();
        return nullptr;
    }
    if (ration == CurrentRation())
        SetLineToReselect(product->RGLJID());
    NotifyAdjustEdit(ration->ID(), &oldLine, AdjustKind::Quantity);
    AdjustRation(*ration);
    // Asked while the undo step is still open, so that the answer is undone together with the
    // replacement.
    OfferFeeKind(*ration, askFeeKind);
    return product;
}

// An added line is deleted altogether. Any other line stays and gets a custom quantity of 0, which
// QuantityBeforeCustomCoef reads as 0 and not as a missing value.
void TKvRAdjustData::DeleteGLJLine(TKvGLJRecord& line)
{
    if (IsAddedLine(line)) {
        const UndoStep step(m_project.OpManager(), u"删除工料机"_s + Quoted(line.Name()));
        lmvGLJAdjust().DeleteRecord(&line);
    } else {
        const UndoStep step(m_project.OpManager(), u"清除工料机"_s + Quoted(line.Name()) + u"消耗量"_s);
        const RecordEdit edit(lmvGLJAdjust(), line);
        line.SetCustomQuantity(0);
    }
}

// Calls `change` on each line that uses the resource in the rations of the bills, and returns the
// rations where it succeeded at least once, without adjusting them. A ration with two changed
// lines is added once per visit, not once per line.
std::vector<TKvRationRecord*>
TKvRAdjustData::ChangeLinesUnderBills(std::span<const int> billIds, int gljId,
                                      const std::function<bool(TKvRationRecord&, TKvGLJRecord&)>& change)
{
    std::vector<TKvRationRecord*> changed;
    for (const int billId : billIds) {
        for (TKvRationRecord& ration : m_rations.ListBillRations(billId)) {
            // Apportionment bills count their IDs apart.
            if (ration.IsApportioned())
                continue;
            bool touched = false;
            for (TKvGLJRecord& line : m_rations.GLJData().GetLinesOfRation(ration.ID())) {
                if (line.GLJID() == gljId && change(ration, line))
                    touched = true;
            }
            if (touched)
                changed.push_back(&ration);
        }
    }
    return changed;
}

void TKvRAdjustData::BatchChangeGLJ(std::span<const int> billIds, int gljId, const QString& key, int libId)
{
    const ResolvedResource found = m_project.ProjectGLJ().AddGLJ(libId, key, ResourceSearch::Everywhere);
    if (!found.record)
        return;
    const UndoStep step(m_project.OpManager(), u"批量替换工料机"_s);
    AdjustRations(ChangeLinesUnderBills(billIds, gljId, [&](TKvRationRecord&, TKvGLJRecord& line) {
        // A line refused for a duplicate share keeps its resource and library, and the other lines
        // go on.
        if (!ChangeLineResource(line, *found.record))
            return false;
        line.SetLibID(found.libId);
        return true;
    }));
}

std::vector<int> TKvRAdjustData::BatchReplaceGLJ(std::span<const int> billIds, int gljId, const QString& key, int libId,
                                                 std::optional<int> feeKind)
{
    const UndoStep step(m_project.OpManager(), u"批量替换商品混凝土"_s);
    const auto changed = ChangeLinesUnderBills(billIds, gljId, [&](TKvRationRecord& ration, TKvGLJRecord& line) {
        // The product is looked up for each line, because kActiveLibID resolves to the library of
        // the line's own ration.
        return MoveQuantityToProduct(ration, line, key, libId) != nullptr;
    });
    std::vector<int> ids;
    for (TKvRationRecord* ration : changed) {
        if (feeKind)
            ration->SetGetFeeKind(*feeKind);
        ids.push_back(ration->ID());
    }
    AdjustRations(changed);
    return ids;
}

} // namespace kovalt
