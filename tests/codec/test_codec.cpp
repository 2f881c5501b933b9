#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/codec/compiled_script.h"
#include "engine/codec/decode5.h"
#include "engine/codec/encode5.h"
#include "engine/codec/t4_codes.h"

namespace zrn::codec {
namespace {

std::vector<int> all_values() {
  std::vector<int> v;
  for (int i = 0; i <= 63; ++i) v.push_back(i);
  for (int m = 64; m <= 2560; m += 64) v.push_back(m);
  return v;
}

std::string decode(const std::string& stream, size_t limit = 1 << 24,
                   Decode5Status* status = nullptr) {
  std::string text;
  Decode5Result r = DECODE_5(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), limit, text);
  if (status != nullptr) *status = r.status;
  return text;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r";
  return out;
}

// Each set is a prefix code (else one look-up could not decode it), and set 1 differs from the
// standard black code only by the exchange of terminating 2/3 with make-up 64/128.
TEST(CodeWords, PrefixFreeSetsWithExchange) {
  for (int set = 0; set < 2; ++set) {
    std::vector<int> values = all_values();
    for (int a : values) {
      for (int b : values) {
        if (a == b) continue;
        T4Code x = code_word(set, a), y = code_word(set, b);
        ASSERT_GT(x.length, 0);
        if (x.length <= y.length) {
          EXPECT_NE(y.bits >> (y.length - x.length), x.bits) << "set " << set << ": " << a << " prefixes " << b;
        }
      }
    }
  }
  EXPECT_EQ(code_word(1, 64).bits, 0b11);
  EXPECT_EQ(code_word(1, 128).bits, 0b10);
  EXPECT_EQ(code_word(1, 2).bits, 0b0000001111);
  EXPECT_EQ(code_word(1, 3).bits, 0b000011001000);
  EXPECT_EQ(code_word(0, 2).bits, 0b0111);
  EXPECT_EQ(code_word(0, 65).length, 0);
}

// Every character value 0-255 survives in either set (the second line shifts the parity), and
// every line length value (each make-up of both sets) gives its line back.
TEST(Decode5, EveryCharacterAndLengthInBothSets) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::vector<std::string> lines = {all, "x" + all};
  for (int m = 0; m <= 2560; m += 64) {
    int len = m == 0 ? 0 : m - 1;  // length value m: a make-up with terminating 0
    lines.push_back(std::string(static_cast<size_t>(len), 'a'));
    lines.push_back(std::string(static_cast<size_t>(len + 63 <= 2622 ? len + 63 : 2622), 'b'));
    lines.push_back("");  // flips the set for the next pair
  }
  T4BitWriter w;
  for (const std::string& l : lines) w.put_line(l);
  EXPECT_EQ(decode(w.finish()), joined(lines));
}

// Lines longer than one make-up and one terminating word can count are refused when packing.
TEST(Decode5, LongestLine) {
  T4BitWriter w;
  w.put_line(std::string(kMaxLineLength, 'z'));
  EXPECT_EQ(decode(w.finish()), std::string(kMaxLineLength, 'z') + "\r");
  T4BitWriter too_long;
  EXPECT_THROW(too_long.put_line(std::string(kMaxLineLength + 1, 'z')), std::invalid_argument);
}

// The stream may start with any number of 0 bits before its 1 bit; a stream that ends inside a
// line keeps the partial line without a CR.
TEST(Decode5, LeadingZeroBitsAndPartialLastLine) {
  for (int zeros : {0, 3, 8, 9, 20}) {
    SCOPED_TRACE(zeros);
    T4BitWriter w(zeros);
    w.put_line("first");
    w.put_length_value(6);
    w.put_character('a');
    w.put_character('b');
    EXPECT_EQ(decode(w.finish()), "first\rab");
  }
}

// Faults the decoder must catch instead of writing past its bounds: a character above 255 (an
// extended make-up inside a line) and text beyond the output bound.
TEST(Decode5, CorruptStreamsStop) {
  T4BitWriter big;
  big.put_line("ok");
  big.put_length_value(3);
  big.put_character(300);
  Decode5Status status;
  EXPECT_EQ(decode(big.finish(), 1000, &status), "ok\r");
  EXPECT_EQ(status, Decode5Status::kBadCharacter);

  T4BitWriter many;
  for (int i = 0; i < 100; ++i) many.put_line("");
  std::string text = decode(many.finish(), 51, &status);
  EXPECT_EQ(status, Decode5Status::kOutputFull);
  EXPECT_EQ(text, std::string(50, '\r'));  // 50 bytes and the NUL fill the bound of 51
}

// Random scripts survive packing and unpacking unchanged, whatever their bytes (NUL, CR and LF
// never inside a line).
TEST(CompiledScript, RandomScriptsRoundTrip) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> lines(rng() % 40);
    for (std::string& line : lines) {
      size_t len = rng() % 8 == 0 ? rng() % 2600 : rng() % 60;
      for (size_t i = 0; i < len; ++i) {
        char c;
        do c = static_cast<char>(rng() & 0xFF);
        while (c == '\0' || c == '\r' || c == '\n');
        line.push_back(c);
      }
    }
    PackOptions opt;
    opt.extended_head = round % 3 == 0;
    std::string blob = pack_compiled_script(lines, opt);
    std::vector<std::string> back;
    ASSERT_EQ(unpack_compiled_script(blob, back), ScriptCheck::kOk) << "round " << round;
    ASSERT_EQ(back, lines) << "round " << round;
  }
}

