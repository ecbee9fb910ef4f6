/*
 * Starts the program, or hands its launch over to a copy already running. The launch tokens are
 * read before the application object exists. A handed-over start returns 0 before libmpv is
 * loaded, so only the staying copy needs it.
 */
#include "app/ProcessSetup.h"
#include "app/SingleInstance.h"
#include "app/TavroApp.h"
#include "catalogue/Deployment.h"
#include "engine/MpvLibrary.h"
#include "mpris/LaunchTokens.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TavroPlugin)

int main(int argc, char* argv[])
{
    const LaunchTokens launch = LaunchTokens::fromEnvironment();
    QGuiApplication app(argc, argv);
    SingleInstance instance;
    if (instance.handedOver(launch))
        return 0;
    if (const QString problem = MpvLibrary::load(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    setUpProcess();
    TavroApp tavro(builtInDeployment());
    instance.setWindow(tavro.window());
    return tavro.exec();
}
