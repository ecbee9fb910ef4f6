/*
 * Collects the launch tokens from the environment or from a D-Bus style map, and spends them on
 * bringing a window forward. platformData and fromPlatformData share the same two keys, so tokens
 * written by one are read back by the other. raise shows the window first and asks for activation
 * last.
 */
#include "mpris/LaunchTokens.h"

#include "mpris/X11Launch.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

constexpr const char* kStartupIdVariable = "DESKTOP_STARTUP_ID";
constexpr const char* kActivationVariable = "XDG_ACTIVATION_TOKEN";
const QString kStartupIdKey = QStringLiteral("desktop-startup-id");
const QString kActivationKey = QStringLiteral("activation-token");

} // namespace

LaunchTokens LaunchTokens::fromEnvironment()
{
    return {qEnvironmentVariable(kStartupIdVariable), qEnvironmentVariable(kActivationVariable)};
}

LaunchTokens LaunchTokens::fromPlatformData(const QVariantMap& data)
{
    return {data.value(kStartupIdKey).toString(), data.value(kActivationKey).toString()};
}

QVariantMap LaunchTokens::platformData() const
{
    QVariantMap data;
    // An empty token is left out; reading the missing key gives an empty text again.
    if (!startupId.isEmpty())
        data.insert(kStartupIdKey, startupId);
    if (!activationToken.isEmpty())
        data.insert(kActivationKey, activationToken);
    return data;
}

void LaunchTokens::raise(QWindow* window) const
{
    if (window == nullptr)
        return;
    // Clears the minimised flag alone, so a maximised window stays maximised.
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    // Qt's Wayland shell activates with the token it finds here, and takes
    // it; without one a compositor may only mark the window as wanting
    // attention.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && !activationToken.isEmpty())
        qputenv(kActivationVariable, activationToken.toUtf8());
    window->requestActivate();
    // A token is good for one activation, so none may linger for later requests or child
    // processes.
    if (wayland)
        qunsetenv(kActivationVariable);
    X11Launch::activate(window, startupId);
}
