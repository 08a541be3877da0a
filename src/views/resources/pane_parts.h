#pragma once

#include "foundation/messages/guarded.h"

#include <QString>

#include <optional>

class QSplitter;
class QToolBar;
class QWidget;

// What the panes of the resource page are put together from.

namespace kovalt {

class PriceTableFile;

/// A low bar whose buttons show their texts.
QToolBar* MakePaneBar();
void AddStretch(QToolBar& bar);
/// Lays the bar over the body, without margins.
void StackInto(QWidget& pane, QWidget* bar, QWidget* body);
/// Only the part with the index `stretching` grows with the window.
QSplitter* MakeSplitter(Qt::Orientation orientation, std::initializer_list<QWidget*> parts, int stretching);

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
