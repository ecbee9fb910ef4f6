#pragma once

#include "app/PlayerScreen.h"
#include "catalogue/Catalogue.h"
#include "state/PlayerScreenState.h"
#include "support/FakeEngine.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The real screen (Main.qml) over a small made-up catalogue and the recording
// engine, with no preference store, as the program composes it.
class ScreenFixture
{
public:
    explicit ScreenFixture(const Deployment& deployment = ScreenFixture::deployment());
    ~ScreenFixture();

    static Deployment deployment();
    // Two artists that differ only in letter case, and songs without an
    // artist ("TAVRO FM") spread apart.
    static Deployment browsingDeployment();

    // The items of that name, in tree order; only visible ones unless asked.
    QList<QQuickItem*> findAll(const QString& name, bool visibleOnly = true) const;
    QQuickItem* find(const QString& name) const;
    static QQuickItem* childNamed(QQuickItem* root, const QString& name);
    static QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name, bool visibleOnly);
    // The shown track rows, by their catalogue index.
    QQuickItem* row(int catalogueIndex) const;
    QList<QQuickItem*> rows() const;

    // The visible text item that shows exactly this text.
    QQuickItem* textItem(const QString& text) const;

    // Tabs through the window until the focus is on the named item or inside
    // it (a list's focus goes on to its current row); null if it never is.
    QQuickItem* tabTo(const QString& name) const;

    // Whether every animated change in the window (each Behavior) has
    // brought its property to the value it was heading for.
    bool transitionsDone() const;

    void click(QQuickItem* item, QPointF at = {-1, -1});
    void click(const QString& name) { click(find(name)); }
    QPoint scenePoint(QQuickItem* item, QPointF at) const;

    Catalogue songs;
    FakeEngine* engine = nullptr;
    std::unique_ptr<PlayerScreenState> state;
    std::unique_ptr<PlayerScreen> screen;
    QQuickWindow* window = nullptr;
};

// Runs a test whose windows a real X server draws, under xvfb-run; without a
// display it runs offscreen with haveX false, and the window tests skip.
template <typename Test> int execOnX(int argc, char** argv, bool& haveX)
{
    haveX = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", haveX ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
