/*
 * Makes the bars, stacked panes and splitters that pages are put together from. The bar and the
 * splitter are created without a parent, so the caller has to place them in a widget or layout
 * that takes ownership.
 */
#include "views/common/pane_layout.h"

#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr QSize kIconSize{16, 16};

} // namespace

QToolBar* MakePaneBar()
{
    auto* bar = new QToolBar;
    bar->setIconSize(kIconSize);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

void AddStretch(QToolBar& bar)
{
    // A tool bar has no stretch item as box layouts do, so an empty expanding widget takes up the
    // spare width.
    auto* gap = new QWidget;
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar.addWidget(gap);
}

void StackInto(QWidget& pane, QWidget* bar, QWidget* body)
{
    auto* layout = new QVBoxLayout(&pane);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(body, 1);
}

QSplitter* MakeSplitter(Qt::Orientation orientation, std::initializer_list<QWidget*> parts, int stretching)
{
    auto* splitter = new QSplitter(orientation);
    for (QWidget* part : parts)
        splitter->addWidget(part);
    splitter->setChildrenCollapsible(false);
    // The index counts the parts added above, so this has to follow the loop.
    splitter->setStretchFactor(stretching, 1);
    return splitter;
}

} // namespace kovalt
