/*
 * Opens, refills and hides the two check windows, which are found among the application's
 * top-level widgets instead of being kept in a variable. Fill is the way to open one: it drops a
 * hidden window, reuses or creates one, and points it at the given project. Refresh touches a
 * window only if one exists.
 */
#include "views/rations/ration_checks.h"

#include "foundation/messages/progress.h"
#include "views/common/project_frame.h"
#include "views/rations/check_windows.h"
#include "views/resources/zero_price_check.h"

#include <QApplication>

namespace kovalt {
namespace {

template <class Window>
Window* FindOpen()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

template <class Window>
void Refresh(ProjectFrame& frame)
{
    if (Window* window = FindOpen<Window>())
        window->Follow(frame);
}

template <class Window>
Window& Fill(ProjectFrame& frame)
{
    const TKvWaitCursor wait;
    // One that the user has just closed is about to be freed.
    if (Window* hidden = FindOpen<Window>(); hidden && hidden->isHidden())
        delete hidden;
    // Searched again, since the hidden window found above is gone by now.
    Window* window = FindOpen<Window>();
    if (!window)
        window = new Window(frame.Widget().window());
    window->Follow(frame);
    return *window;
}

} // namespace

void ShowNullRationCheck(ProjectFrame& frame)
{
    auto& window = Fill<TCheckNullRationForm>(frame);
    if (window.IsEmpty()) {
        // The window was filled but not yet shown, so with nothing to list it goes unseen and the
        // zero price check takes its place.
        delete &window;
        ShowZeroPriceCheck(frame);
    } else {
        window.show();
    }
}

void RefreshNullRationCheck(ProjectFrame& frame)
{
    Refresh<TCheckNullRationForm>(frame);
}

void ShowZeroQuantityCheck(ProjectFrame& frame)
{
    Fill<TShowRationsZeroQuantityForm>(frame).show();
}

bool HideZeroQuantityCheck()
{
    auto* window = FindOpen<TShowRationsZeroQuantityForm>();
    if (!window || window->isHidden())
        return false;
    window->hide();
    return true;
}

void RefreshZeroQuantityCheck(ProjectFrame& frame)
{
    Refresh<TShowRationsZeroQuantityForm>(frame);
}

} // namespace kovalt
