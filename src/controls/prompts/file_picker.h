#pragma once

#include "foundation/messages/user_prompts.h"

#include <QFileDialog>

#include <memory>

class QFileIconProvider;

namespace kovalt {

/// The open, save or folder dialog for a request.
class FilePicker : public QFileDialog
{
public:
    FilePicker(FileAction action, const FileRequest& request, QWidget* parent);
    ~FilePicker() override;

    std::optional<FileChoice> Choice() const;

private:
    void SetUpFor(FileAction action);
    void FollowFileType(const QString& nameFilter);
    void MakeRoomForTheDetails();

    std::unique_ptr<QFileIconProvider> m_kinds; // outlives the dialog's model
};

/// Turns "description|*.a;*.b|…" into Qt's "description (*.a *.b)" entries.
QStringList ToNameFilters(const QString& filter);

} // namespace kovalt
