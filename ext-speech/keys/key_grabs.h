// The keys the watcher must be able to swallow. An X client cannot drop an event that another
// client already received, so the watcher holds passive grabs on exactly these keys (the hotkey
// with its modifiers, the trigger keys, Escape while dictating) and decides each grabbed event.
#pragma once

#include <X11/Xlib.h>

#include <set>
#include <utility>
#include <vector>

#include "ext-speech/keys/keyboard_map.h"

namespace zrn::voice {

// {keycode, modifier mask or XIAnyModifier}
using KeyGrabSet = std::set<std::pair<int, unsigned int>>;

// What the current hotkey, triggers and push-to-talk state ask for (reads STATELOCK).
KeyGrabSet WANTEDGRABS(const KeyboardMap& map);

// Moves the grabs of the master keyboards `keyboards` on `root` from `held` to `wanted`. A
// grabbed key freezes its keyboard until the watcher lets it go on, and while the grab lasts
// every key of that keyboard comes to the watcher as a device event (with its source, which raw
// events then no longer tell). A grab another client already holds fails quietly: that key is
// seen but not swallowed.
void APPLYGRABS(Display* d, Window root, const std::vector<int>& keyboards, KeyGrabSet& held,
                const KeyGrabSet& wanted);

}  // namespace zrn::voice
