#pragma once

#include "catalogue/Catalogue.h"
#include "player/PlayerScreenState.h"
#include "support/FakeEngine.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The real screen over a small made-up catalogue and the recording engine.
// The catalogue holds two artists that differ only in letter case, and songs
// without an artist ("TAVRO FM") spread apart.
class BrowseFixture
{
public:
    BrowseFixture();
    ~BrowseFixture();

    static Deployment deployment();

    // Loads the screen as the program does; false when it did not come up.
    bool show();

    QQuickItem* item(const QString& objectName) const;
    // Every visible item with this name, in the order the window holds them.
    QList<QQuickItem*> visibleItems(const QString& objectName) const;
    // The visible item of the window that shows exactly this text.
    QQuickItem* textItem(const QString& text) const;
    void click(QQuickItem* item) const;
    void click(const QString& objectName) const { click(item(objectName)); }

    Catalogue songs;
    FakeEngine* engine; // owned by the state
    PlayerScreenState state;
    QQuickWindow* window = nullptr;

private:
    QQmlApplicationEngine m_qml;
};
