#pragma once

#include "catalogue/Catalogue.h"

#include <QIcon>

#include <memory>

class MprisService;
class PlayerScreen;
class PlayerScreenState;
class QQuickWindow;
class IniPreferenceStore;

// The application root: the one window with its screen, over the real engine
// and the user's preference file.
class TavroApp
{
public:
    // audioOutput: libmpv's sound outputs; empty for the usual sound servers.
    explicit TavroApp(const Deployment& deployment, const QString& audioOutput = {});
    ~TavroApp();

    // Runs until the window closes. When the player could not be made, shows
    // no window: says why on the standard error and returns 1.
    int exec();

    // Why the player could not be made; empty when it was.
    QString problem() const { return m_problem; }
    PlayerScreenState& state() const { return *m_state; }
    QQuickWindow* window() const;
    // The window's icon in the sizes it is drawn at.
    static QIcon windowIcon();

private:
    QString m_problem;
    Catalogue m_songs;
    std::unique_ptr<IniPreferenceStore> m_store;
    std::unique_ptr<PlayerScreenState> m_state;
    std::unique_ptr<PlayerScreen> m_screen;
    std::unique_ptr<MprisService> m_mpris;
};
