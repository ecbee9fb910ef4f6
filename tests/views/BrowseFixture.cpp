/*
 * Builds a player state over eight fixed songs and a fake engine, then loads the QML screen on top
 * of it when show() is called. The constructor leaves window null, and the lookups and clicks go
 * through window, so show() must have succeeded before they are used. Lookups walk the visual item
 * tree and pass over hidden branches.
 */
#include "views/BrowseFixture.h"

#include "theme/Theme.h"

#include <QQmlEngineExtensionPlugin>
#include <QTest>

// The QML module is linked in statically; without this reference its plugin would not be
// registered and the types would be missing at load.
Q_IMPORT_QML_PLUGIN(TavroPlugin)

namespace {

// Goes depth first, a parent before its children. A hidden item ends its branch, which loses
// nothing because its children count as hidden too.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

QQuickItem* findText(QQuickItem* item, const QString& text)
{
    if (!item->isVisible())
        return nullptr;
    // The type check leaves out other items with a text property, such as input fields.
    if (item->property("text").toString() == text && item->inherits("QQuickText"))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findText(child, text))
            return found;
    }
    return nullptr;
}

} // namespace

// The order matters, as tests refer to songs by position: "Beta Band" has 0 and 5, "beta band" has
// 2, and the entries without an artist are 1, 4 and 7.
Deployment BrowseFixture::deployment()
{
    return {
        {
            QStringLiteral("Beta Band - One.mp3"),
            QStringLiteral("Lonely Title.mp3"),
            QStringLiteral("beta band - Two.mp3"),
            QStringLiteral("Artist Name - Three.mp3"),
            QStringLiteral("Another Lonely.mp3"),
            QStringLiteral("Beta Band - Four.mp3"),
            QStringLiteral("Xyz - Five.mp3"),
            QStringLiteral("Third Lonely.mp3"),
        },
        QStringLiteral("https://127.0.0.1:9/songs/"),
        {},
    };
}

BrowseFixture::BrowseFixture()
    : songs(deployment()), state(
                               songs,
                               [this] {
                                   // Runs while state is being constructed. The raw pointer is
                                   // kept before ownership passes to the state, so tests can still
                                   // reach the engine.
                                   auto fake = std::make_unique<FakeEngine>();
                                   engine = fake.get();
                                   return fake;
                               }(),
                               nullptr)
{
    Theme::loadFonts();
    state.initState();
}

BrowseFixture::~BrowseFixture()
{
    // The state is disposed of before any member goes; m_qml, declared last, is then destroyed
    // first, while the state object still exists.
    state.dispose();
}

bool BrowseFixture::show()
{
    // Must come before load(), as initial properties are applied when the root object is created.
    m_qml.setInitialProperties({{QStringLiteral("screenState"), QVariant::fromValue(&state)}});
    m_qml.load(QUrl(QStringLiteral("qrc:/Tavro/views/Main.qml")));
    if (m_qml.rootObjects().isEmpty())
        return false;
    window = qobject_cast<QQuickWindow*>(m_qml.rootObjects().constFirst());
    return window && QTest::qWaitForWindowExposed(window);
}

QQuickItem* BrowseFixture::item(const QString& objectName) const
{
    const QList<QQuickItem*> found = visibleItems(objectName);
    return found.isEmpty() ? nullptr : found.constFirst();
}

QList<QQuickItem*> BrowseFixture::visibleItems(const QString& objectName) const
{
    QList<QQuickItem*> found;
    collect(window->contentItem(), objectName, found);
    return found;
}

QQuickItem* BrowseFixture::textItem(const QString& text) const
{
    return findText(window->contentItem(), text);
}

void BrowseFixture::click(QQuickItem* item) const
{
    QVERIFY2(item, "nothing to click");
    // The click needs window coordinates, so the item's own centre is mapped to the scene first.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}
