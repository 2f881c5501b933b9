// Notifications fire only outside an update bracket; begin_update announces the change and the
// final end_update reports it, so a bulk change is seen as one.
#include "support/string_list.h"

#include <algorithm>

#include "support/file_stream.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/os_path.h"
#include "support/streams.h"

namespace zrn {

void StringList::check_index(int32_t index, int32_t limit) const {
  if (index < 0 || index >= limit) {
    throw EStringListError("List index (" + std::to_string(index) + ") out of bounds");
  }
}

const std::string& StringList::get(int32_t index) const {
  check_index(index, count());
  return item(index).text;
}

void* StringList::object(int32_t index) const {
  check_index(index, count());
  return item(index).object;
}

void StringList::put(int32_t index, std::string text) {
  if (m_sorted) throw EStringListError("Operation not allowed on sorted list");
  check_index(index, count());
  changing();
  m_items[static_cast<std::size_t>(index)].text = std::move(text);
  changed();
}

void StringList::put_object(int32_t index, void* object) {
  check_index(index, count());
  changing();
  m_items[static_cast<std::size_t>(index)].object = object;
  changed();
}

int32_t StringList::add_object(std::string text, void* object) {
  int32_t index = count();
  if (m_sorted) {
    if (find(text, index)) {
      if (m_duplicates == TDuplicates::dupIgnore) return index;
      if (m_duplicates == TDuplicates::dupError) {
        throw EStringListError("String list does not allow duplicates");
      }
    }
  }
  changing();
  m_items.insert(m_items.begin() + index, Item{std::move(text), object});
  changed();
  return index;
}

void StringList::add_all(std::vector<std::string> texts) {
  if (texts.empty()) return;
  changing();
  if (m_sorted) {
    merge_sorted(texts);
  } else {
    m_items.reserve(m_items.size() + texts.size());
    for (std::string& t : texts) m_items.push_back(Item{std::move(t), nullptr});
  }
  changed();
}

void StringList::merge_sorted(std::vector<std::string>& texts) {
  // The prefix keys decide most comparisons without touching the texts, which are spread over
  // memory.
  struct Key {
    uint64_t prefix;
    std::string_view text;
    uint32_t arrival;
    int reliable;
  };
  std::vector<Key> keys;
  keys.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Key k{0, texts[i], static_cast<uint32_t>(i), 0};
    k.prefix = sort_prefix(k.text, k.reliable);
    keys.push_back(k);
  }
  std::stable_sort(keys.begin(), keys.end(), [this](const Key& x, const Key& y) {
    const int m = x.reliable < y.reliable ? x.reliable : y.reliable;
    if (m > 0) {
      const uint64_t mask = m >= 8 ? ~uint64_t{0} : ~(~uint64_t{0} >> (8 * m));
      const uint64_t px = x.prefix & mask, py = y.prefix & mask;
      if (px != py) return px < py;
    }
    return DOCOMPARETEXT(x.text, y.text) < 0;
  });

  // Runs of equal texts, in arrival order within each run (the sort is stable). What is kept is
  // moved down in place.
  std::size_t kept = 0;
  uint32_t first_duplicate = UINT32_MAX;  // arrival that dupError refuses
  for (std::size_t b = 0; b < keys.size();) {
    std::size_t e = b + 1;
    while (e < keys.size() && DOCOMPARETEXT(keys[b].text, keys[e].text) == 0) ++e;
    switch (m_duplicates) {
      case TDuplicates::dupAccept:
        // Each one goes before the equal ones already in: the last to arrive ends first.
        std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(b),
                     keys.begin() + static_cast<std::ptrdiff_t>(e));
        for (std::size_t k = b; k < e; ++k) keys[kept++] = keys[k];
        break;
      case TDuplicates::dupIgnore:
        keys[kept++] = keys[b];
        break;
      case TDuplicates::dupError: {
        int32_t at = 0;
        uint32_t refused = e - b > 1 ? keys[b + 1].arrival : UINT32_MAX;
        if (find(keys[b].text, at)) refused = keys[b].arrival;
        first_duplicate = std::min(first_duplicate, refused);
        keys[kept++] = keys[b];
        break;
      }
    }
    b = e;
  }
  keys.resize(kept);
  if (first_duplicate != UINT32_MAX) {
    std::erase_if(keys, [&](const Key& k) { return k.arrival >= first_duplicate; });
  }

  // Merge: a new text goes before the first present item that is not smaller, and is dropped
  // under dupIgnore when that item is equal.
  std::vector<Item> merged;
  merged.reserve(m_items.size() + keys.size());
  std::size_t i = 0;
  for (const Key& k : keys) {
    int64_t c = -1;
    while (i < m_items.size() && (c = DOCOMPARETEXT(m_items[i].text, k.text)) < 0) {
      merged.push_back(std::move(m_items[i++]));
    }
    if (i < m_items.size() && c == 0 && m_duplicates == TDuplicates::dupIgnore) continue;
    merged.push_back(Item{std::move(texts[k.arrival]), nullptr});
  }
  for (; i < m_items.size(); ++i) merged.push_back(std::move(m_items[i]));
  m_items = std::move(merged);
  if (first_duplicate != UINT32_MAX) throw EStringListError("String list does not allow duplicates");
}

