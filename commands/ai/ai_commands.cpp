// The AI command and @AI: parameter reading and OK/ERRNO; the work is in ai_client.
#include <string>

#include "commands/ai/ai_client.h"
#include "commands/json/json_doc.h"
#include "engine/api.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// The slot number is checked before the request, so a bad one costs no call to the provider. A
// request that fails clears OK without raising error 14; that error is for a bad slot or a reply
// without JSON.
void ai_json(Level& lv) {
  const std::string prompt = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const int64_t n = VALSTR(GETPARAM(lv));
  if (INVALIDVALUE || n < 1 || n > kJsonSlots) return set_error(14);
  bool error14 = false;
  OK = ai_json_to_slot(prompt, n, FIELDSEP, error14);
  if (error14) set_error(14);
}

void cmd_ai(Level& lv) {
  const std::string kw = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  if (kw == "CONFIG") {
    const std::string provider = GETREQPARAM(lv);  // error 2 when empty, but stored anyway
    GAIPROVIDER = provider.empty() ? "anthropic" : provider;
    GAIMODEL = GETPARAM(lv);
    GAIENDPOINT = GETPARAM(lv);
    // From now on AI_PROVIDER is ignored. An empty model or endpoint above still lets the
    // environment supply it.
    GAICONFIGURED = true;
  } else if (kw == "SYSTEM") {
    GAISYSTEM = GETPARAM(lv);
  } else if (kw == "SYSTEMSEALED") {
    set_error(14);
    OK = false;
  } else if (kw == "KEY") {
    GAIKEY = GETPARAM(lv);
  } else if (kw == "RESET") {
    // Only the history goes; the next request that passes its checks starts a new array.
    GAIMSGS.reset();
  } else if (kw == "STREAM") {
    GETREQPARAM(lv);
    if (ERRNO != 0) return;
    GETPARAM(lv);  // EVENT makes no difference: nothing streams here
    GAIERROR = "streaming IA non disponible sur cette plateforme";
    OK = false;
  } else if (kw == "JSON") {
    ai_json(lv);
  } else {
    set_error(14);
  }
}

void skip_args(Level& lv) {
  // GETARG never steps over a "," that ends the line, so that one ends the loop too.
  while (lv.pos + 1 < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

// OK is only ever cleared here, never set. After a failure result is empty and the reason is in
// GAIERROR.
void ask(const std::string& prompt, std::string& result) {
  result = AIREQUEST(prompt, FIELDSEP);
  if (!GAIERROR.empty()) OK = false;
}

// A first argument that matches no keyword is itself the prompt, sent with its case kept. A prompt
// that equals a keyword, such as "status", has to be passed through ASK.
void fn_ai(Level& lv, std::string& result) {
  const std::string arg = GETARG(lv);
  const std::string kw = upper_ascii(arg);
  if (kw == "STATUS") {
    result = STRVAL(GAISTATUS);
  } else if (kw == "TOKENS") {
    result = GAITOKENS;
  } else if (kw == "ERROR") {
    result = GAIERROR;
  } else if (kw == "MODEL") {
    result = GAIMODELUSED;
  } else if (kw == "CHUNK" || kw == "RESPONSE") {
    std::lock_guard<std::mutex> lock(GAILOCK);
    if (kw == "RESPONSE") {
      result = GAIRESPONSE;
    } else if (!GAICHUNKS.empty()) {
      result = GAICHUNKS.front();
      // Each call takes the oldest chunk off the queue; with none waiting, result is left
      // untouched.
      GAICHUNKS.pop_front();
    }
  } else if (kw == "STREAMING") {
    std::lock_guard<std::mutex> lock(GAILOCK);
    result = GAISTREAMING ? "1" : "0";
  } else if (kw == "ASK") {
    ask(GETARG(lv), result);
  } else {
    ask(arg, result);
  }
  // Reads past arguments that the chosen branch did not use.
  skip_args(lv);
}

constexpr CommandEntry kCommands[] = {{'l', cmd_ai}};
constexpr FunctionEntry kFunctions[] = {{181, fn_ai}};
constexpr RunHookEntry kHooks[] = {{RunStep::kEndAi, ai_end_run}};

}  // namespace

const HandlerGroup& ai_group() {
  static const HandlerGroup g{"ai", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
