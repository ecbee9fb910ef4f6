#pragma once

#include "state/KeyMap.h"
#include "views/StepKeys.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FocusOrigin;
class QQuickWindow;
class SongListModel;

// The keyboard's place in a list or grid view, which takes the focus as one
// stop of the Tab chain. Reached by Tab it lands on the playing song's row
// (or the first); Page Up/Down (one row) and Home/End move it. The arrows
// and Space are the window's shortcuts and never reach the view. The holder
// makes a row current and keeps it in sight when asked (placeAt). The ring
// that marks the current row is shown only while the focus came from the
// keyboard; any click hides it.
class ListCursor : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The view's row count and current row, bound by the holder.
    Q_PROPERTY(int count MEMBER m_count NOTIFY countChanged)
    Q_PROPERTY(int currentRow MEMBER m_currentRow NOTIFY currentRowChanged)
    // For views of songs: their model and the playing song's catalogue index.
    Q_PROPERTY(SongListModel* songs MEMBER m_songs NOTIFY songsChanged)
    Q_PROPERTY(int songIndex MEMBER m_songIndex NOTIFY songIndexChanged)
    Q_PROPERTY(bool ringShown READ ringShown NOTIFY ringShownChanged)

public:
    explicit ListCursor(QObject* parent = nullptr);

    // The row the keyboard lands on when it reaches a view of count rows:
    // the playing song's row if the view shows it, else the first; -1 when
    // empty.
    static int entryRow(int count, int songRow);
    // From a row, a step up (one row back) or down, or to either end, kept
    // within the view; -1 when empty.
    static int movedRow(int count, int row, KeyMap::Step step);

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    bool ringShown() const;
    // Gives the view the keyboard as Tab would, ring shown, on the given row
    // or, for -1, where Tab would land: for a page that opened in place of
    // the one that had the keyboard.
    Q_INVOKABLE void takeFocus(int row = -1);

signals:
    void viewChanged();
    void countChanged();
    void currentRowChanged();
    void songsChanged();
    void songIndexChanged();
    void ringShownChanged();
    // Make the row current, scrolled only as far as needed to show it whole.
    void placeAt(int row);

private:
    void watch(QQuickWindow* window);
    void step(KeyMap::Step step);
    void activeFocusChanged();
    void setFromKeyboard(bool fromKeyboard);
    int songRow() const;
    void place(int row);

    QPointer<QQuickItem> m_view;
    StepKeys m_keys;
    QPointer<FocusOrigin> m_origin;
    int m_count = 0;
    int m_currentRow = -1;
    QPointer<SongListModel> m_songs;
    int m_songIndex = -1;
    bool m_fromKeyboard = false;
};
