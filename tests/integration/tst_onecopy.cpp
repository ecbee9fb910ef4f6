// Two copies of the real program on one private session bus (run under
// dbus-run-session), as a listener who starts the player from the menu
// while it runs: the second start hands over to the first and ends, before
// it makes an audio engine or touches the preference file, and what the
// first holds is still saved.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kMpris = QStringLiteral("org.mpris.MediaPlayer2.tavro_fm");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What is done to the entries of a folder, and to the folder itself, from
// its construction on: opened, read, written, made, moved or removed.
class FolderWatch
{
public:
    explicit FolderWatch(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_ALL_EVENTS);
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    QStringList events() const
    {
        QStringList seen;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                seen.append(QStringLiteral("%1 0x%2")
                                .arg(QString::fromLocal8Bit(event->len ? event->name : "."))
                                .arg(event->mask, 0, 16));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return seen;
    }

private:
    int m_fd;
};

QDBusMessage mpris(const QString& interface, const QString& method, const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kMpris, kMprisPath, interface, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call);
}

QDBusMessage setVolume(double volume)
{
    return mpris(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                 {QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Volume"),
                  QVariant::fromValue(QDBusVariant(volume))});
}

} // namespace

class TestOneCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run this test under dbus-run-session");
    }

    void aSecondStartHandsOverAndEnds()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("config/tavro-fm"));
        const QString path = folder + QStringLiteral("/preferences.ini");
        QVERIFY(QDir().mkpath(folder));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nbass=3\nliked=Alpha - One.mp3, Beta - Two.mp3\nvol=0.4\n");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // Under AddressSanitizer the program's own leaks count, not SDL's.
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" TAVRO_SOURCE_DIR
                                          "/tests/support/third-party-leaks.supp"));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(TAVRO_PROGRAM));
        // Its media controls come with its window.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(kMpris), 60000);
        // A change of the first copy's own, saved.
        QCOMPARE(setVolume(0.5).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path).contains("vol=0.5\n"), 20000);

        // The second start: with a libmpv that cannot start, it would end
        // with 1 had it tried to make an engine.
        const FolderWatch watch(folder);
        QProcess second;
        QProcessEnvironment secondEnvironment = environment;
        secondEnvironment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                                 QStringLiteral(TAVRO_FAKE_LIBMPV_DIR));
        secondEnvironment.insert(QStringLiteral("TAVRO_FAKE_MPV_FAIL"), QStringLiteral("create"));
        secondEnvironment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-9"));
        second.setProcessEnvironment(secondEnvironment);
        second.start(QStringLiteral(TAVRO_PROGRAM));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(second.readAllStandardError()), QString());
        QCOMPARE(watch.events(), QStringList());
        QCOMPARE(first.state(), QProcess::Running);

        // The first still saves its own: its likes survive with the last
        // volume, and once it ends nothing else is left in the folder.
        QCOMPARE(setVolume(0.3).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path).contains("vol=0.3\n"), 20000);
        QCOMPARE(mpris(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Quit"), {}).type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(readFile(path),
                 QByteArray("[General]\nbass=3\nliked=Alpha - One.mp3, Beta - Two.mp3\nvol=0.3\n"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("preferences.ini")});
    }
};

QTEST_GUILESS_MAIN(TestOneCopy)
#include "tst_onecopy.moc"
