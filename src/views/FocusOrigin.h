#pragma once

#include <QObject>

class QQuickWindow;

// Whether the focus the window moves now came from Tab: the focus moves while
// the window delivers the key or press that moved it, and the last of them
// says where it came from. One per window, shared by every view that rings
// its keyboard place, so the window's events are looked at once.
class FocusOrigin final : public QObject
{
    Q_OBJECT

public:
    // The window's own, made on first use and gone with the window.
    static FocusOrigin* of(QQuickWindow* window);

    bool tabbing() const { return m_tabbing; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A pointer pressed somewhere in the window.
    void pressed();

private:
    explicit FocusOrigin(QQuickWindow* window);

    bool m_tabbing = false;
};