// Many empty lines decode to more bytes than packed ones: the packer pads the size so the text
// fits the bound of size * 3 / 2; squeezed to its bare stream it is corrupt.
TEST(CompiledScript, OutputBoundDecidesPadding) {
  std::vector<std::string> lines(3000);
  std::vector<std::string> back;
  EXPECT_EQ(unpack_compiled_script(pack_compiled_script(lines), back), ScriptCheck::kOk);
  EXPECT_EQ(back.size(), 3000u);

  T4BitWriter w;
  w.put_line(std::string(kDefaultHeader));
  for (const std::string& l : lines) w.put_line(l);
  PackOptions tight;
  tight.exact_packed_size = static_cast<int64_t>(w.finish().size());
  EXPECT_EQ(unpack_compiled_script(pack_compiled_script(lines, tight), back), ScriptCheck::kBadStream);
}

std::string with_head(int32_t head, const std::string& packed) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(head) >> (8 * i)) & 0xFF);
  return out + packed;
}

// Head forms and the packed size: 60-999000 inclusive, and never more than the script holds.
TEST(CompiledScript, HeadAndSizeChecks) {
  std::vector<std::string> lines = {""};  // small enough for 59 bytes
  auto check = [&](const PackOptions& o) {
    std::vector<std::string> back;
    return unpack_compiled_script(pack_compiled_script(lines, o), back);
  };
  struct Row {
    const char* label;
    int64_t exact;
    std::optional<int32_t> head;
    bool extended;
    ScriptCheck expected;
  } rows[] = {
      {"size.59", 59, {}, false, ScriptCheck::kSizeOutOfRange},
      {"size.60", 60, {}, false, ScriptCheck::kOk},
      {"size.999000", 999000, {}, false, ScriptCheck::kOk},
      {"size.999001", 999001, {}, false, ScriptCheck::kSizeOutOfRange},
      {"size.negative", 100, -7, false, ScriptCheck::kSizeOutOfRange},
      {"extended.ok", 100, {}, true, ScriptCheck::kOk},
      {"extended.59", 59, {}, true, ScriptCheck::kSizeOutOfRange},
      {"beyond.script", 100, 101, false, ScriptCheck::kSizeBeyondScript},
      {"beyond.extended", 100, 101, true, ScriptCheck::kSizeBeyondScript},
      {"within.script", 100, 99, false, ScriptCheck::kOk},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    PackOptions o;
    o.exact_packed_size = r.exact;
    o.head_size = r.head;
    o.extended_head = r.extended;
    EXPECT_EQ(check(o), r.expected);
  }
  std::vector<std::string> back;
  EXPECT_EQ(unpack_compiled_script("", back), ScriptCheck::kShortHead);
  EXPECT_EQ(unpack_compiled_script(std::string("\x0b\xfe\xff\xff" "abcd", 8), back), ScriptCheck::kShortHead);
  // -501 only in the extended position: a plain head of -501 followed by a size of 60.
  std::string fake = with_head(-501, with_head(0, with_head(60, std::string(60, '\0'))));
  EXPECT_EQ(unpack_compiled_script(fake, back), ScriptCheck::kBadHeader);  // empty stream, no header
}

// The header: at least 32 characters, "0601" first, digits everywhere but the last four.
TEST(CompiledScript, HeaderRules) {
  struct Row {
    const char* label;
    std::string header;
    bool ok;
  } rows[] = {
      {"default", std::string(kDefaultHeader), true},
      {"digits.32", "06010000000000000000000000000000", true},
      {"digits.31", "0601000000000000000000000000000", false},
      {"tail.letters", "0601000000000000000000000000abcd", true},
      {"tail.longer", "0601000000000000000000000000000000001234", true},
      {"prefix.wrong", "0602000000000000000000000000ABCD", false},
      {"letter.before_tail", "060100000000000000000000000XABCD", false},
      {"blank.inside", "06010000000 0000000000000000ABCD", false},
      {"empty", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(header_is_valid(r.header), r.ok);
    PackOptions o;
    o.header = r.header;
    std::vector<std::string> back;
    EXPECT_EQ(unpack_compiled_script(pack_compiled_script({"line"}, o), back),
              r.ok ? ScriptCheck::kOk : ScriptCheck::kBadHeader);
    if (r.ok) {
      EXPECT_EQ(back, std::vector<std::string>{"line"});
    }
  }
}

// Decoded text splits at CR, LF and CR LF; empty lines keep the numbering; a final break adds
// no line.
TEST(CompiledScript, SplitLines) {
  std::vector<std::string> lines;
  split_lines("a\r\rb\nc\r\nd\r", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b", "c", "d"}));
  split_lines("x", lines);
  EXPECT_EQ(lines, std::vector<std::string>{"x"});
  split_lines("", lines);
  EXPECT_TRUE(lines.empty());
}

// Arbitrary bytes never crash the unpacker or make it read outside them.
TEST(CompiledScript, GarbageIsHandled) {
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    size_t n = rng() % 400;
    std::string blob(n, '\0');
    for (char& c : blob) c = static_cast<char>(rng() & 0xFF);
    if (n >= 4 && round % 2 == 0) {
      uint32_t size = static_cast<uint32_t>(n - 4);
      for (int i = 0; i < 4; ++i) blob[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    std::vector<std::string> back;
    ScriptCheck r = unpack_compiled_script(blob, back);
    if (r != ScriptCheck::kOk) {
      EXPECT_TRUE(back.empty());
    }
  }
}

}  // namespace
}  // namespace zrn::codec
