#pragma once

#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_data.h"

#include <QSet>

namespace kovalt {

/// Repeats what the user does to the current ration, while this lives, on the other rations with its code.
/// All of it is one undo step, which is taken back unless Commit succeeds. There must be a current ration.
class BatchAdjustment : public QObject
{
    Q_OBJECT

public:
    struct Choice
    {
        AdjustKinds kinds;
        QSet<int> billIds;
        /// Only rations whose adjust text is the one that the current ration had at first.
        bool sameStateOnly = false;
    };

    explicit BatchAdjustment(TKvProject& project);
    ~BatchAdjustment() override;

    TKvRationRecord& Source() const { return m_source; }
    /// The bills that hold a ration with that code, the current one's included.
    QSet<int> CandidateBills() const;
    /// The kinds that have been edited so far.
    AdjustKinds EditedKinds() const { return m_edited; }

    /// False, with a hint and nothing changed, when the mixes of the chosen rations differ.
    bool Commit(const Choice& choice);

signals:
    void KindEdited(kovalt::AdjustKind kind);

private:
    void NoteEdit(AdjustKind kind);
    std::vector<TKvRationRecord*> RationsWithCode() const;
    bool CheckMixes(const std::vector<TKvRationRecord*>& targets, AdjustKinds kinds) const;

    TKvRationData& m_rations;
    TKvRAdjustData& m_adjust;
    TKvRationRecord& m_source;
    QString m_firstState;
    QSet<int> m_firstMixMaterials;
    AdjustKinds m_edited;
    std::optional<int> m_feeKind;
    std::optional<UndoStep> m_step; // until it is committed
};

} // namespace kovalt
