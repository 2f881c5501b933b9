// The lexicon in a final recognition through the shipped runtime, with the stub engine's
// scripted tokens and probabilities: what LEXICON counts, TEXT and FIXED after correction, and
// a token string that does not spell the text leaving it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"

namespace zrn::test {
namespace {

std::vector<int16_t> speech() {
  std::vector<int16_t> s(32000);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(i >= 8000 && i < 16000 ? (i % 2 ? 16000 : -16000) : 0);
  return s;
}

const std::string kLexicon =
    "VOICE LEXICON,Kubernetes@CHR(13)@CHR(10)New York@CHR(13)@CHR(13)"
    "cube and eddie = Kubernetes@CHR(10)=abc@CHR(10) @CHR(10)\n";

std::string recognise(const SpeechCase& c, const std::string& before) {
  write_file(c.path("speech.wav"), wav16(16000, 1, speech()));
  return c.run(c.load() + before + "VOICE FILE," + c.path("speech.wav") + "\n"
               "WAIT EVENT,20\nWRITELINE CONSOLE,@EVENT()|@VOICE(TEXT)|@VOICE(FIXED)|"
               "@VOICE(LEXICON)\n").out;
}

TEST(LexiconRecognition, CorrectsUnsureSplitWords) {
  const SpeechCase c(
      "text= we ship kubernetis. Cube and Eddie scale\n"
      "token=0.9| we\ntoken=0.9| ship\ntoken=0.4| ku\ntoken=0.5|bern\ntoken=0.3|etis.\n"
      "token=0.9| Cube\ntoken=0.9| and\ntoken=0.9| Eddie\ntoken=0.9| scale\ntoken=1|<eot>\n");
  EXPECT_EQ(recognise(c, kLexicon),
            "VOICEREADY\r\nVOICEDONE|we ship Kubernetes. Kubernetes scale|2|3\r\n");
}

TEST(LexiconRecognition, TokensThatDoNotSpellTheTextChangeNothing) {
  const SpeechCase c("text= we ship kubernetis\ntoken=0.9| we\ntoken=0.3| kubernetis\n");
  EXPECT_EQ(recognise(c, kLexicon), "VOICEREADY\r\nVOICEDONE|we ship kubernetis|0|3\r\n");
  EXPECT_NE(slurp_file(c.path("sonvex.log")).find("[Sonvex] lexicon skipped: tokens differ from "
                                                  "the text\r\n"),
            std::string::npos);
}

// An empty lexicon text empties the tables.
TEST(LexiconRecognition, EmptyLexiconLeavesTheText) {
  const SpeechCase c("text= kubernetis\ntoken=0.3| ku\ntoken=0.3|bernetis\n");
  EXPECT_EQ(recognise(c, kLexicon + "VOICE LEXICON,\n"),
            "VOICEREADY\r\nVOICEDONE|kubernetis|0|0\r\n");
}

// A talk prompt over 220 tokens (the stub makes one per word) reaches the engine cut after the
// last whole item that fits, ending with ", "; one that fits arrives as written.
TEST(LexiconRecognition, PromptHandedToTheEngine) {
  std::string long_prompt;
  for (int i = 0; i < 60; ++i) long_prompt += (i ? ", " : "") + std::string("w") + std::to_string(i) + " b c d";
  std::string expected;
  for (int i = 0; i < 55; ++i) expected += "w" + std::to_string(i) + " b c d, ";
  const std::pair<std::string, std::string> rows[] = {
      {long_prompt, expected + " vad=0\n|55|60"}, {"alpha beta, gamma", "alpha beta, gamma vad=0\n|2|2"}};
  for (const auto& [prompt, tail] : rows) {
    const SpeechCase c("detail=1\ntext=x\n");
    write_file(c.path("speech.wav"), wav16(16000, 1, speech()));
    const std::string out = c.run(c.load() + "VOICE PROMPT,\"" + prompt + "\"\nVOICE FILE," +
                                  c.path("speech.wav") + "\nWAIT EVENT,20\n"
                                  "WRITELINE CONSOLE,@VOICE(PROMPTKEPT)|@VOICE(PROMPTTOTAL)\n").out;
    const std::string log = slurp_file(c.path("stub.log"));
    const size_t at = log.rfind("prompt=");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string counts = tail.substr(tail.find('|') + 1);
    EXPECT_EQ(log.substr(at + 7, tail.find('|')), tail.substr(0, tail.find('|')));
    EXPECT_EQ(out, "VOICEREADY\r\n" + counts + "\r\n");
  }
}

}  // namespace
}  // namespace zrn::test
