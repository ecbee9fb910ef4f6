// The rules by which the desktop's media controls read and change the player.
#include "catalogue/Song.h"
#include "mpris/MprisMapping.h"
#include "mpris/SeekDetector.h"

#include <QTest>

#include <limits>

using MprisMapping::SeekStep;

// Checks the translation between MPRIS values and the player's own, in both directions, and the
// detector that tells a seek from ordinary progress. Nearly all of it is table-driven, with a
// _data slot feeding its namesake. Requests that must be ignored come back as an empty optional or
// as SeekStep::Ignore. Positions, lengths and detector times are in microseconds, so 60'000'000 is
// a minute.
class TestMprisMapping : public QObject
{
    Q_OBJECT

private slots:
    void loopStatusNamesTheRepeatMode_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("status");
        QTest::newRow("off") << int(RepeatMode::Off) << QStringLiteral("None");
        QTest::newRow("all") << int(RepeatMode::All) << QStringLiteral("Playlist");
        QTest::newRow("one") << int(RepeatMode::One) << QStringLiteral("Track");
    }
    void loopStatusNamesTheRepeatMode()
    {
        QFETCH(int, repeat);
        QFETCH(QString, status);
        QCOMPARE(MprisMapping::loopStatus(RepeatMode(repeat)), status);
        // The way back must give the same mode, or a client that writes the status it has just
        // read would change the player.
        QCOMPARE(MprisMapping::repeatMode(status), std::optional<RepeatMode>(RepeatMode(repeat)));
    }

    void settingALoopStatusNamesOneMode_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("repeat"); // -1: ignored
        QTest::newRow("None") << QStringLiteral("None") << int(RepeatMode::Off);
        QTest::newRow("Playlist") << QStringLiteral("Playlist") << int(RepeatMode::All);
        QTest::newRow("Track") << QStringLiteral("Track") << int(RepeatMode::One);
        QTest::newRow("unknown status") << QStringLiteral("Shuffle") << -1;
        // Matching is exact; a different case is an unknown status and leaves the mode alone.
        QTest::newRow("lower case") << QStringLiteral("track") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void settingALoopStatusNamesOneMode()
    {
        QFETCH(QString, status);
        QFETCH(int, repeat);
        const std::optional<RepeatMode> got = MprisMapping::repeatMode(status);
        QCOMPARE(got ? int(*got) : -1, repeat);
    }

    void relativeSeek_data()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("target");
        QTest::newRow("forward") << 10'000'000LL << 60'000'000LL << 5'000'000LL
                                 << int(SeekStep::SeekTo) << 15'000'000LL;
        QTest::newRow("back") << 10'000'000LL << 60'000'000LL << -4'000'000LL
                              << int(SeekStep::SeekTo) << 6'000'000LL;
        QTest::newRow("back past the start")
            << 3'000'000LL << 60'000'000LL << -5'000'000LL << int(SeekStep::SeekTo) << 0LL;
        // The end itself is still a place to seek to: 50 s + 10 s = 60 s. One microsecond more, in
        // the next row, moves on to the next song.
        QTest::newRow("to the very end") << 50'000'000LL << 60'000'000LL << 10'000'000LL
                                         << int(SeekStep::SeekTo) << 60'000'000LL;
        QTest::newRow("past the end is next")
            << 50'000'000LL << 60'000'000LL << 10'000'001LL << int(SeekStep::Next) << 0LL;
        // 50'000'000 + max does not fit in a qint64, and signed overflow is undefined, so the end
        // has to be tested without forming that sum.
        QTest::newRow("huge forward")
            << 50'000'000LL << 60'000'000LL << max << int(SeekStep::Next) << 0LL;
        // The smallest qint64 has no positive counterpart, so the offset must not be negated on
        // the way to the clamp at 0.
        QTest::newRow("huge back")
            << 50'000'000LL << 60'000'000LL << min << int(SeekStep::SeekTo) << 0LL;
        // A duration of 0 means the length is unknown. Without this case 5 s would count as past
        // the end and skip the song.
        QTest::newRow("length unknown")
            << 0LL << 0LL << 5'000'000LL << int(SeekStep::Ignore) << 0LL;
    }
    void relativeSeek()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(qint64, offset);
        QFETCH(int, kind);
        QFETCH(qint64, target);
        const SeekStep step = MprisMapping::seekBy(position, duration, offset);
        QCOMPARE(int(step.kind), kind);
        // The target has a meaning only for SeekTo; the zeros in the other rows merely fill the
        // column.
        if (step.kind == SeekStep::SeekTo)
            QCOMPARE(step.target, target);
    }

    void absolutePosition_data()
    {
        QTest::addColumn<QString>("trackId");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("expected"); // -1: ignored
        const QString current = QStringLiteral("/org/tavro/fm/track/3");
        QTest::newRow("inside") << current << 20'000'000LL << 20'000'000LL;
        QTest::newRow("start") << current << 0LL << 0LL;
        QTest::newRow("end") << current << 60'000'000LL << 60'000'000LL;
        QTest::newRow("negative") << current << -1LL << -1LL;
        // An absolute position outside the song is ignored, where a relative seek would be clamped
        // or go to the next song.
        QTest::newRow("past the end") << current << 60'000'001LL << -1LL;
        // The id carries the index of the song the client meant. If the player has moved on from
        // song 2 to song 3, a late request must not move the new song.
        QTest::newRow("another song")
            << QStringLiteral("/org/tavro/fm/track/2") << 20'000'000LL << -1LL;
    }
    void absolutePosition()
    {
        QFETCH(QString, trackId);
        QFETCH(qint64, position);
        QFETCH(qint64, expected);
        const std::optional<qint64> target =
            MprisMapping::positionTarget(QDBusObjectPath(trackId), 3, position, 60'000'000);
        QCOMPARE(target.value_or(-1), expected);
    }

    void volumeIsClamped_data()
    {
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("expected"); // -1: ignored
        QTest::newRow("inside") << 0.3 << 0.3;
        QTest::newRow("below") << -0.5 << 0.0;
        QTest::newRow("above") << 1.7 << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
        // NaN compares false with both limits, so a plain clamp would let it through; it has to be
        // caught separately.
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << -1.0;
    }
    void volumeIsClamped()
    {
        QFETCH(double, requested);
        QFETCH(double, expected);
        QCOMPARE(MprisMapping::volume(requested).value_or(-1.0), expected);
    }

    void metadataDescribesTheSong()
    {
        // The arguments are title, artist, file name and base address, while the file name puts
        // the artist first.
        const Song song(QStringLiteral("Kettle Moon"), QStringLiteral("2 AM Paperweight"),
                        QStringLiteral("2 AM Paperweight - Kettle Moon.mp3"),
                        QStringLiteral("https://songs.test/"));
        const QVariantMap known = MprisMapping::metadata(7, song, 33'000'000);
        QCOMPARE(known.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/tavro/fm/track/7"));
        QCOMPARE(known.value(QStringLiteral("xesam:title")).toString(),
                 QStringLiteral("Kettle Moon"));
        // MPRIS defines the artist as a list of strings, even when there is only one.
        QCOMPARE(known.value(QStringLiteral("xesam:artist")).toStringList(),
                 QStringList{QStringLiteral("2 AM Paperweight")});
        QCOMPARE(known.value(QStringLiteral("mpris:length")).toLongLong(), 33'000'000LL);
        QCOMPARE(known.value(QStringLiteral("xesam:url")).toString(), song.url());
        // An unknown length is left out rather than told as zero.
        QVERIFY(!MprisMapping::metadata(7, song, 0).contains(QStringLiteral("mpris:length")));
    }

    void seekDetectorTellsJumpsFromPlayback_data()
    {
        // From position 10 s at time 0.
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("jumped");
        QTest::newRow("playing on") << 12'000'000LL << true << 2'000'000LL << false;
        // Playback should have reached 12 s; being 0.9 s ahead is within the tolerance.
        QTest::newRow("playing, reports jitter") << 12'900'000LL << true << 2'000'000LL << false;
        QTest::newRow("playing, forward seek") << 30'000'000LL << true << 2'000'000LL << true;
        QTest::newRow("playing, back to the start") << 0LL << true << 2'000'000LL << true;
        // Playback should have reached 15 s, but a song that waits for data lags without a seek.
        // Lag counts as no jump as long as the position has not gone back from the last one, here
        // 10 s.
        QTest::newRow("buffering falls behind") << 10'100'000LL << true << 5'000'000LL << false;
        QTest::newRow("paused, standing") << 10'000'000LL << false << 5'000'000LL << false;
        // While paused the expected position stays at 10 s, so the same 12 s that is normal when
        // playing is a jump here.
        QTest::newRow("paused, seek") << 12'000'000LL << false << 2'000'000LL << true;
        QTest::newRow("paused, small step back") << 9'500'000LL << false << 1'000'000LL << false;
    }
    void seekDetectorTellsJumpsFromPlayback()
    {
        QFETCH(qint64, position);
        QFETCH(bool, playing);
        QFETCH(qint64, now);
        QFETCH(bool, jumped);
        SeekDetector detector;
        detector.rebase(10'000'000, 0);
        QCOMPARE(detector.jumped(position, playing, now), jumped);
    }

    void seekDetectorFollowsFromEachReport()
    {
        SeekDetector detector;
        detector.rebase(0, 0);
        // Steady playback over a minute, one report a quarter-second.
        for (qint64 t = 250'000; t <= 60'000'000; t += 250'000)
            QVERIFY(!detector.jumped(t, true, t));
        // This passes only if the detector moved its base on with the reports. Measured from the
        // first base, 0 at time 0, a position of 0 would look like buffering that fell behind;
        // measured from 60 s it is a clear step back.
        QVERIFY(detector.jumped(0, true, 60'250'000));
    }
};

// No application object is made: these tests need no event loop.
QTEST_APPLESS_MAIN(TestMprisMapping)
#include "tst_mprismapping.moc"
