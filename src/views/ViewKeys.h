#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// Keyboard operation of a list or grid view, which takes the focus as one
// stop of the Tab chain. Reached by Tab it lands on the playing song's row
// (or the first); Page Up/Down and Home/End move its current row and keep it
// in sight; Return and Enter activate that row. The arrows and Space are the
// window's shortcuts, seen before the view gets them: the view swallows them
// so that they do nothing more. The ring that marks the current row is shown
// only while the focus came from the keyboard; any click hides it.
class ViewKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The playing song's catalogue index, for views of a SongListModel.
    Q_PROPERTY(int songIndex MEMBER m_songIndex NOTIFY songIndexChanged)
    Q_PROPERTY(bool ringShown READ ringShown NOTIFY ringShownChanged)

public:
    explicit ViewKeys(QObject* parent = nullptr);

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    bool ringShown() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void viewChanged();
    void songIndexChanged();
    void ringShownChanged();
    // Return or Enter on the current row.
    void activated();

private:
    void watch(QQuickWindow* window);
    bool keyPressed(int key);
    void activeFocusChanged();
    void setFromKeyboard(bool fromKeyboard);
    int count() const;
    int currentRow() const;
    int songRow() const;
    void makeCurrent(int row);

    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    int m_songIndex = -1;
    bool m_fromKeyboard = false;
    bool m_tabbing = false;
};
