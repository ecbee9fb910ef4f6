#pragma once

// What the end of a song leads to: the same song again (One) or the next one
// in the playing order, wrapping round (Off and All alike; they differ only
// in the look of the repeat button). In the order the button cycles through
// them.
enum class RepeatMode
{
    Off,
    All,
    One,
};
