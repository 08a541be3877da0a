#pragma once

#include "data/dataset/record.h"
#include "views/common/pending_edit.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kovalt {

class TlmCustomGridDBA;

/// The line above a grid that shows what was typed into the current cell, and edits it.
class ExpressionBar : public QWidget, public PendingEdit
{
    Q_OBJECT

public:
    /// `openEditor` goes on the button at the left.
    ExpressionBar(TlmCustomGridDBA& adapter, QAction* openEditor, QWidget* parent);

    /// Does nothing while the user is typing.
    void FollowCell();
    void StorePendingText() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(const QString& icon, const QString& hint, void (ExpressionBar::*run)());
    void FollowCurrentCell();
    void LoadCell();
    void Apply();
    void Discard();
    void SetTyping(bool typing);

    TlmCustomGridDBA& m_adapter;
    QLineEdit* m_edit;
    QToolButton* m_cancel = nullptr;
    QToolButton* m_apply = nullptr;

    // What the text was loaded from.
    RecordPtr m_record;
    int m_col = -1;
    QString m_loaded;
    bool m_followLater = false;
};

} // namespace kovalt
