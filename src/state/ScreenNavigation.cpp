/*
 * Keeps four values whose setters emit their signal just when the value differs, so a binding that
 * writes back what it read sets off no loop.
 */
#include "state/ScreenNavigation.h"

void ScreenNavigation::setView(AppView::Value view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void ScreenNavigation::setShowQueue(bool show)
{
    if (m_showQueue == show)
        return;
    m_showQueue = show;
    emit showQueueChanged();
}

void ScreenNavigation::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
}

void ScreenNavigation::editQuery(const QString& text)
{
    setQuery(text);
    if (!text.isEmpty())
        setView(AppView::Search);
    else if (m_view == AppView::Search)
        setView(AppView::Home);
}

void ScreenNavigation::clearQuery()
{
    setQuery(QString());
    // Sent even when the query was already empty, unlike queryChanged, and before the view goes
    // home.
    emit queryCleared();
    setView(AppView::Home);
}

void ScreenNavigation::openArtist(const QString& artist)
{
    if (m_artist != artist) {
        m_artist = artist;
        emit artistChanged();
    }
    setView(AppView::ArtistDetail);
}
