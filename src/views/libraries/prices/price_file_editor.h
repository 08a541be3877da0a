#pragma once

#include "controls/adapters/columns/grid_column.h"
#include "foundation/messages/user_prompts.h"
#include "views/libraries/editor_window.h"

#include <memory>
#include <span>

namespace kovalt {

class PriceTableFile;
class TKvProject;
class TlmGridDBA;

/// What the editors of supply prices and of vehicle taxes share. A file that an open project uses is edited in that
/// project's own copy, so the project sees every change at once.
class PriceFileEditor : public EditorWindow
{
    Q_OBJECT

public:
    ~PriceFileEditor() override;

    /// Starts on that file, if it is open.
    void Start(PriceTableFile* file);

protected:
    struct Kind
    {
        QString title;
        QString folder;
        QString filter;
        QString saveQuestion;
        std::span<const GridColumn> columns;
        PriceTableFile& (*fileOf)(const TKvProject&);
    };

    /// `ownFile` opens the files that no project uses. The tool bar begins with the commands that open and save.
    PriceFileEditor(Kind kind, std::unique_ptr<PriceTableFile> ownFile, QWidget* parent);

    TWQGrid& ActiveGrid() const override { return *m_grid; }
    TlmGridDBA& Adapter() const { return *m_adapter; }
    /// Null while no file is open.
    PriceTableFile* File() const { return m_file; }
    /// It is enabled only while a file is open.
    QAction* CreateFileAction(const QString& caption, const QString& icon, std::function<void()> work);

private:
    bool QueryClose() override;
    FileRequest Request() const;
    void Show(PriceTableFile* file);
    /// An empty file, on whose first row the user begins.
    void New();
    void Open();
    bool Save();
    void SaveAs();
    void PassOnToProjects();

    Kind m_kind;
    std::unique_ptr<PriceTableFile> m_ownFile;
    PriceTableFile* m_file = nullptr;
    TWQGrid* m_grid;
    TlmGridDBA* m_adapter;
    QList<QAction*> m_fileActions;
};

} // namespace kovalt
