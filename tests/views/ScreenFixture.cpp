/*
 * Composes the player state, a fake engine and the real window, and gives tests ways to find,
 * focus and click items in it. The constructor does the whole start and leaves window null when
 * the screen does not get exposed, which tests should check first. Named lookups go through
 * itemsNamed(), a breadth-first walk of the visual tree, and clicks turn an item's point into
 * window coordinates. The finders read the tree as it stands, so a change that arrives later has
 * to be polled for.
 */
#include "views/ScreenFixture.h"

#include <QCoreApplication>
#include <QQmlProperty>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Registers the statically linked QML module; without the reference Main.qml would not find its
// types.
Q_IMPORT_QML_PLUGIN(TavroPlugin)

Deployment ScreenFixture::deployment()
{
    return {{QStringLiteral("Artist A - First Song.mp3"),
             QStringLiteral("Artist A - Second Song.mp3"),
             QStringLiteral("Artist B - Third Song.mp3"), QStringLiteral("Lonely Title.mp3"),
             QStringLiteral("Artist C - Fifth Song.mp3")},
            QStringLiteral("https://127.0.0.1/songs/"),
            {}};
}

// Tests rely on the positions: "Beta Band" has songs 0 and 5, "beta band" 2, "Artist Name" 3,
// "Xyz" 6, and 1, 4 and 7 have no artist in their names.
Deployment ScreenFixture::browsingDeployment()
{
    return {{QStringLiteral("Beta Band - One.mp3"), QStringLiteral("Lonely Title.mp3"),
             QStringLiteral("beta band - Two.mp3"), QStringLiteral("Artist Name - Three.mp3"),
             QStringLiteral("Another Lonely.mp3"), QStringLiteral("Beta Band - Four.mp3"),
             QStringLiteral("Xyz - Five.mp3"), QStringLiteral("Third Lonely.mp3")},
            QStringLiteral("https://127.0.0.1:9/songs/"),
            {}};
}

ScreenFixture::ScreenFixture(const Deployment& deployment) : songs(deployment)
{
    PlayerScreen::installLook();
    auto fake = std::make_unique<FakeEngine>();
    // Taken before the move below, after which the state owns the engine and this pointer is the
    // tests' way to it.
    engine = fake.get();
    state = std::make_unique<PlayerScreenState>(songs, std::move(fake), nullptr);
    state->initState();

    screen = std::make_unique<PlayerScreen>(*state);
    window = screen->window();
    // A window that is not exposed in time is treated as none: findAll() then gives an empty list
    // instead of items that cannot be clicked.
    if (window && !QTest::qWaitForWindowExposed(window))
        window = nullptr;
}

ScreenFixture::~ScreenFixture()
{
    // Runs while the screen still exists. The members then go in reverse order of declaration, the
    // screen before the state it refers to.
    state->dispose();
}

bool ScreenFixture::transitionsDone() const
{
    // Without a window nothing can be moving, so a wait on this ends at once.
    if (!window)
        return true;
    // A Behavior is a child object of the item it is declared in; the ones
    // in delegates are reached through the item tree, not the object tree.
    QList<QQuickItem*> todo{window->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeLast();
        todo.append(item->childItems());
        for (QObject* child : item->children()) {
            if (!child->inherits("QQuickBehavior"))
                continue;
            const QVariant target = child->property("targetValue");
            const auto property = child->property("targetProperty").value<QQmlProperty>();
            // A Behavior without a valid target value or property is passed over; it has nothing
            // to arrive at.
            if (target.isValid() && property.isValid() && property.read() != target)
                return false;
        }
    }
    return true;
}

QList<QQuickItem*> ScreenFixture::findAll(const QString& name, bool visibleOnly) const
{
    return window ? itemsNamed(window->contentItem(), name, visibleOnly) : QList<QQuickItem*>();
}

// Hidden items count here, and root itself is returned if it bears the name. A null root gives
// null.
QQuickItem* ScreenFixture::childNamed(QQuickItem* root, const QString& name)
{
    const QList<QQuickItem*> all = root ? itemsNamed(root, name, false) : QList<QQuickItem*>();
    return all.isEmpty() ? nullptr : all.constFirst();
}

QList<QQuickItem*> ScreenFixture::itemsNamed(QQuickItem* root, const QString& name,
                                             bool visibleOnly)
{
    // Visual children, not QObject children: delegates and loaded items are
    // owned elsewhere but hang in the item tree.
    QList<QQuickItem*> found;
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        // Skipping a hidden item skips its whole branch, whose items are hidden along with it.
        if (visibleOnly && !item->isVisible())
            continue;
        if (item->objectName() == name)
            found.append(item);
        // Children go to the end of the queue, so shallower items are found before deeper ones,
        // and find() returns the shallowest match.
        todo.append(item->childItems());
    }
    return found;
}

QQuickItem* ScreenFixture::find(const QString& name) const
{
    const QList<QQuickItem*> all = findAll(name);
    return all.isEmpty() ? nullptr : all.constFirst();
}

QList<QQuickItem*> ScreenFixture::rows() const
{
    // Rows of a changed list go at the next turn of the event loop and the
    // rest are laid out at the next polish: settle both first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QQuickItem* list : findAll(QStringLiteral("trackList")))
        QMetaObject::invokeMethod(list, "forceLayout");
    QList<QQuickItem*> shown = findAll(QStringLiteral("trackRow"));
    // The item tree need not hold rows in the order they are shown, so they are put in order from
    // top to bottom.
    std::sort(shown.begin(), shown.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return shown;
}

// Goes through rows(), so pending deletions and layout are settled before the search; null when no
// built, visible row has the index.
QQuickItem* ScreenFixture::row(int catalogueIndex) const
{
    for (QQuickItem* item : rows()) {
        if (item->property("catalogueIndex").toInt() == catalogueIndex)
            return item;
    }
    return nullptr;
}

QPoint ScreenFixture::scenePoint(QQuickItem* item, QPointF at) const
{
    // A negative x stands for the centre, whatever y is: an item of 40 by 20 gives (20, 10). The
    // default argument of click() relies on this.
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    return item->mapToScene(at).toPoint();
}

QQuickItem* ScreenFixture::textItem(const QString& text) const
{
    // Unlike findAll(), this needs a window.
    QList<QQuickItem*> todo{window->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
        todo.append(item->childItems());
    }
    return nullptr;
}

QQuickItem* ScreenFixture::tabTo(const QString& name) const
{
    // More stops than the whole chain has.
    for (int stop = 0; stop < 200; ++stop) {
        // Tab is pressed before the first look, so an item that already has the focus is found
        // only when the focus comes round to it again.
        QTest::keyClick(window, Qt::Key_Tab);
        // Climbs from the focused item through its parents, so focus on a part inside the named
        // item counts as well.
        for (QQuickItem* focused = window->activeFocusItem(); focused;
             focused = focused->parentItem()) {
            if (focused->objectName() == name)
                return focused;
        }
    }
    return nullptr;
}

void ScreenFixture::click(QQuickItem* item, QPointF at)
{
    // On null this marks the test as failed and returns from this method alone; the calling test
    // goes on unless it checks for the failure.
    QVERIFY2(item, "nothing to click");
    QTest::mouseClick(window, Qt::LeftButton, {}, scenePoint(item, at));
}
