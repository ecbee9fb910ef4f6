#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

// Whether the window can be seen at all. Minimised, unmapped or on another
// workspace, nothing it draws reaches the screen, so the ornaments' clocks,
// glows and glitches stop and start again when it is exposed. The program has
// one window; until it is watched, or once it is gone, it counts as shown.
class ScreenExposure final : public QObject
{
    Q_OBJECT

public:
    static ScreenExposure& instance();

    bool shown() const { return m_shown; }
    // Follows the window's exposure from now on. shownChanged(true) is sent
    // as the expose event arrives, before the window draws its first frame,
    // so that frame shows the present state.
    void watch(QWindow* window);
    void setShown(bool shown);

signals:
    // Sent as the window is about to be seen again, just before
    // shownChanged(true): what the window shows catches up here, so that the
    // ornaments' catch-up frame, and with it the first frame drawn, show it.
    void aboutToShow();
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    bool m_shown = true;
};
