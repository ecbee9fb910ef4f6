#include "app/PlayerScreen.h"

#include "app/SceneGraph.h"
#include "app/ScreenExposure.h"
#include "ornaments/FrameTicker.h"
#include "state/PlayerScreenState.h"
#include "theme/Theme.h"

#include <QQuickWindow>

void PlayerScreen::installLook()
{
    static const bool installed = [] {
        Theme::install();
        chooseSceneGraph();
        return true;
    }();
    Q_UNUSED(installed);
}

PlayerScreen::PlayerScreen(PlayerScreenState& state)
{
    m_qml.setInitialProperties({{QStringLiteral("screenState"), QVariant::fromValue(&state)}});
    // The module's qmldir, which names its QML types, lies at :/Tavro.
    m_qml.addImportPath(QStringLiteral("qrc:/"));
    m_qml.load(QUrl(QStringLiteral("qrc:/Tavro/views/Main.qml")));
    const QList<QObject*> roots = m_qml.rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.constFirst());
    if (m_window) {
        // A window manager hands a new window the keyboard; without one (a
        // bare X session, a kiosk) nothing would, and no key would arrive.
        m_window->requestActivate();
        // Out of sight, the ornaments and what follows the position stop,
        // and the engine's reports come in batches. Seen again, the engine's
        // held reports and then the slider and the label catch up before the
        // ornaments' catch-up frame, so the first frame back shows the present.
        // In sight, the reports wait for the frame that shows them.
        ScreenExposure& exposure = ScreenExposure::instance();
        exposure.watch(m_window);
        const auto follow = [&state](bool shown) {
            using enum AudioEngine::ReportPace;
            state.player()->setReportPace(shown ? PerFrame : Batched);
            state.setScreenShown(shown);
        };
        FrameTicker::setFrameStart([engine = QPointer(state.player())] {
            if (engine)
                engine->deliverReports();
        });
        QObject::connect(&exposure, &ScreenExposure::aboutToShow, &state,
                         [follow] { follow(true); });
        QObject::connect(&exposure, &ScreenExposure::shownChanged, &state, [follow](bool shown) {
            if (!shown)
                follow(false);
        });
        follow(exposure.shown());
        // After the first frame, so that it does not compete with start-up.
        QObject::connect(m_window, &QQuickWindow::frameSwapped, &state,
                         &PlayerScreenState::prepareSearch, Qt::SingleShotConnection);
    }
}
