/*
 * Reads a verb and dispatches it. SETPARENT and ADD take the rest of the block themselves; the
 * other verbs first consume an element name, which is resolved to an index into FxElements, and
 * then run from a table with the reader standing at their own arguments. FxStatus is written here
 * only on failure, and the verbs that act on a view do nothing for an element that has none.
 */
#include "ext-audio-elements/core/fx_dialog.h"

#include <cstdlib>

#include "ext-audio-elements/core/fx_log.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_text_util.h"

namespace zrn::fx {

namespace {

// Items come in the order parent handle, dialog handle, mode. A mode other than DESIGN, including
// an absent one, switches design mode off.
void set_parent(FxArgReader& args) {
  FxParentView = fx_parse_handle(args.next());
  FxDialogHandle = static_cast<int64_t>(fx_parse_handle(args.next()));
  FxDesignMode = args.next_upper() == "DESIGN";
  FxViewHost* host = FxCurrentViewHost();
  if (FxDebug && FxParentView != 0 && host != nullptr) {
    const std::string parent = host->parent_class(FxParentView);
    if (!parent.empty()) {
      FxDebugLog("SETPARENT " + parent + " -> contenu " + host->content_class(FxParentView));
    }
  }
}

// Element verbs: the element is found before the verb runs.
using ElementVerb = void (*)(int32_t index, FxArgReader& args);

void verb_set(int32_t index, FxArgReader& args) { FxSetValue(*FxElements[index], args.next()); }

void verb_clear(int32_t index, FxArgReader&) {
  TVu& e = *FxElements[index];
  e.Value = 0;
  FxInvalidate(e);
}

void verb_show(int32_t index, FxArgReader&) {
  if (auto& view = FxElements[index]->View) view->set_visible(true);
}

void verb_hide(int32_t index, FxArgReader&) {
  if (auto& view = FxElements[index]->View) view->set_visible(false);
}

// Disabled is the flag the pointer and wheel handlers test before they accept input.
void verb_enable(int32_t index, FxArgReader&) { FxElements[index]->Disabled = false; }
void verb_disable(int32_t index, FxArgReader&) { FxElements[index]->Disabled = true; }

void verb_focus(int32_t index, FxArgReader&) {
  if (auto& view = FxElements[index]->View) view->focus();
}

void verb_remove(int32_t index, FxArgReader&) { FxRemoveElement(index); }

void verb_setpos(int32_t index, FxArgReader& args) {
  int32_t box[4];
  // A missing or unreadable item becomes -1 and so fails the range check below.
  for (int32_t& v : box) v = fx_parse_int32(args.next()).value_or(-1);
  const auto [top, left, width, height] = box;
  // The box is taken whole or not at all: 10, 20, 0, 50 has no width, so the old place stays and
  // no status is set.
  if (top < 0 || left < 0 || width <= 0 || height <= 0) return;
  TVu& e = *FxElements[index];
  e.Top = top;
  e.Left = left;
  e.Width = width;
  e.Height = height;
  // The record must hold the new box before the view is placed from it.
  if (e.View) e.View->place(e);
  FxInvalidate(e);
}

struct VerbRow {
  const char* word;
  ElementVerb run;
};

// Each handler may index FxElements unchecked, because FxDialogCommand runs it only with an index
// that was found.
constexpr VerbRow kElementVerbs[] = {
    {"SET", verb_set},         {"CLEAR", verb_clear},     {"SHOW", verb_show},
    {"HIDE", verb_hide},       {"ENABLE", verb_enable},   {"DISABLE", verb_disable},
    {"FOCUS", verb_focus},     {"REMOVE", verb_remove},   {"SETPOS", verb_setpos},
};

}  // namespace

void FxDialogCommand(FxArgReader& args) {
  const char* debug = std::getenv("ZRNFX_DEBUG");
  FxDebug = debug != nullptr && *debug != '\0';
  const std::string verb = args.next_upper();
  if (verb == "SETPARENT") return set_parent(args);
  if (verb == "ADD") return FxAddElement(args);
  // An empty verb is no message of the host's; reading on could leave the block.
  if (verb.empty()) {
    FxStatus = kFxStatusBadRequest;
    return;
  }
  // The name is looked up before the verb is checked, so an unknown verb on an unknown element
  // reports 18, not 14.
  const int32_t index = FxFindByName(args.next_upper());
  if (index < 0) {
    FxStatus = kFxStatusNoElement;
    return;
  }
  for (const VerbRow& row : kElementVerbs) {
    if (verb == row.word) return row.run(index, args);
  }
  FxStatus = kFxStatusBadRequest;
}

}  // namespace zrn::fx
