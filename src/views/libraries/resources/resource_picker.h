#pragma once

#include "libraries/resources/resource_choice.h"

#include <QStringList>

#include <optional>

class QWidget;

namespace kovalt {

class TKvProjectRationLibs;

struct ResourceRequest
{
    /// Keys that are ticked at the start.
    QStringList keys;
    /// The library to show first; by default, or when it is not attached, the first one.
    int libId = -1;
    bool multiSelect = false;
    ResourceLimits limits;
    /// The OK button reads "下一步".
    bool nextCaption = false;
};

struct PickedResources
{
    /// At least one, in the order in which they were ticked.
    QStringList keys;
    /// The library that was shown, or kUserLibID.
    int libId = -1;
};

/// Lets the user pick resources of the attached ration libraries or of their own library.
std::optional<PickedResources> ShowBrowseGLJForm(QWidget* parent, TKvProjectRationLibs& libs,
                                                 const ResourceRequest& request);

} // namespace kovalt
