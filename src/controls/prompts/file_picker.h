#pragma once

#include "foundation/messages/user_prompts.h"

#include <QFileDialog>

namespace kovalt {

/// The open, save or folder dialog for a request.
class FilePicker : public QFileDialog
{
public:
    FilePicker(FileAction action, const FileRequest& request, QWidget* parent);

    std::optional<FileChoice> Choice() const;

private:
    void SetUpFor(FileAction action);
    void FollowFileType(const QString& nameFilter);
};

/// Turns "description|*.a;*.b|…" into Qt's "description (*.a *.b)" entries.
QStringList ToNameFilters(const QString& filter);

} // namespace kovalt
