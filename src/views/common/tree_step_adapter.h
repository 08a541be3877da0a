#pragma once

#include "controls/adapters/tree_adapter.h"

namespace kovalt {

class TKvProject;

/// A tree adapter whose every entry is one undo step of the project, named by the verb and the column:
/// 修改调价"反向目标金额"为100.
class TreeStepAdapter : public TlmGridTreeDBA
{
public:
    TreeStepAdapter(TKvProject& project, QString verb, QObject* parent);

protected:
    void StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text) override;

private:
    TKvProject& m_project;
    QString m_verb;
};

} // namespace kovalt
