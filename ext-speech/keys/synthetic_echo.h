// The desktop tags no event with its sender's data, so the keys this process posts are recognised
// when they come back: the poster notes each key before sending it, and the keyboard watcher
// matches every key that arrives from the server's test device against the oldest notes.
#pragma once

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

}  // namespace zrn::voice
