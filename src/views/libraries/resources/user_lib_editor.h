#pragma once

#include "foundation/resources/resource_types.h"
#include "views/libraries/editor_window.h"

#include <vector>

class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace kovalt {

class TGLJLib;

/// The editor of the user's own materials, equipment, machines and mixes.
class TAddNewGLJForm : public EditorWindow
{
    Q_OBJECT

public:
    explicit TAddNewGLJForm(QWidget* parent = nullptr);
    ~TAddNewGLJForm() override;

    /// The materials for a type that has no page.
    void ShowPage(ResourceType type);
    TWQGrid& ActiveGrid() const override;

private:
    struct Page
    {
        ResourceType type;
        TWQGrid* grid;
    };

    bool QueryClose() override;
    void CreatePages();
    void FillToolBar();
    QWidget* CreateSymbolBar();
    QLayout* CreateSettingsRow();
    const Page& CurrentPage() const;
    void OpenViews();
    /// New codes follow the prefix and length as they stand in the window.
    void FollowCodeSettings();
    void StoreSettings() const;
    bool Save();
    void Add();
    void Search(bool fromStart);

    TGLJLib& m_library;
    std::vector<Page> m_pages;
    QTabWidget* m_tabs;
    QLineEdit* m_search = nullptr;
    QAction* m_byDate = nullptr;
    QLineEdit* m_codePrefix = nullptr;
    QSpinBox* m_codeLength = nullptr;
};

} // namespace kovalt
