#pragma once

#include "catalogue/Catalogue.h"

#include <QIcon>
#include <QQmlApplicationEngine>

#include <memory>

class MprisService;
class PlayerScreenState;
class QQuickWindow;
class SettingsStore;

// The application root: the one window with its screen, over the real engine
// and the user's preference file.
class TavroApp
{
public:
    explicit TavroApp(const Deployment& deployment);
    ~TavroApp();

    // Runs until the window closes.
    int exec();

    PlayerScreenState& state() const { return *m_state; }
    QQuickWindow* window() const;
    // The window's icon in the sizes it is drawn at.
    static QIcon windowIcon();

private:
    Catalogue m_songs;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<PlayerScreenState> m_state;
    QQmlApplicationEngine m_qml;
    std::unique_ptr<MprisService> m_mpris;
};
