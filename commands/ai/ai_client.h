// The AI chat client: provider settings, conversation history, request bodies and reply
// parsing for a messages API ("anthropic") and a chat-completions API ("openai", "zrnia").
// The transport is one replaceable function; this platform's sends nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "commands/json/json_format.h"

namespace zrn {

extern std::string GAIPROVIDER;  // "anthropic" at start
extern bool GAICONFIGURED;
extern std::string GAIMODEL, GAIENDPOINT, GAIKEY, GAISYSTEM;
extern int32_t GAIMAXTOKENS;  // 32000
extern std::unique_ptr<JsonValue> GAIMSGS;  // history; nullptr until the first request
extern int32_t GAISTATUS;
extern std::string GAITOKENS, GAIERROR, GAIMODELUSED;
extern bool GAISTREAMING, GAIWORKERACTIVE;
extern std::string GAIRESPONSE;
extern std::mutex GAILOCK;  // guards the streaming state and GAICHUNKS
extern std::deque<std::string> GAICHUNKS;

struct AiHttpRequest {
  std::string host;
  int32_t port = 443;
  bool tls = true;
  std::string path;
  std::string headers;  // lines joined by CR LF, none after the last
  std::string body;
};
struct AiHttpReply {
  std::string error;  // non-empty: nothing usable came back
  int32_t status = 0;
  std::string body;
};
using AiTransport = AiHttpReply (*)(const AiHttpRequest&);

// This platform's transport: "HTTPS interne non disponible sur cette plateforme".
AiHttpReply AIHTTPSPOST(const AiHttpRequest& request);
// Installs the transport used by AIREQUEST (nullptr restores AIHTTPSPOST); for tests.
void ai_set_transport(AiTransport transport);

struct AiUrl {
  std::string host;
  int32_t port = 443;
  bool tls = true;
  std::string path = "/";
};
AiUrl AISPLITURL(const std::string& url);
std::string AIEXTRAHEADERS();
std::string AIEXTRACTJSON(const std::string& text);

// Sends the prompt with the history; the reply text, or empty with GAIERROR set.
// fieldsep joins the two token counts.
std::string AIREQUEST(const std::string& prompt, char fieldsep);

// AI JSON after its slot number passed: true when a JSON value from the reply is in slot n;
// error14 when the reply held no JSON.
bool ai_json_to_slot(const std::string& prompt, int64_t n, char fieldsep, bool& error14);

void AIPUMP();
void AISTOPWORKER();
// Run end: the history goes, the streaming state is emptied. Settings stay for the process.
void ai_end_run();

}  // namespace zrn
