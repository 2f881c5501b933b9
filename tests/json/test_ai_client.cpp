/*
 * Drives the AI client without a network: a test sets the provider globals or environment
 * variables, calls AIREQUEST or ai_json_to_slot, and then reads the result from the client's
 * globals. A fake transport stands between the two, recording the outgoing request in g_sent and
 * answering with g_reply. Because settings, history and environment live for the whole process,
 * the fixture resets them before each test. A test that wants the fake must install it itself;
 * without it, calls reach the platform transport, which here answers with an error.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "commands/ai/ai_client.h"
#include "commands/json/json_doc.h"

namespace zrn {
namespace {

AiHttpRequest g_sent;
// Not reset by SetUp, so a test that installs the fake sets its own reply before the first call.
AiHttpReply g_reply;
int g_calls = 0;

AiHttpReply fake(const AiHttpRequest& r) {
  g_sent = r;
  ++g_calls;
  return g_reply;
}

class AiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Variables set in the developer's shell, or by an earlier test with setenv, would otherwise
    // choose the provider, model or key.
    for (const char* v : {"AI_PROVIDER", "ANTHROPIC_MODEL", "ANTHROPIC_API_KEY", "ZRNIA_MODEL",
                          "ZRNIA_KEY", "ZRNIA_ENDPOINT", "ZRNIA_CLIENT", "ZRNIA_UPSTREAM",
                          "ZRNIA_UPSTREAM_URL"})
      ::unsetenv(v);
    GAIPROVIDER = "anthropic";
    GAICONFIGURED = false;
    GAIMODEL.clear();
    GAIENDPOINT.clear();
    GAIKEY.clear();
    GAISYSTEM.clear();
    GAIMODELUSED.clear();
    ai_end_run();
    ai_set_transport(nullptr);
    g_calls = 0;
    g_sent = {};
    json_reset_slots();
  }
  // Keeps the fake from leaking into later tests of the same binary.
  void TearDown() override { ai_set_transport(nullptr); }
};

// Configuration errors come in order: key, model, then the platform transport's own text.
TEST_F(AiTest, MessagesRoadConfigurationErrors) {
  // Key and model are both missing here, yet the error names the key alone.
  EXPECT_EQ(AIREQUEST("hello", '|'), "");
  EXPECT_EQ(GAIERROR, "cle API absente (ANTHROPIC_API_KEY ou: ai key,...)");
  GAIKEY = "abc";
  AIREQUEST("hello", '|');
  EXPECT_EQ(GAIERROR, "modele non defini (ai config,anthropic,<modele>)");
  GAIMODEL = "some-model";
  GAICONFIGURED = true;
  AIREQUEST("hello", '|');
  EXPECT_EQ(GAIERROR, "HTTPS interne non disponible sur cette plateforme");
  EXPECT_EQ(GAISTATUS, 0);
  // The requested model is recorded even though the request failed.
  EXPECT_EQ(GAIMODELUSED, "some-model");
  GAIPROVIDER = "other";
  AIREQUEST("x", '|');
  EXPECT_EQ(GAIERROR, "provider non supporte: other");
  GAIPROVIDER = "zrnia";
  GAIMODEL = "m";
  AIREQUEST("x", '|');
  EXPECT_EQ(GAIERROR, "endpoint ZRN IA absent (ai config,zrnia,<modele>,<url> ou ZRNIA_ENDPOINT)");
}

// A messages request: body members in order, headers, and a reply that fills the history.
TEST_F(AiTest, MessagesRoadRequestAndReply) {
  ai_set_transport(fake);
  // The line break inside the key must vanish, so that its tail stays within the x-api-key value
  // and cannot become a header of its own.
  GAIKEY = "k\r\nX-Evil: 1";
  GAIMODEL = "mod";
  GAISYSTEM = "be brief";
  g_reply = {"", 200,
             R"({"model":"mod-2","content":[{"type":"text","text":"hi there"}],)"
             R"("usage":{"input_tokens":5,"output_tokens":7}})"};
  EXPECT_EQ(AIREQUEST("hello", '|'), "hi there");
  EXPECT_EQ(GAIERROR, "");
  EXPECT_EQ(g_sent.path, "/v1/messages");
  EXPECT_TRUE(g_sent.tls);
  // Compared as text, so the order of the members counts as well as their values.
  EXPECT_EQ(g_sent.body,
            R"({"model":"mod","max_tokens":32000,"system":"be brief",)"
            R"("messages":[{"role":"user","content":"hello"}]})");
  EXPECT_EQ(g_sent.headers,
            "x-api-key: kX-Evil: 1\r\nanthropic-version: 2023-06-01\r\ncontent-type: application/json");
  EXPECT_EQ(GAITOKENS, "5|7");
  // The model named in the reply replaces the requested "mod".
  EXPECT_EQ(GAIMODELUSED, "mod-2");
  ASSERT_TRUE(GAIMSGS);
  EXPECT_EQ(json_format(*GAIMSGS, false),
            R"([{"role":"user","content":"hello"},{"role":"assistant","content":"hi there"}])");
  // An error reply leaves the history alone.
  g_reply = {"", 429, R"({"error":{"message":"slow down"}})"};
  AIREQUEST("again", '|');
  EXPECT_EQ(GAIERROR, "slow down");
  EXPECT_EQ(GAISTATUS, 429);
  g_reply = {"", 500, R"({})"};
  AIREQUEST("again", '|');
  // With no error message in the body, the text falls back to the status number.
  EXPECT_EQ(GAIERROR, "HTTP 500");
  g_reply = {"", 200, "not json"};
  AIREQUEST("again", '|');
  EXPECT_EQ(GAIERROR, "reponse JSON invalide");
  // Still the first question and its answer: none of the three failed calls added its prompt.
  EXPECT_EQ(GAIMSGS->size(), 2u);
}

// Chat completions from the environment: system first, the history, the prompt; extra headers;
// the key never goes to another machine over plain HTTP.
TEST_F(AiTest, ChatCompletionsRoad) {
  // GAICONFIGURED is false here, so the environment chooses the provider, and "OpenAI" is accepted
  // in mixed case.
  ai_set_transport(fake);
  ::setenv("AI_PROVIDER", "OpenAI", 1);
  ::setenv("ZRNIA_MODEL", "cm", 1);
  ::setenv("ZRNIA_KEY", "sk", 1);
  ::setenv("ZRNIA_ENDPOINT", "HTTPS://Gateway:8443/api/chat", 1);
  ::setenv("ZRNIA_CLIENT", "app\n1", 1);
  GAISYSTEM = "sys";
  g_reply = {"", 200,
             R"({"choices":[{"message":{"content":"ok"}}],"usage":{"prompt_tokens":1}})"};
  EXPECT_EQ(AIREQUEST("q", '|'), "ok");
  // The upper-case scheme is understood, while the host keeps its spelling.
  EXPECT_EQ(g_sent.host, "Gateway");
  EXPECT_EQ(g_sent.port, 8443);
  EXPECT_EQ(g_sent.path, "/api/chat");
  EXPECT_EQ(g_sent.body,
            R"({"model":"cm","max_tokens":32000,"messages":[{"role":"system","content":"sys"},)"
            R"({"role":"user","content":"q"}]})");
  EXPECT_EQ(g_sent.headers,
            "Authorization: Bearer sk\r\ncontent-type: application/json\r\n"
            "X-ZRN-Client: app1\r\nX-ZRN-Provider: ");
  // The reply gives no completion count, so the text is "1" with no bar, unlike "5|7" for a full
  // pair.
  EXPECT_EQ(GAITOKENS, "1");
  ::setenv("ZRNIA_ENDPOINT", "http://example.net/v1", 1);
  // Zeroed so that the count below proves the refusal came before the transport was called.
  g_calls = 0;
  EXPECT_EQ(AIREQUEST("q", '|'), "");
  EXPECT_EQ(g_calls, 0);
  EXPECT_FALSE(GAIERROR.empty());
  ::setenv("ZRNIA_ENDPOINT", "http://127.0.0.1:8080/v1", 1);
  // Plain HTTP is accepted for the loopback address, key included.
  EXPECT_EQ(AIREQUEST("q", '|'), "ok");
  EXPECT_FALSE(g_sent.tls);
  // once configured, the environment's provider no longer counts
  GAICONFIGURED = true;
  // AI_PROVIDER still says "OpenAI", but the provider set by SetUp now wins, as the path shows.
  GAIKEY = "a";
  GAIMODEL = "b";
  AIREQUEST("q", '|');
  EXPECT_EQ(g_sent.path, "/v1/messages");
}

// URL splitting and the JSON part of a wordy reply.
TEST_F(AiTest, SplitUrlAndExtractJson) {
  // Without a scheme the result is TLS on port 443 with path "/"; an unreadable port such as "bad"
  // gives the scheme's default, 80 for http.
  struct Row {
    const char* url;
    const char* host;
    int32_t port;
    bool tls;
    const char* path;
  } rows[] = {{"HTTP://Gateway:8080/api/chat", "Gateway", 8080, false, "/api/chat"},
              {"gateway", "gateway", 443, true, "/"},
              {"https://h/x", "h", 443, true, "/x"},
              {"http://h:bad/", "h", 80, false, "/"}};
  for (const Row& r : rows) {
    AiUrl u = AISPLITURL(r.url);
    EXPECT_EQ(u.host, r.host) << r.url;
    EXPECT_EQ(u.port, r.port) << r.url;
    EXPECT_EQ(u.tls, r.tls) << r.url;
    EXPECT_EQ(u.path, r.path) << r.url;
  }
  EXPECT_EQ(AIEXTRACTJSON(R"(Sure: {"a":[1]} hope it helps)"), R"({"a":[1]})");
  EXPECT_EQ(AIEXTRACTJSON("no braces"), "no braces");
  // A closing brace before the opening one encloses nothing, so the text comes back whole.
  EXPECT_EQ(AIEXTRACTJSON("} then {"), "} then {");
}

// AI JSON stores the reply's JSON in the slot, or reports error 14 when there is none.
TEST_F(AiTest, JsonIntoSlot) {
  ai_set_transport(fake);
  GAIKEY = "k";
  GAIMODEL = "m";
  g_reply = {"", 200, R"({"content":[{"text":"Here: {\"x\":2} done"}]})"};
  bool e14 = false;
  EXPECT_TRUE(ai_json_to_slot("p", 3, '|', e14));
  // Slots count from 1 for the caller, so slot 3 is JSON[2].
  ASSERT_TRUE(JSON[2]);
  EXPECT_EQ(json_format(*JSON[2], false), R"({"x":2})");
  g_reply = {"", 200, R"({"content":[{"text":"no json here"}]})"};
  EXPECT_FALSE(ai_json_to_slot("p", 3, '|', e14));
  EXPECT_TRUE(e14);
  ai_set_transport(nullptr);
  // A failed request also returns false but is not error 14; the flag still holds true from the
  // call above, so this shows that the call clears it.
  EXPECT_FALSE(ai_json_to_slot("p", 3, '|', e14));
  EXPECT_FALSE(e14);
}

}  // namespace
}  // namespace zrn
