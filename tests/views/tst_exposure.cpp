// The real window on a real X server, unmapped as a window manager does when
// it minimises one, and mapped again: out of sight nothing is drawn and no
// ornament moves while the engine's reports still reach the state; back in
// sight the first frame shows the present.
#include "ornaments/EqBarsState.h"
#include "ornaments/FrameTicker.h"
#include "ornaments/GlitchLogoState.h"
#include "ornaments/RecDotState.h"
#include "state/TimeFormat.h"
#include "views/ScreenFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool haveX = false;

constexpr qint64 kSecond = 1'000'000;

void setMapped(QWindow* window, bool mapped)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    if (mapped)
        xcb_map_window(connection, id);
    else
        xcb_unmap_window(connection, id);
    xcb_flush(connection);
}

// CPU time of this process's main thread, the GUI thread, in milliseconds.
double guiThreadMs()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(getpid()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 /
           double(sysconf(_SC_CLK_TCK));
}

template <typename T> T* only(QQuickWindow* window)
{
    const QList<T*> all = window->findChildren<T*>();
    return all.size() == 1 ? all.constFirst() : nullptr;
}

} // namespace

class TestExposure : public QObject
{
    Q_OBJECT

private slots:
    void outOfSightNothingRunsAndTheReturnShowsThePresent_data()
    {
        QTest::addColumn<bool>("pauseWhileHidden");
        QTest::addColumn<bool>("songEndsWhileHidden");
        QTest::newRow("playing on") << false << false;
        QTest::newRow("the song ends and the next plays") << false << true;
        QTest::newRow("paused from the media keys") << true << false;
    }

    void outOfSightNothingRunsAndTheReturnShowsThePresent()
    {
        if (!haveX)
            QSKIP("no X display: run through xvfb-run");
        QFETCH(bool, pauseWhileHidden);
        QFETCH(bool, songEndsWhileHidden);
        ScreenFixture screen;
        QVERIFY(screen.window);
        QQuickWindow* window = screen.window;
        auto* logo = only<GlitchLogoState>(window);
        auto* dot = only<RecDotState>(window);
        auto* bars = only<EqBarsState>(window);
        QVERIFY(logo && dot && bars);

        screen.state->loadTrack(1, true);
        screen.engine->reportPlaying(true);
        screen.engine->reportDuration(180 * kSecond);
        screen.engine->reportPosition(5 * kSecond);
        int frames = 0;
        connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        int ticks = 0;
        FrameTicker counter([&ticks] { ++ticks; });
        counter.start();
        QTRY_VERIFY(frames >= 5 && ticks >= 5);
        // Each frame hands over what the engine held for it.
        QCOMPARE(screen.engine->reportPace, AudioEngine::ReportPace::PerFrame);
        QVERIFY(screen.engine->deliveries >= ticks);

        setMapped(window, false);
        QTRY_VERIFY(!window->isExposed());
        QCOMPARE(screen.engine->reportPace, AudioEngine::ReportPace::Batched);
        frames = 0;
        ticks = 0;
        const int deliveries = screen.engine->deliveries;
        QSignalSpy glows(logo, &GlitchLogoState::glowChanged);
        QSignalSpy glitches(logo, &GlitchLogoState::glitchChanged);
        QSignalSpy fades(dot, &RecDotState::dotOpacityChanged);
        QSignalSpy heights(bars, &EqBarsState::heightsChanged);
        QSignalSpy seekValues(screen.state.get(), &PlayerScreenState::seekValueChanged);
        QSignalSpy timeTexts(screen.state.get(), &PlayerScreenState::timeTextChanged);
        const double cpuBefore = guiThreadMs();
        QElapsedTimer hidden;
        hidden.start();

        // Three seconds of reports, ten a second, as the engine sends them.
        int song = 1;
        qint64 position = 5 * kSecond;
        qint64 duration = 180 * kSecond;
        int reports = 0;
        QTimer engine;
        connect(&engine, &QTimer::timeout, this, [&] {
            ++reports;
            if (reports == 10 && songEndsWhileHidden) {
                screen.engine->reportCompleted(true);
                song = screen.state->index();
                position = 0;
                duration = 200 * kSecond;
                screen.engine->reportPlaying(true);
                screen.engine->reportDuration(duration);
            }
            if (reports == 10 && pauseWhileHidden) {
                screen.engine->reportPlaying(false);
                engine.stop();
                return;
            }
            position += kSecond / 10;
            screen.engine->reportPosition(position);
            if (reports == 30)
                engine.stop();
        });
        engine.start(100);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.isActive(), 20000);
        // The pause's bars would have sunk by now; let a few frame periods
        // pass in any case, so that a running clock would show.
        QTRY_VERIFY(hidden.elapsed() >= 3000);

