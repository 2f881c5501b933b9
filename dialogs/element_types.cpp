// The element-type table: each row's keyword starts at its position in the packed word.
#include "dialogs/element_types.h"

#include <array>

#include "dialogs/aniicon_setup.h"
#include "dialogs/bitbtn_setup.h"
#include "dialogs/bitmap_setup.h"
#include "dialogs/bitmap_list_setup.h"
#include "dialogs/button_setup.h"
#include "dialogs/check_setup.h"
#include "dialogs/combo_setup.h"
#include "dialogs/edit_setup.h"
#include "dialogs/gradient_setup.h"
#include "dialogs/group_setup.h"
#include "dialogs/list_setup.h"
#include "dialogs/gauge_setup.h"
#include "dialogs/picker_setup.h"
#include "dialogs/progress_setup.h"
#include "dialogs/radio_setup.h"
#include "dialogs/spin_setup.h"
#include "dialogs/exttext_setup.h"
#include "dialogs/progress_setup.h"
#include "dialogs/shape_setup.h"
#include "dialogs/status_setup.h"
#include "dialogs/tab_setup.h"
#include "dialogs/taskicon_setup.h"
#include "dialogs/list_setup.h"
#include "dialogs/rich_edit_setup.h"
#include "dialogs/table_setup.h"
#include "dialogs/spin_setup.h"
#include "dialogs/text_setup.h"
#include "dialogs/trackbar_setup.h"

namespace zrn {

// Type words packed so that neighbours share letters: EDIT is at 12 to 15 and TEXT at 15 to 18,
// where TASKICON begins. LIST at 51 lies wholly inside BITLIST at 48. Inserting a word shifts
// every later position, which then has to be changed in both tables below and in the position
// constants used by element creation.
const std::string_view kElementTypeWords =
    "STYLEBUTTONEDITEXTASKICONCHECKGROUPROGRESSTATUSBITLISTABITMAPMENURADIOBITCOMBOBITBTNTRACKBARSPINCALENDARTIMESCOPEPIECHARTLEVELANIICONCOLORGRIDGRADIENTSHAPEDDEITEMLINETABLEXTTEXTRICHEDIT";

namespace {

// Holds every position where a word begins, counted from 1. STYLE at 1, MENU at 62 and DDEITEM at
// 156 are listed without a row in the next table, because element creation handles them before it
// looks for a row.
constexpr int kTypeStarts[] = {1,  6,   12,  15,  18,  26,  31,  35,  42,  48,  51,  54,
                               56, 62,  66,  71,  74,  79,  85,  93,  97,  105, 109, 114,
                               122, 127, 134, 143, 151, 156, 163, 167, 171, 178};

// Each row gives position, word, default width and height, whether the common name-and-place step
// runs, then the create and set-up functions. Heights in kTextHeights are multiples of a text
// line: at 96 pixels per inch a line is 96 / 6 + 2 = 18, so 8 lines make 144. A height that ends
// up as 0 keeps the one the new control already has. Row order is free, as rows are found by
// position.
const ElementType kTypes[] = {
    {6, "BUTTON", 64, 24, true, create_button, setup_button},
    {12, "EDIT", 180, 0, true, create_edit, setup_edit},
    {15, "TEXT", 0, kTextHeights, true, create_text, setup_text},
    {26, "CHECK", 180, kTextHeights, true, create_check, setup_check},
    {31, "GROUP", 180, 40, true, create_group, setup_group},
    {35, "PROGRESS", 150, 24, true, create_progress, setup_progress},
    {42, "STATUS", 0, 0, false, create_status, setup_status},
    {51, "LIST", 180, 8 * kTextHeights, true, create_list, setup_list},
    {54, "TAB", 220, 140, true, create_tab, setup_tab},
    {66, "RADIO", 80, 0, true, create_radio, setup_radio},
    {74, "COMBO", 180, kTextHeights, true, create_combo, setup_combo},
    {85, "TRACKBAR", 180, 24, true, create_trackbar, setup_trackbar},
    {93, "SPIN", 100, 24, true, create_spin, setup_spin},
    {163, "LINE", 180, 40, true, create_line, setup_line},
    {178, "RICHEDIT", 180, 0, true, create_rich_edit, setup_rich_edit},
    {167, "TABLE", 180, 8 * kTextHeights, true, create_table, setup_table},
    {48, "BITLIST", 180, 8 * kTextHeights, true, create_bitlist, setup_bitlist},
    {71, "BITCOMBO", 180, kTextHeights, true, create_bitcombo, setup_bitcombo},
    {56, "BITMAP", 32, 32, true, create_bitmap, setup_bitmap},
    {97, "CALENDAR", 185, 108, true, create_calendar, setup_calendar},
    {105, "TIME", 100, 24, true, create_time, setup_time},
    {109, "SCOPE", 100, 40, true, create_scope, setup_scope},
    {114, "PIECHART", 50, 50, true, create_piechart, setup_piechart},
    {122, "LEVEL", 24, 150, true, create_level, setup_level},
    {134, "COLORGRID", 100, 100, true, create_colorgrid, setup_colorgrid},
    {79, "BITBTN", 32, 32, true, create_bitbtn, setup_bitbtn},
    {151, "SHAPE", 50, 50, true, create_shape, setup_shape},
    {171, "EXTTEXT", 0, kTextHeights, true, create_exttext, setup_exttext},
    {18, "TASKICON", 0, 0, false, create_taskicon, setup_taskicon},
    {127, "ANIICON", 32, 32, true, create_aniicon, setup_aniicon},
    {143, "GRADIENT", 50, 50, true, create_gradient, setup_gradient},
};

}  // namespace

// Rejects matches that start inside a word: ICON would sit at 22 within TASKICON, which is no
// start, so creation goes on to try it as an extension's type.
bool is_element_type_start(int position) {
  for (int s : kTypeStarts)
    if (s == position) return true;
  return false;
}

// The result points into the constant table and must not be freed; it is null for a position
// without a row.
const ElementType* element_type_at(int position) {
  for (const ElementType& t : kTypes)
    if (t.position == position) return &t;
  return nullptr;
}

}  // namespace zrn
