#pragma once

#include <QtGlobal>

#include <optional>

// When to try a song's host again while it does not answer: soon at first,
// since most drops are a moment of Wi-Fi, then at a steady pace that costs
// nothing, and after half an hour no more.
class RetryPolicy
{
public:
    // The wait before the next try, given how long the outage has lasted and
    // how many tries were made in it; none once it is time to give up.
    static std::optional<qint64> delayMs(qint64 outageMs, int triesMade);

    static constexpr qint64 kFirstMs = 500;
    // A host that answers again is heard within 5 s: the next try comes
    // within 4 s, and over a link faster than the song a ranged resume
    // sounds within a second of it.
    static constexpr qint64 kEarlyMs = 4'000;
    static constexpr qint64 kLateMs = 15'000;
    static constexpr qint64 kEarlyPhaseMs = 2 * 60'000;
    static constexpr qint64 kGiveUpMs = 30 * 60'000;
};
