#pragma once

#include "libraries/rations/ration_lib.h"

#include <QSet>
#include <QString>

#include <optional>

namespace kovalt {

class TKvProject;
class TKvRationRecord;

/// Replaces one ration, wherever the chosen bills have it, by a ration of the active library.
class BatchReplacement
{
public:
    enum class Adjustment { Any, Same };

    BatchReplacement(TKvProject& project, const TKvRationRecord& oldRation);

    /// The bills that have a ration of the old code.
    QSet<int> CandidateBills() const;

    /// Null when it is not open.
    const TKvRationLib* NewLibrary() const;
    std::optional<TKvRationLib::FoundRation> FindNewRation(const QString& code) const;
    /// Asks when the old ration comes from another library.
    bool ConfirmLibrary() const;

    /// One undo step. Gives the number of rations replaced.
    int Apply(const QString& newCode, const QSet<int>& billIds, Adjustment adjustment) const;

private:
    bool HasOldCode(const TKvRationRecord& row) const;

    TKvProject& m_project;
    QString m_code;
    QString m_adjustState;
    int m_oldLibId;
    int m_newLibId;
};

} // namespace kovalt
