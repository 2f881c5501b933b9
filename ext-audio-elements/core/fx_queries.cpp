/*
 * Looks up the query name in a table and lets the matching function read the remaining items and
 * write FxResult. Failures set FxStatus and leave FxResult as it was.
 */
#include "ext-audio-elements/core/fx_queries.h"

#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_state.h"

namespace zrn::fx {

namespace {

// The tip of the element added last, handed out once.
void get_tip(FxArgReader&) {
  if (FxElements.empty()) return;
  FxResult = std::move(FxElements.back()->Tip);
  // A moved-from string has no specified content, so clearing it makes a second GETTIP return an
  // empty tip.
  FxElements.back()->Tip.clear();
}

TVu* named_element(FxArgReader& args) {
  const int32_t index = FxFindByName(args.next_upper());
  if (index < 0) {
    FxStatus = kFxStatusNoElement;
    return nullptr;
  }
  return FxElements[index].get();
}

void dlg_text(FxArgReader& args) {
  const TVu* e = named_element(args);
  if (e == nullptr) return;
  // A counter keeps tenths: 1234 reads as "123.4" and 5 as "0.5".
  FxResult = e->Kind == kCounter ? std::to_string(e->CountTenths / 10) + "." +
                                       std::to_string(e->CountTenths % 10)
                                 : std::to_string(e->Value);
}

void dlg_pos(FxArgReader& args) {
  const TVu* e = named_element(args);
  if (e == nullptr) return;
  // Handle 0 stands for an element without a view. Top comes before left, the order SETPOS takes.
  const uint64_t view = e->View ? e->View->handle() : 0;
  FxResult = std::to_string(e->Top) + "|" + std::to_string(e->Left) + "|" +
             std::to_string(e->Width) + "|" + std::to_string(e->Height) + "|" +
             std::to_string(view);
}

struct QueryRow {
  const char* name;
  void (*answer)(FxArgReader&);
};

constexpr QueryRow kQueries[] = {{"GETTIP", get_tip}, {"DLGTEXT", dlg_text}, {"DLGPOS", dlg_pos}};

}  // namespace

void FxQuery(FxArgReader& args) {
  const std::string name = args.next_upper();
  for (const QueryRow& row : kQueries) {
    if (name == row.name) return row.answer(args);
  }
  FxStatus = kFxStatusUnknownFunction;
}

}  // namespace zrn::fx
