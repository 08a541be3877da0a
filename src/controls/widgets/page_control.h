#pragma once

#include <QTabWidget>

namespace kovalt {

/// A tab widget whose sheets fill it entirely unless it is asked to show its tabs and border.
class TKvPageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TKvPageControl(QWidget* parent = nullptr);

    bool ShowBorder() const { return !documentMode(); }
    void SetShowBorder(bool show);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kovalt
