#pragma once

#include <Qt>

#include <initializer_list>

class QSplitter;
class QToolBar;
class QWidget;

// What pages and panes are put together from.

namespace kovalt {

/// A low bar whose buttons show their texts.
QToolBar* MakePaneBar();
/// What is added after it stands at the right end.
void AddStretch(QToolBar& bar);
/// Lays the bar over the body, without margins.
void StackInto(QWidget& pane, QWidget* bar, QWidget* body);
/// Only the part with the index `stretching` grows with the window.
QSplitter* MakeSplitter(Qt::Orientation orientation, std::initializer_list<QWidget*> parts, int stretching);

} // namespace kovalt
