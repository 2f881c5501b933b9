// The TABLE column order: dates (only texts with the date separator), then numbers, then codes;
// and the merge sort, which stays stable and terminates on that non-transitive order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/list_view_sort.h"
#include "support/format_settings.h"

namespace zrn {
namespace {

TEST(ListViewSort, CompareTable) {
  FORMATSETTINGS().date_separator = '/';
  FORMATSETTINGS().short_date_format = "d/m/y";
  struct Row { const char* label; const char* a; const char* b; int expected; };
  const Row rows[] = {
      {"date.earlier", "30/12/2024", "31/12/2024", -1},
      {"date.across_years", "31/12/2024", "1/1/2025", -1},
      {"number.not_text", "9", "10", -1},
      {"number.equal", "1.50", "1.5", 0},
      {"text.codes", "b", "B", 1},
      // Regression: a text without the separator is no date (it read as the date 0, before
      // every date); here the pair falls through to character codes.
      {"text.no_separator_not_date", "12", "1/1/2025", 1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ZRNLISTVIEWCOMPARE(r.a, r.b, false), r.expected) << r.label;
    EXPECT_EQ(ZRNLISTVIEWCOMPARE(r.a, r.b, true), -r.expected) << r.label;
  }
}

TEST(ListViewSort, MergeSortIsStableOnNonTransitiveOrder) {
  FORMATSETTINGS().date_separator = '/';
  std::vector<std::string> texts = {"10", "9", "1/1/2025", "b", "9", "a", "31/12/2024"};
  std::vector<size_t> order = {0, 1, 2, 3, 4, 5, 6};
  stable_merge_sort(order, [&](size_t x, size_t y) { return ZRNLISTVIEWCOMPARE(texts[x], texts[y], false); });
  ASSERT_EQ(order.size(), texts.size());
  // Equal texts keep their order (the two "9"s), and numbers come out ascending.
  std::vector<size_t> nines;
  for (size_t i : order) if (texts[i] == "9") nines.push_back(i);
  EXPECT_EQ(nines, (std::vector<size_t>{1, 4}));
  auto pos = [&](size_t i) { return std::find(order.begin(), order.end(), i) - order.begin(); };
  EXPECT_LT(pos(1), pos(0));
  EXPECT_LT(pos(6), pos(2));
}

}  // namespace
}  // namespace zrn
