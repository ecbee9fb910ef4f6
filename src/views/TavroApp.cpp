#include "views/TavroApp.h"

#include "player/MprisService.h"
#include "player/MpvEngine.h"
#include "player/PlayerScreenState.h"
#include "player/SettingsStore.h"
#include "theme/Theme.h"
#include "views/SceneGraph.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>

#include <cstdio>

TavroApp::TavroApp(const Deployment& deployment)
    : m_songs(deployment), m_store(std::make_unique<SettingsStore>(SettingsStore::defaultPath()))
{
    QGuiApplication::setApplicationName(QStringLiteral("TAVRO FM"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavro-fm"));
    QGuiApplication::setWindowIcon(windowIcon());
    Theme::install();
    chooseSceneGraph();

    auto engine = std::make_unique<MpvEngine>(MpvEngine::Config{deployment.caFile, {}});
    // A player that cannot play is said so at once, before any window.
    if (!engine->isValid()) {
        m_problem = engine->problem();
        return;
    }
    m_state = std::make_unique<PlayerScreenState>(m_songs, std::move(engine), m_store.get());
    m_state->initState();

    m_qml.setInitialProperties(
        {{QStringLiteral("screenState"), QVariant::fromValue(m_state.get())}});
    // The module's qmldir, which names its QML types, lies at :/Tavro.
    m_qml.addImportPath(QStringLiteral("qrc:/"));
    m_qml.load(QUrl(QStringLiteral("qrc:/Tavro/views/Main.qml")));
    m_mpris = std::make_unique<MprisService>(*m_state, window());
    if (QQuickWindow* shown = window()) {
        // After the first frame, so that it does not compete with start-up.
        QObject::connect(shown, &QQuickWindow::frameSwapped, m_state.get(),
                         &PlayerScreenState::prepareSearch, Qt::SingleShotConnection);
    }
}

QIcon TavroApp::windowIcon()
{
    // PNGs, which every Qt reads without an image plugin.
    QIcon icon;
    for (int size : {32, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tavro-fm-%1.png").arg(size), QSize(size, size));
    return icon;
}

TavroApp::~TavroApp()
{
    if (m_state)
        m_state->dispose();
}

int TavroApp::exec()
{
    if (!m_problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_problem));
        return 1;
    }
    if (m_qml.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}

QQuickWindow* TavroApp::window() const
{
    const QList<QObject*> roots = m_qml.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}
