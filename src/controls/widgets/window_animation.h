#pragma once

#include <QApplication>

namespace kovalt {

/// Whether windows are animated. The setting is the running program's own and is not stored.
inline bool GetWindowAnimation()
{
    return QApplication::isEffectEnabled(Qt::UI_General);
}

inline void SetWindowAnimation(bool on)
{
    QApplication::setEffectEnabled(Qt::UI_General, on);
}

/// Switches the animation off for a scope.
class WindowAnimationPause
{
public:
    WindowAnimationPause() { SetWindowAnimation(false); }
    ~WindowAnimationPause() { SetWindowAnimation(m_wasOn); }
    Q_DISABLE_COPY_MOVE(WindowAnimationPause)

private:
    const bool m_wasOn = GetWindowAnimation();
};

} // namespace kovalt
