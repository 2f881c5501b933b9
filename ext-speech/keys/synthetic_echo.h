// The desktop tags no event with its sender's data, so the keys this process posts are recognised
// when they come back: the poster notes each key before sending it, and the keyboard watcher
// matches every key that arrives from the server's test device against the oldest notes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace zrn::voice {

// Called by the poster just before it sends the key: keycode, press or release, and the record's
// extra field.
void NOTEPOSTEDKEY(uint32_t keycode, bool down, uint64_t extra);

// Called by the watcher for a key that came from the test device: the extra field of the matching
// note (consumed), or nothing when the key was posted by another program. Notes older than two
// seconds are dropped first, so a key the server never delivered cannot mask a later one.
std::optional<uint64_t> TAKEPOSTEDKEY(uint32_t keycode, bool down);

// Called by the watcher once it receives every key the server delivers: from then on the poster
// can learn when its keys have come back.
void set_echo_watched(bool watched);

// Waits, at most `most`, until the watcher has taken every key noted so far; returns when the
// last of them was taken. A posted key may be held back by the server (the keyboard frozen by a
// passive grab until the watcher answers), so this is when the keys have really left for the
// application. With no watcher, returns at once and reports nothing.
std::optional<std::chrono::steady_clock::time_point> wait_posted_keys_taken(
    std::chrono::milliseconds most);

}  // namespace zrn::voice
