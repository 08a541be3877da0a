#pragma once

#include "foundation/messages/guarded.h"

#include <QString>

#include <optional>

class QToolBar;

// What the panes of the resource page share.

namespace kovalt {

class PriceTableFile;

/// Adds a button and the title of the file that is open. The button, and one in the title, run `choose`.
void AddFileChooser(QToolBar& bar, const QString& caption, PriceTableFile& file, const std::function<void()>& choose);
/// An existing supply-price file that the user has chosen.
std::optional<QString> AskSupplyPriceFile();

/// For a connection: `connect(button, &QPushButton::clicked, this, Guarded([this] { … }))`.
inline auto Guarded(std::function<void()> work)
{
    return [work = std::move(work)] { RunGuarded(work); };
}

} // namespace kovalt
