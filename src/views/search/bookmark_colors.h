#pragma once

#include <QWidget>

class QFrame;
class QRadioButton;

namespace kovalt {

class TKvDM;
class TWQGrid;

/// The background for a stored bookmark colour; 0 has a shade of its own.
QColor BookmarkShade(int storedColor);

/// The palette of a project's bookmarks: what each colour stands for, and which one new bookmarks get.
class BookmarkColors : public QWidget
{
    Q_OBJECT

public:
    explicit BookmarkColors(TKvDM& palette, QWidget* parent = nullptr);

    bool OnlyDefaultColor() const;

signals:
    /// Of the default colour, or of the bookmarks that are to be listed.
    void ChoiceChanged();

private:
    TWQGrid* CreateGrid();
    void SetDefaultBookmarkColor(int color);
    void ShowDefaultColor();

    TKvDM& m_palette;
    QFrame* m_defaultSwatch;
    QRadioButton* m_onlyDefault;
};

} // namespace kovalt
