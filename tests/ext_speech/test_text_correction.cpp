// The lexicon: its text format, keys, and the correction of recognised text against it, with
// token texts and probabilities as an engine reports them.
#include <gtest/gtest.h>

#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/os/os_text.h"

namespace zrn::voice {
namespace {

// Drives the lexicon code from both ends: parsing its text into tables and the small key and
// distance helpers are checked directly, then whole corrections run on made-up tokens. Each token
// carries a text and one probability, which a helper spreads over bytes before handing everything
// to the corrector along with a freshly parsed lexicon. No engine or model is involved, so each
// outcome depends on the token cuts, the probabilities and the lexicon, plus a spelling dictionary
// in one test that is skipped when there is none.
struct Token {
  std::string text;
  float p;
};

// Joins the tokens as recognition does: one probability per byte, a start mark on each
// token's first non-blank byte.
Correction correct(const std::vector<Token>& tokens, const std::string& lexicon,
                   const std::string& language = "") {
  std::string joined;
  std::vector<float> probs;
  std::vector<uint8_t> starts;
  for (const Token& t : tokens) {
    const size_t mark = t.text.find_first_not_of(' ');
    for (size_t k = 0; k < t.text.size(); ++k) {
      joined += t.text[k];
      probs.push_back(t.p);
      // For " ku" the mark falls on byte 1, giving 0,1,0. A token of blanks alone has no such
      // byte, so its last byte takes the mark and the token still counts as one.
      starts.push_back(k == (mark == std::string::npos ? t.text.size() - 1 : mark) ? 1 : 0);
    }
  }
  return CORRECTTEXT(joined, joined, probs, starts, PARSELEXICON(lexicon), language);
}

TEST(Lexicon, LinesFromMixedLineEndings) {
  const LexiconTables t = PARSELEXICON(
      "Kubernetes\r\n  New York \r\r\n\n\t\ncube and Eddie = Kubernetes\r=abc\na=b\n= \n - \n==x");
  // Words, keys and multi-word flags run in parallel by index. A line starting with "=" has no
  // left side, so it stays a plain word, while "= " and " - " fold to an empty key and are
  // dropped.
  ASSERT_EQ(t.LEXWORDS, (std::vector<std::u16string>{u"Kubernetes", u"New York", u"=abc", u"==x"}));
  EXPECT_EQ(t.LEXKEYS, (std::vector<std::u16string>{u"kubernetes", u"newyork", u"abc", u"x"}));
  EXPECT_EQ(t.LEXMULTI, (std::vector<bool>{false, true, false, false}));
  // The heard phrase is stored in lower case for matching; its replacement at the same index keeps
  // its capitals.
  EXPECT_EQ(t.LEXWRONG, (std::vector<std::u16string>{u"cube and eddie", u"a"}));
  EXPECT_EQ(t.LEXRIGHT, (std::vector<std::u16string>{u"Kubernetes", u"b"}));
  EXPECT_TRUE(PARSELEXICON("\r\n - \n=\n").empty());
}

TEST(Lexicon, KeysDistanceAndTolerance) {
  EXPECT_EQ(FOLDWORD(u"Œuvre"), u"oeuvre");
  EXPECT_EQ(FOLDWORD(u"Straße"), u"strasse");
  EXPECT_EQ(FOLDWORD(u"Kubernetes-Cluster"), u"kubernetescluster");
  EXPECT_EQ(FOLDWORD(u"Crème brûlée, l'été"), u"cremebruleelete");
  // "ph" becomes f, the double p shrinks to one and the final e goes.
  EXPECT_EQ(PHONETICKEY(u"philippe"), u"filip");
  EXPECT_EQ(PHONETICKEY(u"quixotic"), u"kiksotik");
  EXPECT_EQ(PHONETICKEY(u"cycle"), u"sikl");
  EXPECT_EQ(PHONETICKEY(u"chez"), u"ches");
  EXPECT_EQ(EDITDISTANCE(u"kubernetis", u"kubernetes"), 1u);
  EXPECT_EQ(EDITDISTANCE(u"", u"abc"), 3u);
  EXPECT_EQ(EDITDISTANCE(u"kitten", u"sitting"), 3u);
  EXPECT_EQ(EDITDISTANCEWITHIN(u"kitten", u"sitting", 3), 3u);
  // Past the limit the answer is limit + 1, not the true distance: "ab" to "abcdef" needs 4 edits
  // but reports 2 under a limit of 1.
  EXPECT_EQ(EDITDISTANCEWITHIN(u"kitten", u"sitting", 2), 3u);
  EXPECT_EQ(EDITDISTANCEWITHIN(u"abcdefgh", u"bcdefghx", 2), 2u);
  EXPECT_EQ(EDITDISTANCEWITHIN(u"ab", u"abcdef", 1), 2u);
  // The pairs sit on both sides of each step: 4/5, 7/8 and 11/12 letters.
  const size_t tolerance[][2] = {{4, 0}, {5, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 3}, {40, 3}};
  for (const auto& [length, t] : tolerance) EXPECT_EQ(TOLERANCE(length), t) << length;
  // A capital counts only after the first letter of a word part, so the L in "Jean-Luc" does not.
  EXPECT_TRUE(SPECIALCASE(u"iPhone"));
  EXPECT_TRUE(SPECIALCASE(u"NASA"));
  EXPECT_FALSE(SPECIALCASE(u"Paris"));
  EXPECT_FALSE(SPECIALCASE(u"New York"));
  EXPECT_FALSE(SPECIALCASE(u"Jean-Luc"));
  EXPECT_FALSE(SPECIALCASE(u"A"));
}

TEST(Lexicon, Corrections) {
  struct Case {
    const char* name;
    std::vector<Token> tokens;
    const char* lexicon;
    const char* text;
    // Counts replacements, not words: three words turned into one by a phrase give 1.
    int count;
  };
  // Neighbouring rows differ in one condition. "kubernetis" is one edit from a key that tolerates
  // two, yet stays when it is a single token at .95; cut into two tokens it is corrected at the
  // same confidence. Phrase rules apply even at .9.
  const Case cases[] = {
      {"unsure split word", {{"we", .9f}, {" ku", .4f}, {"bern", .5f}, {"etis", .6f}},
       "Kubernetes", "we Kubernetes", 1},
      {"one confident token", {{"we", .9f}, {" kubernetis", .95f}}, "Kubernetes", "we kubernetis", 0},
      {"confident split word, long key", {{"we", .9f}, {" ku", .95f}, {"bernetis", .95f}},
       "Kubernetes", "we Kubernetes", 1},
      {"confident split word, short key", {{"a", .9f}, {" ku", .95f}, {"bez", .95f}}, "Kubes",
       "a kubez", 0},
      {"phrase at sentence start", {{"Cube", .9f}, {" and", .9f}, {" Eddie", .9f}, {" are", .9f},
        {" great", .9f}}, "cube and Eddie = kubernetes", "Kubernetes are great", 1},
      {"phrase mid-sentence", {{"we", .9f}, {" like", .9f}, {" cube", .9f}, {" and", .9f},
        {" eddie.", .9f}}, "cube and eddie = kubernetes", "we like kubernetes.", 1},
      {"phrase after a full stop", {{"Go.", .9f}, {" Cube", .9f}, {" and", .9f}, {" Eddie", .9f}},
       "cube and eddie = kubernetes", "Go. Kubernetes", 1},
      {"longest phrase wins", {{"new", .9f}, {" york", .9f}, {" city", .9f}},
       "new york = NY\nnew york city = NYC", "NYC", 1},
      {"special case exact", {{"an", .9f}, {" iphone", .99f}}, "iPhone", "an iPhone", 1},
      {"plain capital exact", {{"in", .9f}, {" paris", .99f}}, "Paris", "in paris", 0},
      {"two words joined", {{"the", .9f}, {" Kuber", .5f}, {" netes", .5f}, {" pod", .9f}},
       "Kubernetes", "the Kubernetes pod", 1},
      {"confident words not joined", {{"the", .9f}, {" Kuber", .9f}, {" netes", .9f}},
       "Kubernetes", "the Kuber netes", 0},
      {"punctuation kept", {{"(ku", .4f}, {"bern", .4f}, {"etis),", .4f}}, "Kubernetes",
       "(Kubernetes),", 1},
      {"elision kept in front", {{"l'", .3f}, {"ocito", .3f}, {"cine", .3f}}, "ocytocine",
       "l'ocytocine", 1},
      {"short key needs exact", {{"the", .9f}, {" ku", .3f}, {"ba", .3f}}, "Kube", "the kuba", 0},
      {"empty lexicon", {{"kubernetis", .1f}}, "\n", "kubernetis", 0},
  };
  for (const Case& c : cases) {
    const Correction r = correct(c.tokens, c.lexicon);
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.count, c.count) << c.name;
  }
}

// A correctly spelled word is left alone however unsure the engine was.
TEST(Lexicon, SpellCheckerVetoes) {
  const std::string language = CHECKERLANGUAGE("en");
  if (language.empty()) GTEST_SKIP() << "no English dictionary";
  // "cubes" and "kubez" are both one edit from "kubes", within the tolerance for five letters, at
  // equal probabilities; only the dictionary separates them.
  EXPECT_EQ(correct({{"the", .9f}, {" cu", .3f}, {"bes", .3f}}, "Kubes", language).text, "the cubes");
  EXPECT_EQ(correct({{"the", .9f}, {" ku", .3f}, {"bez", .3f}}, "Kubes", language).text, "the Kubes");
}

// Engines cut multi-byte characters between tokens: a lead byte at the very end and a stray
// continuation byte are one-byte characters, and the walk never leaves the byte arrays.
TEST(Lexicon, PartialCharactersStayInsideTheArrays) {
  const std::string tail[] = {"\xE2", "\xF0\x9F", "\x80", "\xC3"};
  for (const std::string& bytes : tail) {
    // The broken bytes come last, so a character length taken from the lead byte alone would run
    // past the end of the text, probabilities and marks.
    const Correction r = correct({{"ku", .3f}, {"bern", .3f}, {"etis", .3f}, {" " + bytes, .2f}},
                                 "Kubernetes");
    EXPECT_EQ(r.count, 1);
    // Eleven bytes are the corrected word and its blank; what becomes of the broken bytes is left
    // open.
    EXPECT_EQ(r.text.substr(0, 11), "Kubernetes ");
  }
  const Correction stray = correct({{"\x80ku", .3f}, {"bern", .3f}, {"etis", .3f}}, "Kubernetes");
  EXPECT_EQ(stray.count, 1);
}

}  // namespace
}  // namespace zrn::voice
