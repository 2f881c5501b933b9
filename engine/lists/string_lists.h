// The list layer: the engine's 32 string lists and the list-type elements of the current dialog
// behind one set of operations. A script's list reference is resolved once into a handle; every
// operation then works on either kind. None of the operations checks that an internal slot
// holds a list: callers do that after resolving (list_of / require_list).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/zrn_error.h"
#include "support/zrn_string_list.h"

namespace zrn {

class ListElement;

constexpr int32_t kStringListSlots = 32;
// Slot n is STRLISTS[n - 1]; empty when it holds no list.
extern std::array<std::unique_ptr<TZRNStringList>, kStringListSlots> STRLISTS;

// Raised while the list layer changes an element's selection itself, so the element code can
// tell those changes from the user's and raise no click event for them.
extern int32_t MACPROGSEL;

struct ListHandle {
  int32_t number = 0;     // slot 1..32, or the element's component position
  bool internal = false;
};

// A handle whose element went away, or an internal operation on an empty slot that a caller let
// through: a named exception (error 33), never undefined behaviour.
class EListError : public ZrnError {
 public:
  explicit EListError(const std::string& message) : ZrnError("EListError", message) {}
};

// The internal list of a handle, nullptr for an element or an empty slot.
TZRNStringList* list_of(const ListHandle& h);
// The element of a handle (current dialog, same position), nullptr when there is none.
ListElement* element_of(const ListHandle& h);
// A new list in slot n (1..32) with the engine's defaults: duplicates ignored, index 0.
TZRNStringList& create_string_list(int32_t n, bool sorted);
// Run start and run end: every slot empty.
void free_string_lists();

bool RESOLVELIST(std::string_view reference, ListHandle& handle);

int32_t LISTCOUNT(const ListHandle& h);
int32_t LISTSELCOUNT(const ListHandle& h);
int32_t LISTGETINDEX(const ListHandle& h);
void LISTSETINDEX(const ListHandle& h, int32_t n);
void LISTNEXT(const ListHandle& h);
bool LISTVALIDINDEX(const ListHandle& h);
std::string GETSTR(const ListHandle& h, int32_t column);
std::string LISTSELTEXT(const ListHandle& h);
// Item i's text without changing the current item: a table row's caption and sub-items joined by
// TAB.
std::string LISTITEMTEXT(const ListHandle& h, int32_t i);

void LISTADD(const ListHandle& h, const std::string& text, bool append);
void LISTPUT(const ListHandle& h, const std::string& text);
void LISTDELETE(const ListHandle& h);
void LISTADDTEXT(const ListHandle& h, std::string_view text);
void SETTEXT(const ListHandle& h, std::string_view text);
std::string LISTGETTEXT(const ListHandle& h);
void CLEARLIST(const ListHandle& h);
void LISTSORT(const ListHandle& h, int32_t column);
void LISTREVERSE(const ListHandle& h, int32_t column);

// Replaces (internal lists, lists, combos) or extends (other elements) the items with the lines of
// a "#" resource, a URL or a file with an optional "|" byte offset. Failures clear OK; a missing
// resource is error 37. A failed download leaves the list as it was.
void LISTLOAD(const ListHandle& h, const std::string& source);
void LISTSAVE(const ListHandle& h, const std::string& file_name, bool wide);

// The text in UTF-8: byte-order marks (UTF-8, UTF-16 LE/BE) honoured and removed, a leading
// "{%encoding NAME}" line honoured, valid UTF-8 unchanged, anything else read as ISO 8859-1.
std::string GUESSTOUTF8(std::string_view text);

// The line split of LISTADDTEXT: CR, LF or CR LF end a line; a final break adds no line.
template <typename F>
void for_each_line(std::string_view text, F&& f) {
  size_t start = 0, i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      f(text.substr(start, i - start));
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) f(text.substr(start));
}

}  // namespace zrn
