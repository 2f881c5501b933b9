// The TABLE element's column sort: two cell texts compare as dates when both hold the date
// separator and read as dates, else as numbers, else by character codes. That order is not a
// strict weak ordering (a date, a number and a word can form a cycle), so rows are sorted by a
// stable merge sort that only ever asks the comparison, never relies on its transitivity.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zrn {

// Negative, zero or positive; negated when `reverse` is set.
int ZRNLISTVIEWCOMPARE(const std::string& a, const std::string& b, bool reverse);

// Sorts `items` stably by `compare` (negative: a before b).
template <typename T, typename Compare>
void stable_merge_sort(std::vector<T>& items, Compare compare) {
  const size_t n = items.size();
  if (n < 2) return;
  std::vector<T> buffer(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buffer[k++] = compare(items[j], items[i]) < 0 ? items[j++] : items[i++];
      while (i < mid) buffer[k++] = items[i++];
      while (j < hi) buffer[k++] = items[j++];
    }
    items.swap(buffer);
  }
}

}  // namespace zrn
