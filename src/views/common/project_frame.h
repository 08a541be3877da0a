#pragma once

#include "model/project/project_type.h"

#include <QWidget>

namespace kovalt {

class CommandTable;
class TKvProject;
class Workspace;

/// The pages below the bills grid.
enum class BillsLowerPage { Rations = 1, Resources = 2, PriceElements = 3 };

enum class ToolPage {
    BillsFairy = 1,
    RationAssistant = 2,
    BillsLib = 3,
    BlockManager = 4,
    Search = 5,
    RationSearch = 7
};

/// The project window, as the views inside it and the commands see it.
class ProjectFrame
{
public:
    virtual ~ProjectFrame() = default;

    virtual TKvProject& Project() const = 0;
    virtual Workspace& GetWorkspace() const = 0;
    virtual CommandTable& Commands() const = 0;
    /// The parent for dialogs.
    virtual QWidget& Widget() = 0;

    /// Null for a page of the tool pane that has not been shown yet.
    template <typename Kind>
    Kind* View()
    {
        return Widget().findChild<Kind*>();
    }

    virtual void SwitchView(ProjectPage page) = 0;
    /// As from the second side bar: the lower pane of the page in front shows that one of its pages.
    virtual void ChooseDetailPage(int page) = 0;
    virtual void ShowBillsLowerPage(BillsLowerPage page) = 0;
    virtual void ShowToolPane(ToolPage page) = 0;

    /// Both bring the bills page to the front, and the row into sight.
    virtual void LocateBill(int billId) = 0;
    virtual void LocateRation(int rationId) = 0;
    /// Lists, on the search page of the tool pane, the bills and rations that use the resource.
    virtual void LocateByGLJCode(const QString& code) = 0;

    /// The full calculation, with its progress window and the check that follows it.
    virtual void CalculateAll() = 0;

    /// The lower panes of all pages have one height. A view reports where the user has dragged its splitter.
    virtual void SetDetailHeight(int height) = 0;
};

} // namespace kovalt
