// AI chat client. The API key only ever travels in a request header: it is never logged or
// stored, never sent over plain HTTP to another machine, and header values lose CR and LF so
// no setting can add header lines of its own.
#include "commands/ai/ai_client.h"

#include "commands/json/json_doc.h"
#include "support/ascii.h"
#include "support/text_helpers.h"

#ifndef ZRN_AI_MESSAGES_HOST
// A build may define another host. It is a bare host name, because messages_api gives the port,
// TLS and path separately.
#define ZRN_AI_MESSAGES_HOST "api.anthropic.com"
#endif

namespace zrn {

// Stored as given and lowercased on use. While GAICONFIGURED is false, AI_PROVIDER in the
// environment takes precedence over it.
std::string GAIPROVIDER = "anthropic";
bool GAICONFIGURED = false;
std::string GAIMODEL, GAIENDPOINT, GAIKEY, GAISYSTEM;
int32_t GAIMAXTOKENS = 32000;
std::unique_ptr<JsonValue> GAIMSGS;
int32_t GAISTATUS = 0;
std::string GAITOKENS, GAIERROR, GAIMODELUSED;
bool GAISTREAMING = false, GAIWORKERACTIVE = false;
std::string GAIRESPONSE;
std::mutex GAILOCK;
std::deque<std::string> GAICHUNKS;

namespace {

AiTransport g_transport = AIHTTPSPOST;

std::string env(const char* name) { return GETENVIRONMENTVAR(name); }

// Removing both characters keeps a value on its own line: "abc", CR, LF, "X: 1" becomes "abcX: 1".
std::string header_value(std::string v) {
  std::erase_if(v, [](char c) { return c == '\r' || c == '\n'; });
  return v;
}

bool is_loopback(const std::string& host) {
  const std::string h = ascii_lower_copy(host);
  return h == "localhost" || h.rfind("127.", 0) == 0 || h == "::1" || h == "[::1]";
}

JsonValue message(const char* role, const std::string& content) {
  JsonValue m = JsonValue::object();
  m["role"] = role;
  m["content"] = content;
  return m;
}

// The json_find paths in which the two APIs differ. The text path starts at the first element of
// list, the others at the root of the reply.
struct ReplyShape {
  const char* list;
  const char* text;
  const char* tokens_in;
  const char* tokens_out;
};

// Turns a transport result into the reply text and the GAI status variables. The history grows
// only here and only after a 200 reply, so a failed request leaves it as it was. GAIMSGS must
// exist already; both callers run ensure_history first.
std::string handle_reply(const AiHttpReply& r, const ReplyShape& shape, const std::string& prompt,
                         char fieldsep) {
  GAISTATUS = r.status;
  if (!r.error.empty()) {
    GAIERROR = r.error;
    return {};
  }
  // Parsing comes before the status check, so a 502 with an HTML body reports invalid JSON, while
  // GAISTATUS still says 502.
  std::unique_ptr<JsonValue> doc = json_parse(r.body);
  if (!doc) {
    GAIERROR = "reponse JSON invalide";
    return {};
  }
  if (r.status != 200) {
    JsonValue* msg = json_find(doc.get(), "error.message");
    GAIERROR = msg ? JSONVALUETEXT(msg) : "HTTP " + std::to_string(r.status);
    // A message that is present but empty would look like success to callers, which test GAIERROR
    // for emptiness.
    if (GAIERROR.empty()) GAIERROR = "HTTP " + std::to_string(r.status);
    return {};
  }
  std::string reply;
  JsonValue* list = json_find(doc.get(), shape.list);
  if (list && list->is_array() && !list->empty())
    reply = JSONVALUETEXT(json_find(&(*list)[0], shape.text));
  JsonValue* t1 = json_find(doc.get(), shape.tokens_in);
  JsonValue* t2 = json_find(doc.get(), shape.tokens_out);
  GAITOKENS = JSONVALUETEXT(t1);
  // With counts 12 and 34 and a comma as separator this gives "12,34"; without an output count the
  // first stands alone.
  if (t2) GAITOKENS = GAITOKENS + fieldsep + JSONVALUETEXT(t2);
  // The model named in the reply replaces the requested name stored before sending.
  if (JsonValue* model = json_find(doc.get(), "model")) GAIMODELUSED = JSONVALUETEXT(model);
  // The two turns are added together, so user and assistant keep alternating.
  GAIMSGS->push_back(message("user", prompt));
  GAIMSGS->push_back(message("assistant", reply));
  return reply;
}

// Needed before the first request and again after a reset or the end of a run, both of which leave
// the pointer null.
void ensure_history() {
  if (!GAIMSGS) GAIMSGS = std::make_unique<JsonValue>(JsonValue::array());
}

// Each setting wins over its environment variable, which is read anew on every call and not
// stored. A missing key is no error here, unlike in messages_api.
std::string chat_completions(const std::string& prompt, char fieldsep) {
  const std::string model = !GAIMODEL.empty() ? GAIMODEL : env("ZRNIA_MODEL");
  const std::string key = !GAIKEY.empty() ? GAIKEY : env("ZRNIA_KEY");
  const std::string endpoint = !GAIENDPOINT.empty() ? GAIENDPOINT : env("ZRNIA_ENDPOINT");
  if (endpoint.empty()) {
    GAIERROR = "endpoint ZRN IA absent (ai config,zrnia,<modele>,<url> ou ZRNIA_ENDPOINT)";
    return {};
  }
  if (model.empty()) {
    GAIERROR = "modele ZRN IA absent (ai config,zrnia,<modele> ou ZRNIA_MODEL)";
    return {};
  }
  const AiUrl url = AISPLITURL(endpoint);
  GAIMODELUSED = model;
  ensure_history();
  if (!url.tls && !key.empty() && !is_loopback(url.host)) {
    GAIERROR = "cle API refusee sur HTTP non chiffre (https requis hors machine locale)";
    return {};
  }
  JsonValue messages = JsonValue::array();
  // The system text goes into this copy and not into GAIMSGS, so a changed GAISYSTEM applies to
  // the next request and never piles up in the history.
  if (!GAISYSTEM.empty()) messages.push_back(message("system", GAISYSTEM));
  for (const JsonValue& m : *GAIMSGS) messages.push_back(m);
  messages.push_back(message("user", prompt));
  JsonValue body = JsonValue::object();
  body["model"] = model;
  body["max_tokens"] = GAIMAXTOKENS;
  body["messages"] = std::move(messages);
  AiHttpRequest req{url.host, url.port, url.tls, url.path, {}, json_format(body, false)};
  req.headers = "Authorization: Bearer " + header_value(key) + "\r\ncontent-type: application/json";
  const std::string extra = AIEXTRAHEADERS();
  if (!extra.empty()) req.headers += "\r\n" + extra;
  return handle_reply(g_transport(req),
                      {"choices", "message.content", "usage.prompt_tokens", "usage.completion_tokens"},
                      prompt, fieldsep);
}

// Unlike chat_completions, this stores the environment's model in GAIMODEL, so later requests keep
// it even if the variable changes. GAIMODELUSED is set before the checks and shows the model even
// when the request is refused.
std::string messages_api(const std::string& provider, const std::string& prompt, char fieldsep) {
  if (GAIMODEL.empty()) GAIMODEL = env("ANTHROPIC_MODEL");
  GAIMODELUSED = GAIMODEL;
  if (provider != "anthropic") {
    GAIERROR = "provider non supporte: " + provider;
    return {};
  }
  const std::string key = !GAIKEY.empty() ? GAIKEY : env("ANTHROPIC_API_KEY");
  if (key.empty()) {
    GAIERROR = "cle API absente (ANTHROPIC_API_KEY ou: ai key,...)";
    return {};
  }
  if (GAIMODEL.empty()) {
    GAIERROR = "modele non defini (ai config,anthropic,<modele>)";
    return {};
  }
  ensure_history();
  JsonValue messages = *GAIMSGS;
  messages.push_back(message("user", prompt));
  JsonValue body = JsonValue::object();
  body["model"] = GAIMODEL;
  body["max_tokens"] = GAIMAXTOKENS;
  // This API takes the system text as a field of the body, not as a message.
  if (!GAISYSTEM.empty()) body["system"] = GAISYSTEM;
  body["messages"] = std::move(messages);
  AiHttpRequest req{ZRN_AI_MESSAGES_HOST, 443, true, "/v1/messages", {}, json_format(body, false)};
  req.headers = "x-api-key: " + header_value(key) +
                "\r\nanthropic-version: 2023-06-01\r\ncontent-type: application/json";
  return handle_reply(g_transport(req),
                      {"content", "text", "usage.input_tokens", "usage.output_tokens"}, prompt,
                      fieldsep);
}

}  // namespace

AiHttpReply AIHTTPSPOST(const AiHttpRequest&) {
  return {"HTTPS interne non disponible sur cette plateforme", 0, {}};
}

void ai_set_transport(AiTransport transport) { g_transport = transport ? transport : AIHTTPSPOST; }

// For "localhost:8080/v1" after an http scheme, the host is localhost, the port 8080, the path
// "/v1" and tls false. Text without a scheme keeps the defaults, TLS on port 443.
AiUrl AISPLITURL(const std::string& url) {
  AiUrl r;
  // The lowercase copy only serves to recognise the scheme; host and path are cut from the
  // original, because paths can depend on case.
  const std::string low = ascii_lower_copy(url);
  std::string rest = url;
  if (low.rfind("http://", 0) == 0) {
    rest = url.substr(7);
    r.tls = false;
    r.port = 80;
  } else if (low.rfind("https://", 0) == 0) {
    rest = url.substr(8);
  }
  const size_t slash = rest.find('/');
  r.host = rest.substr(0, slash);
  r.path = slash == std::string::npos ? "/" : rest.substr(slash);
  const size_t colon = r.host.find(':');
  if (colon != std::string::npos) {
    const std::string port = r.host.substr(colon + 1);
    const int64_t v = VALSTR(port);
    // INVALIDVALUE tells about the latest VALSTR, so it must be read before another conversion. A
    // port that is no number leaves the scheme's default, and the range test makes the narrowing
    // cast exact.
    if (!port.empty() && !INVALIDVALUE && v >= INT32_MIN && v <= INT32_MAX)
      r.port = static_cast<int32_t>(v);
    r.host.resize(colon);
  }
  return r;
}

// Nothing is added unless ZRNIA_CLIENT is set. There is no CR LF at either end; the caller puts
// one in front.
std::string AIEXTRAHEADERS() {
  const std::string client = env("ZRNIA_CLIENT");
  if (client.empty()) return {};
  std::string out = "X-ZRN-Client: " + header_value(client) +
                    "\r\nX-ZRN-Provider: " + header_value(env("ZRNIA_UPSTREAM"));
  const std::string upstream = env("ZRNIA_UPSTREAM_URL");
  if (!upstream.empty()) out += "\r\nX-ZRN-Upstream-Url: " + header_value(upstream);
  return out;
}

// Drops the prose around a JSON value: from 'Here: {"a":1} done' it returns '{"a":1}'. Without an
// opening bracket followed by a closing one, the whole text comes back and the parser decides.
std::string AIEXTRACTJSON(const std::string& text) {
  const size_t i = text.find_first_of("{[");
  const size_t j = text.find_last_of("}]");
  if (i == std::string::npos || j == std::string::npos || j < i) return text;
  return text.substr(i, j - i + 1);
}

// Clears the previous outcome first, so a non-empty GAIERROR afterwards belongs to this request.
// GAIMODELUSED is not cleared here.
std::string AIREQUEST(const std::string& prompt, char fieldsep) {
  GAIERROR.clear();
  GAISTATUS = 0;
  GAITOKENS.clear();
  std::string provider = ascii_lower_copy(GAIPROVIDER);
  if (!GAICONFIGURED) {
    const std::string from_env = env("AI_PROVIDER");
    if (!from_env.empty()) provider = ascii_lower_copy(from_env);
  }
  if (provider.empty()) provider = "anthropic";
  if (provider == "zrnia" || provider == "openai") return chat_completions(prompt, fieldsep);
  return messages_api(provider, prompt, fieldsep);
}

// Requires n from 1 to kJsonSlots, which ai_json checks; slot 1 is JSON[0]. The old value is
// replaced only once the new one has parsed. A failed request returns false with error14 still
// false.
bool ai_json_to_slot(const std::string& prompt, int64_t n, char fieldsep, bool& error14) {
  error14 = false;
  const std::string reply = AIREQUEST(prompt, fieldsep);
  if (!GAIERROR.empty()) return false;
  std::unique_ptr<JsonValue> v = json_parse(AIEXTRACTJSON(reply));
  if (!v) {
    error14 = true;
    return false;
  }
  JSON[static_cast<size_t>(n - 1)] = std::move(v);
  return true;
}

void AIPUMP() {
  std::lock_guard<std::mutex> lock(GAILOCK);
  if (!GAIWORKERACTIVE) return;
}

void AISTOPWORKER() {
  std::lock_guard<std::mutex> lock(GAILOCK);
  GAIWORKERACTIVE = false;
}

void ai_end_run() {
  // Must come before the lock below: it takes GAILOCK itself, and a std::mutex locked twice by one
  // thread can deadlock.
  AISTOPWORKER();
  GAIMSGS.reset();
  std::lock_guard<std::mutex> lock(GAILOCK);
  GAISTREAMING = false;
  GAIRESPONSE.clear();
  GAICHUNKS.clear();
}

}  // namespace zrn
