// The ordered string list the runtime's lists build on: items with attached objects (not owned),
// a sorted mode with duplicate handling, change notification bracketed by begin/end update, a
// text form with a chosen line break, and an overridable comparison used by every sort, find,
// index look-up and sorted insertion.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/zrn_error.h"

namespace zrn {

class TStream;

class EStringListError : public ZrnError {
 public:
  explicit EStringListError(const std::string& message) : ZrnError("EStringListError", message) {}
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class StringList {
 public:
  using Notify = std::function<void(StringList&)>;

  StringList() = default;
  virtual ~StringList() = default;
  StringList(const StringList&) = delete;
  StringList& operator=(const StringList&) = delete;

  int32_t count() const { return static_cast<int32_t>(m_items.size()); }
  // Item access raises EStringListError "List index (n) out of bounds" outside 0..count-1.
  const std::string& get(int32_t index) const;
  void* object(int32_t index) const;
  // Not allowed on a sorted list (EStringListError).
  void put(int32_t index, std::string text);
  void put_object(int32_t index, void* object);

  // Appends, or in sorted mode inserts at the sorted place; a duplicate in sorted mode is
  // dropped (dupIgnore, returning the present index), kept (dupAccept) or refused (dupError).
  int32_t add(std::string text) { return add_object(std::move(text), nullptr); }
  int32_t add_object(std::string text, void* object);
  // Adds every text as add() would, one after the other, with one change notification. A
  // sorted list takes them in n log n: the texts are sorted once and merged in, ending exactly
  // where adding them one by one ends for a consistent comparison (the duplicates rule kept;
  // among equal texts the later one comes first, as the binary search places it; with
  // dupError the texts before the first duplicate are in when the error is raised).
  void add_all(std::vector<std::string> texts);
  // 0 <= index <= count; not allowed on a sorted list.
  void insert(int32_t index, std::string text) { insert_object(index, std::move(text), nullptr); }
  void insert_object(int32_t index, std::string text, void* object);
  void delete_item(int32_t index);
  void clear();
  // Swaps two items with their objects, notifying the change.
  void exchange(int32_t a, int32_t b);

  // Binary search with the list's comparison: true and the index of an equal item, or false and
  // the index where the text would go. Meaningful on a sorted list only.
  bool find(std::string_view text, int32_t& index) const;
  // Index of an item that compares equal, -1 when none (binary search in sorted mode).
  int32_t index_of(std::string_view text) const;

  bool sorted() const { return m_sorted; }
  // Turning sorted on sorts first.
  void set_sorted(bool value);
  TDuplicates duplicates() const { return m_duplicates; }
  void set_duplicates(TDuplicates d) { m_duplicates = d; }

  const std::string& line_break() const { return m_line_break; }
  void set_line_break(std::string lb) { m_line_break = std::move(lb); }
  // Each item followed by the line break, the last one too.
  std::string text() const;
  // Replaces all items; splits at CR LF, lone CR and lone LF; a final break adds no item.
  void set_text(std::string_view text);

  void begin_update();
  void end_update();
  Notify on_changing;
  Notify on_change;

  // The comparison: negative, zero or positive. Byte order here.
  virtual int64_t DOCOMPARETEXT(std::string_view a, std::string_view b) const;
  // A sort key of a text's first bytes for bulk sorting: over the first `reliable` bytes
  // (0..8, most significant first), two keys that differ order their texts as DOCOMPARETEXT
  // does; equal keys say nothing. The default gives no key (reliable 0).
  virtual uint64_t sort_prefix(std::string_view text, int& reliable) const;
  // Sorts with the comparison unless the list is flagged sorted or has fewer than 2 items.
  virtual void SORT();
  virtual void LOADFROMSTREAM(TStream& stream);
  virtual void SAVETOSTREAM(TStream& stream);
  virtual void LOADFROMFILE(const std::string& name);
  virtual void SAVETOFILE(const std::string& name);

 protected:
  struct Item {
    std::string text;
    void* object = nullptr;
  };

  const Item& item(int32_t index) const { return m_items[static_cast<std::size_t>(index)]; }
  // Swap without notification or range check, for sorting.
  void exchange_items(int32_t a, int32_t b) { std::swap(m_items[static_cast<std::size_t>(a)], m_items[static_cast<std::size_t>(b)]); }
  void changing();
  void changed();
  void check_index(int32_t index, int32_t limit) const;
  void merge_sorted(std::vector<std::string>& texts);

 private:
  std::vector<Item> m_items;
  bool m_sorted = false;
  TDuplicates m_duplicates = TDuplicates::dupIgnore;
  std::string m_line_break = "\n";
  int m_update_count = 0;
};

}  // namespace zrn
