#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PlayerScreenState;
class QQuickWindow;

// The one way keys reach the screen's shortcuts. It sees every key of the
// window before any item does. While a text field is being edited, keys type
// into it; Escape, or a press anywhere outside the field, ends the editing
// and gives the focus back to the listener's item. Otherwise the shortcut
// keys go to the state and no further, their repeats and releases included,
// so no focused control acts on them as well; Return and Enter press what
// has the focus. Every other key goes on to the focused item.
class KeyListener : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PlayerScreenState* screenState MEMBER m_state NOTIFY screenStateChanged)
    Q_PROPERTY(
        QQuickItem* focusTarget READ focusTarget WRITE setFocusTarget NOTIFY focusTargetChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    // True while Return or Enter presses the focused control: what the press
    // opens may then take the keyboard, which a click never moves.
    Q_PROPERTY(bool pressing READ pressing NOTIFY pressingChanged)

public:
    explicit KeyListener(QObject* parent = nullptr);

    QQuickItem* focusTarget() const { return m_target; }
    void setFocusTarget(QQuickItem* target);
    // True while a text field holds the keyboard focus.
    bool editing() const;
    bool pressing() const { return m_pressing; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void screenStateChanged();
    void focusTargetChanged();
    void editingChanged();
    void pressingChanged();

private:
    void watch(QQuickWindow* window);
    QQuickItem* editor() const;
    void endEditing();
    bool keyEvent(const QKeyEvent& key);
    void pressFocused();

    QPointer<PlayerScreenState> m_state;
    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusWatch;
    bool m_pressing = false;
};