        // The state kept up with the engine.
        QCOMPARE(screen.state->index(), song);
        QCOMPARE(screen.state->position(), position);
        QCOMPARE(screen.state->playing(), !pauseWhileHidden);
        // Nothing drew, and no ornament moved.
        QCOMPARE(frames, 0);
        QCOMPARE(ticks, 0);
        QCOMPARE(glows.count(), 0);
        QCOMPARE(glitches.count(), 0);
        QCOMPARE(fades.count(), 0);
        QCOMPARE(heights.count(), 0);
        QCOMPARE(seekValues.count(), 0);
        QCOMPARE(timeTexts.count(), 0);
        QCOMPARE(screen.engine->deliveries, deliveries);
        qInfo("GUI thread while hidden, this test's own reports and waits included: "
              "%.1f ms of CPU in %.1f s",
              guiThreadMs() - cpuBefore, hidden.elapsed() / 1000.0);

        // What the first frame back shows.
        QString firstTime, firstTitle;
        double firstLevel = -1;
        QList<double> firstHeights;
        auto* time = screen.find(QStringLiteral("timeLabel"));
        auto* title = screen.find(QStringLiteral("barTitle"));
        auto* seek = screen.find(QStringLiteral("seekSlider"));
        QVERIFY(time && title && seek);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [&] {
                firstTime = time->property("text").toString();
                firstTitle = title->property("text").toString();
                firstLevel = seek->property("level").toDouble();
                firstHeights = bars->heights();
            },
            Qt::SingleShotConnection);
        frames = 0;
        ticks = 0;
        glitches.clear();
        QElapsedTimer shown;
        shown.start();
        setMapped(window, true);
        QTRY_VERIFY(window->isExposed());
        QTRY_VERIFY(!firstTime.isEmpty());
        QCOMPARE(screen.engine->reportPace, AudioEngine::ReportPace::PerFrame);

        QCOMPARE(firstTime, formatTime(position) + QStringLiteral(" / ") + formatTime(duration));
        QCOMPARE(firstTitle, screen.songs.at(song).title());
        QVERIFY(qFuzzyCompare(firstLevel, double(position / 1000) / double(duration / 1000)));
        if (pauseWhileHidden)
            QCOMPARE(firstHeights, QList<double>(6, 2.0));

        // The ornaments go on at their own pace, with no catch-up burst, and
        // the next glitch is at least the shortest pause away.
        QTRY_VERIFY(ticks >= 10);
        QTRY_VERIFY(shown.elapsed() >= 1000);
        qInfo("shown again: %d frames and %d ornament ticks in %lld ms", frames, ticks,
              shown.elapsed());
        // One catch-up tick as the window returns, then the usual pace; and
        // no frame without a tick to draw.
        QVERIFY(ticks <= shown.elapsed() / FrameTicker::kFrameIntervalMs + 2);
        QVERIFY(frames <= ticks + 2);
        if (shown.elapsed() < 1500)
            QCOMPARE(glitches.count(), 0);
        counter.stop();
    }
};

int main(int argc, char** argv)
{
    return execOnX<TestExposure>(argc, argv, haveX);
}

#include "tst_exposure.moc"
