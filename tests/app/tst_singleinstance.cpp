// One running copy per session, on a private session bus (run under
// dbus-run-session): the first start takes the name; a later one, another
// connection as another process would be, hands its launch over to it, and
// the first brings its window forward.
#include "app/SingleInstance.h"
#include "mpris/X11Launch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Starts a second copy on a connection of its own, in a thread of its own:
// it blocks on its call while this thread's event loop answers it.
bool secondStart(const LaunchTokens& launch)
{
    bool handedOver = false;
    std::unique_ptr<QThread> second(QThread::create([&] {
        const QString name = QStringLiteral("second");
        {
            SingleInstance copy(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name));
            handedOver = copy.handedOver(launch);
        }
        QDBusConnection::disconnectFromBus(name);
    }));
    second->start();
    if (!QTest::qWaitFor([&] { return second->isFinished(); }, 30000))
        qFatal("the second start never ended");
    return handedOver;
}

// What a window manager sees sent to the root window, on a connection of
// its own to the same X server.
class RootWatch
{
public:
    RootWatch() : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_infoBegin = atom("_NET_STARTUP_INFO_BEGIN");
        m_info = atom("_NET_STARTUP_INFO");
    }
    ~RootWatch() { xcb_disconnect(m_connection); }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    // The activations asked for (window, time) and the startup
    // notification text, from what has arrived so far.
    void collect()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == m_activeWindow)
                    activations.append({message->window, message->data.data32[1]});
                else if (message->type == m_infoBegin || message->type == m_info)
                    startupInfo.append(reinterpret_cast<const char*>(message->data.data8), 20);
            }
            std::free(event);
        }
    }

    QList<QPair<quint32, quint32>> activations;
    QByteArray startupInfo;

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply->atom;
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_infoBegin = XCB_ATOM_NONE;
    xcb_atom_t m_info = XCB_ATOM_NONE;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run this test under dbus-run-session");
    }

    void aSecondStartBringsTheFirstForward()
    {
        QWindow window;
        window.resize(320, 200);
        window.showMinimized();
        SingleInstance first;
        QVERIFY(!first.handedOver({}));
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
            SingleInstance::kServiceName));
        first.setWindow(&window);
        QVERIFY(!window.isActive());

        QVERIFY(secondStart({QStringLiteral("launcher_TIME42"), QStringLiteral("token-7")}));
        QTRY_VERIFY(window.isActive());
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
    }

    // On X11 the launch's own time reaches the window manager with the
    // request, and the launch's busy feedback is ended.
    void onX11TheLaunchTimeGoesWithTheRequest()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (the _x run has one)");
        RootWatch watch;
        QWindow window;
        window.resize(320, 200);
        window.show();
        SingleInstance first;
        QVERIFY(!first.handedOver({}));
        first.setWindow(&window);
        const QString id = QStringLiteral("launcher-1234-host \"a\"_TIME987654");
        QVERIFY(secondStart({id, {}}));
        const QByteArray ended = "remove: ID=\"launcher-1234-host \\\"a\\\"_TIME987654\"";
        QTRY_VERIFY((watch.collect(), watch.startupInfo.startsWith(ended + '\0')));
        QCOMPARE(watch.activations,
                 (QList<QPair<quint32, quint32>>{{quint32(window.winId()), 987654u}}));
    }

    void theLaunchTimeIsReadFromTheId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint32>("time");
        QTest::newRow("a launcher's") << "kwin-1234-host-0_TIME987654" << 987654u;
        QTest::newRow("none") << "launcher-1234" << 0u;
        QTest::newRow("not a number") << "launcher_TIMEsoon" << 0u;
        QTest::newRow("the last one counts") << "a_TIME1_TIME2" << 2u;
    }

    void theLaunchTimeIsReadFromTheId()
    {
        QFETCH(QString, id);
        QFETCH(quint32, time);
        QCOMPARE(X11Launch::launchTime(id), time);
    }

    void anActivationBeforeTheWindowDoesNothing()
    {
        SingleInstance first;
        QVERIFY(!first.handedOver({}));
        QVERIFY(secondStart({}));
    }

    void theNameIsFreeOnceTheFirstEnds()
    {
        {
            SingleInstance first;
            QVERIFY(!first.handedOver({}));
        }
        SingleInstance next;
        QVERIFY(!next.handedOver({}));
    }

    void theLaunchTokensTravelAsPlatformData_data()
    {
        QTest::addColumn<QString>("startupId");
        QTest::addColumn<QString>("activationToken");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("none") << QString() << QString() << QStringList();
        QTest::newRow("X11") << "launcher-1234-host_TIME987654" << QString()
                             << QStringList{QStringLiteral("desktop-startup-id")};
        QTest::newRow("Wayland") << QString() << "a0b1c2"
                                 << QStringList{QStringLiteral("activation-token")};
        QTest::newRow("both") << "id_TIME1"
                              << "token"
                              << QStringList{QStringLiteral("activation-token"),
                                             QStringLiteral("desktop-startup-id")};
    }

    void theLaunchTokensTravelAsPlatformData()
    {
        QFETCH(QString, startupId);
        QFETCH(QString, activationToken);
        QFETCH(QStringList, keys);
        const QVariantMap data = LaunchTokens{startupId, activationToken}.platformData();
        QCOMPARE(data.keys(), keys);
        const LaunchTokens back = LaunchTokens::fromPlatformData(data);
        QCOMPARE(back.startupId, startupId);
        QCOMPARE(back.activationToken, activationToken);
    }

    void withoutABusEveryStartRuns()
    {
        const QString name = QStringLiteral("nowhere");
        {
            SingleInstance copy(
                QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name));
            QVERIFY(!copy.handedOver({}));
        }
        QDBusConnection::disconnectFromBus(name);
    }

    // Something else holds the name and answers no Activate: the start runs
    // on without it (the preference file's lock keeps its likes safe).
    void aHolderThatDoesNotAnswerLetsTheStartRun()
    {
        const QString name = QStringLiteral("squatter");
        QDBusConnection squatter = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        QVERIFY(squatter.registerService(SingleInstance::kServiceName));
        QVERIFY(!secondStart({}));
        squatter.unregisterService(SingleInstance::kServiceName);
        QDBusConnection::disconnectFromBus(name);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
