#pragma once

#include "state/AppView.h"

#include <QObject>
#include <QString>

// Where the listener is on the screen: the view of the main area, the search
// query, the artist whose page is open and whether the queue panel is open.
// Changing any of them never touches playback.
class ScreenNavigation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    AppView::Value view() const { return m_view; }
    QString artist() const { return m_artist; }
    QString query() const { return m_query; }
    bool showQueue() const { return m_showQueue; }

    void setView(AppView::Value view);
    void setShowQueue(bool show);
    // The search field's text: a query shows the search view, and emptying
    // it there goes home.
    void editQuery(const QString& text);
    // The HOME button and the clear control: empty query and field, view home.
    void clearQuery();
    void openArtist(const QString& artist);

signals:
    void viewChanged();
    void artistChanged();
    void queryChanged();
    void showQueueChanged();
    // The program emptied the query: the search field must show it.
    void queryCleared();

private:
    void setQuery(const QString& query);

    AppView::Value m_view = AppView::Home;
    QString m_artist;
    QString m_query;
    bool m_showQueue = false;
};
