/*
 * Watches the edits made to the current ration and carries them over to others on request. The
 * constructor opens an undo step and starts the recording, NoteEdit collects the kinds touched,
 * and Commit filters the targets, copies to them and recalculates. While m_step holds a value
 * nothing is final, and the destructor cancels it.
 */
#include "model/adjustments/batch_adjustment.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/adjustments/batch_recording.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {

BatchAdjustment::BatchAdjustment(TKvProject& project)
    : m_rations(project.RationData())
    , m_adjust(project.AdjustData())
    , m_source(*m_rations.CurrentRation())
    , m_firstState(m_source.AdjustState())
    , m_step(std::in_place, project.OpManager(), u"批量定额调整"_s)
{
    // Remembered now because the user may replace a material later, and CheckMixes compares with
    // the mix as it was at the start.
    for (const TKvPBAdjustRecord& share : m_adjust.ProportionsOf(m_source.ID()))
        m_firstMixMaterials.insert(share.GLJID());
    m_adjust.BeginBatchAdjust();
    connect(&m_adjust, &TKvRAdjustData::AdjustEdit, this, [this](int rationId, TlmDataRecord*, AdjustKind kind) {
        if (rationId == m_source.ID())
            NoteEdit(kind);
    });
}

BatchAdjustment::~BatchAdjustment()
{
    // m_step is empty after a successful Commit. A destructor must not let exceptions out, hence
    // RunGuarded.
    if (m_step)
        RunGuarded([this] { m_step->Cancel(); });
    m_adjust.FreeBatchLists();
}

void BatchAdjustment::NoteEdit(AdjustKind kind)
{
    switch (kind) {
    case AdjustKind::Resource:
        m_edited.resources = true;
        break;
    case AdjustKind::Quantity:
        m_edited.quantities = true;
        break;
    case AdjustKind::Coefficient:
        m_edited.coefficients = true;
        break;
    case AdjustKind::Parameter:
        m_edited.parameters = true;
        break;
    case AdjustKind::Proportion:
        m_edited.proportions = true;
        break;
    case AdjustKind::FeeKind:
        // This kind has no flag in m_edited. The value itself is kept, so the signal must come
        // when the ration already holds it, and the last one wins.
        m_feeKind = m_source.GetFeeKind();
        break;
    }
    emit KindEdited(kind);
}

// The result includes the source ration itself, which Commit then filters out.
std::vector<TKvRationRecord*> BatchAdjustment::RationsWithCode() const
{
    const auto hasCode = [this](const TKvRationRecord& row) {
        return row.IsRation() && row.Code() == m_source.Code() && row.IsApportioned() == m_source.IsApportioned();
    };
    return m_rations.lmsRations().Select(hasCode, u"BillsItemID").ToVector();
}

QSet<int> BatchAdjustment::CandidateBills() const
{
    QSet<int> bills;
    for (const TKvRationRecord* ration : RationsWithCode())
        bills.insert(ration->BillsItemID());
    return bills;
}

bool BatchAdjustment::CheckMixes(const std::vector<TKvRationRecord*>& targets, AdjustKinds kinds) const
{
    // Mixes matter only if shares are copied, or resources after a mix material was replaced. The
    // recording is read here, so this must run before FreeBatchLists.
    if (!kinds.proportions && !(kinds.resources && m_adjust.Recording()->proportionsRemapped))
        return true;
    for (const TKvRationRecord* target : targets) {
        for (const TKvPBAdjustRecord& share : m_adjust.ProportionsOf(target->ID())) {
            if (m_firstMixMaterials.contains(share.GLJID()))
                continue;
            ShowHintMessage(kinds.proportions
                                ? u"所选定额中存在不一致的稳定土配比材料，不能进行稳定土批量调整，请检查。"_s
                                : u"所选定额中存在不一致的稳定土配比材料，不能进行工料机批量调整，请检查。"_s);
            return false;
        }
    }
    return true;
}

bool BatchAdjustment::Commit(const Choice& choice)
{
    if (!m_step)
        return false;
    std::vector<TKvRationRecord*> targets = RationsWithCode();
    // The source's own text may have changed through the edits, so targets are compared with the
    // text saved at the start.
    std::erase_if(targets, [&](const TKvRationRecord* ration) {
        return ration == &m_source || !choice.billIds.contains(ration->BillsItemID()) ||
               (choice.sameStateOnly && ration->AdjustState() != m_firstState);
    });
    if (!CheckMixes(targets, choice.kinds))
        return false;

    m_adjust.EndBatchAdjust(choice.kinds);
    m_adjust.AdjustRation(m_source);
    for (TKvRationRecord* target : targets) {
        m_adjust.CopyAdjustments(m_source, *target, choice.kinds);
        if (m_feeKind)
            target->SetGetFeeKind(*m_feeKind);
    }
    // Targets are recalculated together, once all of them have their copies.
    m_adjust.AdjustRations(targets);
    m_adjust.FreeBatchLists();
    // Comes last: if a step above throws, m_step is still set and the destructor takes everything
    // back.
    m_step.reset();
    return true;
}

} // namespace kovalt
