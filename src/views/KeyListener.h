#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PlayerScreenState;
class QQuickWindow;

// The screen-wide key listener. It sees every key press of the window before
// any item does and hands it to the state's shortcuts, unless a text field is
// being edited: then keys type into the field. Escape, or a press anywhere
// outside the field, ends the editing and gives the focus back to the
// listener's item. Nothing is consumed except that Escape.
class KeyListener : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PlayerScreenState* screenState MEMBER m_state NOTIFY screenStateChanged)
    Q_PROPERTY(
        QQuickItem* focusTarget READ focusTarget WRITE setFocusTarget NOTIFY focusTargetChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)

public:
    explicit KeyListener(QObject* parent = nullptr);

    QQuickItem* focusTarget() const { return m_target; }
    void setFocusTarget(QQuickItem* target);
    // True while a text field holds the keyboard focus.
    bool editing() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void screenStateChanged();
    void focusTargetChanged();
    void editingChanged();

private:
    void watch(QQuickWindow* window);
    QQuickItem* editor() const;
    void endEditing();

    QPointer<PlayerScreenState> m_state;
    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusWatch;
};
