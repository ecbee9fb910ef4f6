#include "catalogue/Deployment.h"
#include "engine/MpvLibrary.h"
#include "app/ProcessSetup.h"
#include "app/TavroApp.h"

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TavroPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (const QString problem = MpvLibrary::load(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    setUpProcess();
    TavroApp tavro(builtInDeployment());
    return tavro.exec();
}
