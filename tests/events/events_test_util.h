// In-process runs for the event, timer and option tests: the built-in groups (with the real
// OPTION), extra groups a test adds, stdout captured, and a look at the run state before the
// tear-down.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "support/text_helpers.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {

using EventRun = RunResult;

inline EventRun run_events(const std::string& source,
                           std::initializer_list<const HandlerGroup*> extra = {},
                           const std::function<void()>& before_end = {}) {
  return run_with_groups(source, extra, {}, [&](RunResult&) {
    if (before_end) before_end();
  });
}

}  // namespace zrn::test
