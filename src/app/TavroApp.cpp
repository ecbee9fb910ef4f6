#include "app/TavroApp.h"

#include "app/PlayerScreen.h"
#include "engine/MpvEngine.h"
#include "mpris/MprisService.h"
#include "settings/IniPreferenceStore.h"
#include "state/PlayerScreenState.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>

#include <cstdio>

TavroApp::TavroApp(const Deployment& deployment, const QString& audioOutput)
    : m_songs(deployment),
      m_store(std::make_unique<IniPreferenceStore>(IniPreferenceStore::defaultPath()))
{
    QGuiApplication::setApplicationName(QStringLiteral("TAVRO FM"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavro-fm"));
    QGuiApplication::setWindowIcon(windowIcon());
    PlayerScreen::installLook();

    auto engine = std::make_unique<MpvEngine>(MpvEngine::Config{deployment.caFile, audioOutput});
    // A player that cannot play is said so at once, before any window.
    if (!engine->isValid()) {
        m_problem = engine->problem();
        return;
    }
    m_state = std::make_unique<PlayerScreenState>(m_songs, std::move(engine), m_store.get());
    m_state->initState();

    m_screen = std::make_unique<PlayerScreen>(*m_state);
    m_mpris = std::make_unique<MprisService>(*m_state, window());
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
    // The screen goes before the engine: its window's going is reported to
    // the state, which hands it to the engine. The other way round the
    // program crashed on every quit, before a save asked for had landed.
    m_mpris.reset();
    m_screen.reset();
    if (m_state)
        m_state->dispose();
}

int TavroApp::exec()
{
    if (!m_problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_problem));
        return 1;
    }
    if (!window())
        return 1;
    return QGuiApplication::exec();
}

QQuickWindow* TavroApp::window() const
{
    return m_screen ? m_screen->window() : nullptr;
}
