// ADD: a new element from its type word, name, rectangle, value, tip and style words.
#include <algorithm>

#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_levels.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_text_util.h"

namespace zrn::fx {

namespace {

constexpr size_t kChannelLength = 4;

using StyleAction = void (*)(TVu& e, const std::string& word);

// Stores the matched word itself, so one handler serves all the rows whose word is also the skin's
// name.
void skin_word(TVu& e, const std::string& word) { e.Skin = word; }
void skin_flat(TVu& e, const std::string&) { e.Skin = "FLAT"; }
void skin_none(TVu& e, const std::string&) { e.Skin.clear(); }
// Silver is a flag beside Skin, not a skin name, so Skin is emptied as it is for HIFI.
void skin_silver(TVu& e, const std::string&) {
  e.Skin.clear();
  e.Silver = true;
}
void horizontal(TVu& e, const std::string&) { e.Horizontal = true; }
void vertical(TVu& e, const std::string&) { e.Horizontal = false; }
void bevel(TVu& e, const std::string&) { e.Bevel3D = true; }
// Lets a word be listed without changing the element; a word absent from the table has the same
// result.
void no_effect(TVu&, const std::string&) {}
void classic(TVu& e, const std::string&) { e.Classic = true; }
// LAMP implies CLASSIC. No style word clears either flag, so their order in the arguments does not
// matter.
void lamp(TVu& e, const std::string&) {
  e.Lamp = true;
  e.Classic = true;
}
void fluo(TVu& e, const std::string&) { e.Fluo = true; }
void scale(TVu& e, const std::string&) { e.Scale = true; }
void key_symbol(TVu& e, const std::string& word) { e.KeySymbol = word; }
void round_key(TVu& e, const std::string&) { e.Round = true; }
void reel(TVu& e, const std::string&) { e.Reel = true; }
void empty_deck(TVu& e, const std::string&) { e.Loaded = false; }
void drag(TVu& e, const std::string&) { e.Drag = true; }

// The word is compared exactly with what next_upper returns, so a new row must be spelled in upper
// case.
struct StyleRow {
  const char* word;
  StyleAction apply;
};

// Whole-word style words (MEDIA, AUTO, BACK= and CHAN= read more and come first). GOLD and BLUE name a skin and an LED
// colour at once; either way the word is what Skin keeps.
constexpr StyleRow kStyleWords[] = {
    {"FLAT", skin_flat},      {"MODERN", skin_flat},    {"SIMPLE", skin_flat},
    {"HIFI", skin_none},      {"HYPER", skin_none},
    {"SILVER", skin_silver},  {"BLACK", skin_word},     {"GRAPHITE", skin_word},
    {"GRAY", skin_word},      {"GREY", skin_word},      {"GOLD", skin_word},
    {"BLUE", skin_word},      {"EMBOSS", skin_word},    {"SYSTEM", skin_word},
    {"GREEN", skin_word},     {"AMBER", skin_word},     {"ORANGE", skin_word},
    {"CYAN", skin_word},      {"RED", skin_word},       {"WHITE", skin_word},
    {"HORIZ", horizontal},    {"VERT", vertical},       {"3D", bevel},
    {"SMOOTH", no_effect},    {"CLASSIC", classic},     {"LAMP", lamp},
    {"FLUO", fluo},           {"SCALE", scale},         {"REC", key_symbol},
    {"REW", key_symbol},      {"PLAY", key_symbol},     {"FF", key_symbol},
    {"STOP", key_symbol},     {"EJECT", key_symbol},    {"STOPEJECT", key_symbol},
    {"PAUSE", key_symbol},    {"ROUND", round_key},     {"REEL", reel},
    {"EMPTY", empty_deck},    {"DRAG", drag},
};

bool is_auto_source(const std::string& word) {
  return word == "AUDIO" || word == "CPU" || word == "RAM";
}

// Applies words from left to right until an empty one, which ends the list even if more arguments
// follow. Later words overwrite earlier ones: "HORIZ VERT" leaves Horizontal false.
void apply_style_words(TVu& e, FxArgReader& args) {
  std::string word = args.next_upper();
  while (!word.empty()) {
    if (word == "AUTO") {
      e.Auto = true;
      // The source after AUTO is optional, so one word is read ahead. "AUTO CPU FLAT" takes CPU as
      // the source and goes on with FLAT; "AUTO FLAT" clears the source and handles FLAT in the
      // next pass. If nothing follows AUTO, the empty word ends the loop.
      std::string source = args.next_upper();
      if (is_auto_source(source)) {
        e.AutoSource = std::move(source);
        word = args.next_upper();
      } else {
        e.AutoSource.clear();
        word = std::move(source);  // read again as a style word
      }
      continue;
    }
    if (word == "MEDIA") {
      // The path is read with next, not next_upper, to keep its letter case. Whatever follows
      // MEDIA is consumed as the path, even a word such as FLAT.
      e.MediaPath = args.next();
    } else if (word.compare(0, 5, "BACK=") == 0) {
      // Set whatever the text after the equals sign turns out to be.
      e.HasBack = true;
      e.BackColor = FxParseColor(std::string_view(word).substr(5), e.BackColor);
    } else if (word.compare(0, 5, "CHAN=") == 0) {
      e.Channel = fx_utf8_prefix(std::string_view(word).substr(5), kChannelLength);
    } else {
      // A word that matches no row is skipped without touching FxStatus.
      for (const StyleRow& row : kStyleWords) {
        if (word == row.word) {
          row.apply(e, word);
          break;
        }
      }
    }
    word = args.next_upper();
  }
}

}  // namespace

// Arguments are positional and each call to the reader consumes one, so the order of the reads is
// the command's syntax: type, name, top, left, width, height, value, tip, style words. Top comes
// before left.
void FxAddElement(FxArgReader& args) {
  const int32_t kind = FxKindOf(args.next_upper());
  if (kind < 0) {
    FxStatus = kFxStatusBadRequest;
    return;
  }
  std::string name = args.next_upper();
  if (name.empty()) {
    FxStatus = kFxStatusBadRequest;
    return;
  }
  // A new element replaces the one of the same name. This waits until type and name have passed,
  // so a refused request leaves the existing element in place.
  FxRemoveElement(FxFindByName(name));

  // A number that cannot be parsed does not refuse the request; it takes its default, here 0, or
  // 120 by 80 for the size.
  const int32_t top = fx_parse_int32(args.next()).value_or(0);
  const int32_t left = fx_parse_int32(args.next()).value_or(0);
  const int32_t width = fx_parse_int32(args.next()).value_or(120);
  const int32_t height = fx_parse_int32(args.next()).value_or(80);
  // Out-of-range values are pulled to the nearest limit: 250 becomes 100 and -5 becomes 0.
  const int32_t value = std::clamp(fx_parse_int32(args.next()).value_or(0), 0, 100);

  auto e = std::make_unique<TVu>();
  e->Name = std::move(name);
  e->Kind = kind;
  e->Value = value;
  e->Tip = args.next();
  e->DialogHandle = FxDialogHandle;
  // The orientation that suits the kind must be set before the style words are applied, so that
  // HORIZ or VERT can override it.
  e->Horizontal = kind == kSlider || kind == kBarGraph;
  apply_style_words(*e, args);
  // A counter also keeps its value in tenths: 42 is stored as 420.
  if (kind == kCounter) e->CountTenths = value * 10;
  e->Parent = FxOffscreen ? 0 : FxParentView;
  e->Left = left;
  e->Top = top;
  e->Width = width;
  e->Height = height;
  // Taken before the move, which leaves e empty; the element itself stays at the same heap
  // address.
  TVu& added = *e;
  FxElements.push_back(std::move(e));
  FxCreateView(added);
  // An element without a parent view, as when FxOffscreen is set, does not start the level
  // polling.
  if (FxIsPolled(added) && added.Parent != 0) FxLevelStart();
}

}  // namespace zrn::fx
