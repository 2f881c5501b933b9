// The @functions the dispatcher answers itself.
#include "engine/api.h"

namespace zrn {

namespace {
constexpr FunctionEntry kFunctions[] = {{0, nullptr}};
}  // namespace

const HandlerGroup& engine_inline_functions_group() {
  static const HandlerGroup g{"engine-inline", {}, std::span<const FunctionEntry>(kFunctions, 0)};
  return g;
}

}  // namespace zrn