void StringList::insert_object(int32_t index, std::string text, void* object) {
  if (m_sorted) throw EStringListError("Operation not allowed on sorted list");
  check_index(index, count() + 1);
  changing();
  m_items.insert(m_items.begin() + index, Item{std::move(text), object});
  changed();
}

void StringList::delete_item(int32_t index) {
  check_index(index, count());
  changing();
  m_items.erase(m_items.begin() + index);
  changed();
}

void StringList::clear() {
  if (m_items.empty()) return;
  changing();
  m_items.clear();
  changed();
}

void StringList::exchange(int32_t a, int32_t b) {
  check_index(a, count());
  check_index(b, count());
  changing();
  exchange_items(a, b);
  changed();
}

bool StringList::find(std::string_view text, int32_t& index) const {
  int32_t lo = 0, hi = count() - 1;
  bool found = false;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int64_t c = DOCOMPARETEXT(item(mid).text, text);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Without duplicates the first hit ends the search; with them the search narrows to
        // the first of the equal items.
        if (m_duplicates != TDuplicates::dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int32_t StringList::index_of(std::string_view text) const {
  if (m_sorted) {
    int32_t index;
    return find(text, index) ? index : -1;
  }
  for (int32_t i = 0; i < count(); ++i) {
    if (DOCOMPARETEXT(item(i).text, text) == 0) return i;
  }
  return -1;
}

void StringList::set_sorted(bool value) {
  if (m_sorted == value) return;
  if (value) SORT();
  m_sorted = value;
}

std::string StringList::text() const {
  std::size_t total = 0;
  for (const Item& it : m_items) total += it.text.size() + m_line_break.size();
  std::string out;
  out.reserve(total);
  for (const Item& it : m_items) {
    out += it.text;
    out += m_line_break;
  }
  return out;
}

void StringList::set_text(std::string_view text) {
  begin_update();
  try {
    clear();
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t end = text.find_first_of("\r\n", i);
      if (end == std::string_view::npos) {
        lines.emplace_back(text.substr(i));
        break;
      }
      lines.emplace_back(text.substr(i, end - i));
      i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    add_all(std::move(lines));
  } catch (...) {
    end_update();
    throw;
  }
  end_update();
}

void StringList::begin_update() {
  if (m_update_count == 0) {
    // Announce while the count is still 0, so the notification is not swallowed.
    changing();
  }
  ++m_update_count;
}

void StringList::end_update() {
  if (m_update_count > 0) --m_update_count;
  if (m_update_count == 0) changed();
}

void StringList::changing() {
  if (m_update_count == 0 && on_changing) on_changing(*this);
}

void StringList::changed() {
  if (m_update_count == 0 && on_change) on_change(*this);
}

int64_t StringList::DOCOMPARETEXT(std::string_view a, std::string_view b) const {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

uint64_t StringList::sort_prefix(std::string_view text, int& reliable) const {
  // Byte order: the first bytes themselves, zero-padded (a shorter text sorts first).
  uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  reliable = 8;
  return key;
}

void StringList::SORT() {
  if (m_sorted || count() < 2) return;
  changing();
  std::stable_sort(m_items.begin(), m_items.end(),
                   [this](const Item& x, const Item& y) { return DOCOMPARETEXT(x.text, y.text) < 0; });
  changed();
}

void StringList::LOADFROMSTREAM(TStream& stream) { set_text(stream.read_rest()); }

void StringList::SAVETOSTREAM(TStream& stream) { stream.write_bytes(text()); }

void StringList::LOADFROMFILE(const std::string& name) {
  // Regular files only, read up to the size they had when opened.
  TMemoryStream stream(read_whole_file_or_raise(OSPATH(name), name));
  LOADFROMSTREAM(stream);
}

void StringList::SAVETOFILE(const std::string& name) {
  // The whole text is made first and saved in one safe step: a failure keeps the old file.
  TMemoryStream stream;
  SAVETOSTREAM(stream);
  write_file_atomically(OSPATH(name), stream.bytes(), name);
}

}  // namespace zrn
