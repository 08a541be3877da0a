#pragma once

#include "foundation/resources/resource_key.h"
#include "foundation/resources/resource_types.h"

#include <QWidget>

#include <vector>

namespace kovalt {

class TGLJLib;
class TWQGrid;

/// The grid of the user's materials, equipment, machines or mixes, with its cell editors.
TWQGrid* CreateUserResourceGrid(TGLJLib& library, ResourceType type);

/// The user's mixes above the components of the current one, and beside those the resources that may go into a mix.
class UserMixesPage : public QWidget
{
public:
    UserMixesPage(TGLJLib& library, TWQGrid* mixes, QWidget* parent = nullptr);
    ~UserMixesPage() override;

private:
    void SetUpChoices();
    void AddTicked();
    void ClearTicks();

    TGLJLib& m_library;
    TWQGrid* m_components;
    TWQGrid* m_choices;
    std::vector<ResourceKey> m_ticked;
};

} // namespace kovalt
