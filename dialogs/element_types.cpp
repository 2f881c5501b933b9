// The element-type table: each row's keyword starts at its position in the packed word.
#include "dialogs/element_types.h"

#include <array>

#include "dialogs/bitbtn_setup.h"
#include "dialogs/bitmap_setup.h"
#include "dialogs/button_setup.h"
#include "dialogs/check_setup.h"
#include "dialogs/combo_setup.h"
#include "dialogs/edit_setup.h"
#include "dialogs/exttext_setup.h"
#include "dialogs/progress_setup.h"
#include "dialogs/shape_setup.h"
#include "dialogs/status_setup.h"
#include "dialogs/tab_setup.h"
#include "dialogs/list_setup.h"
#include "dialogs/spin_setup.h"
#include "dialogs/text_setup.h"
#include "dialogs/trackbar_setup.h"

namespace zrn {

const std::string_view kElementTypeWords =
    "STYLEBUTTONEDITEXTASKICONCHECKGROUPROGRESSTATUSBITLISTABITMAPMENURADIOBITCOMBOBITBTNTRACKBARSPINCALENDARTIMESCOPEPIECHARTLEVELANIICONCOLORGRIDGRADIENTSHAPEDDEITEMLINETABLEXTTEXTRICHEDIT";

namespace {

constexpr int kTypeStarts[] = {1,  6,   12,  15,  18,  26,  31,  35,  42,  48,  51,  54,
                               56, 62,  66,  71,  74,  79,  85,  93,  97,  105, 109, 114,
                               122, 127, 134, 143, 151, 156, 163, 167, 171, 178};

const ElementType kTypes[] = {
    {6, "BUTTON", 64, 24, true, create_button, setup_button},
    {12, "EDIT", 180, 0, true, create_edit, setup_edit},
    {35, "PROGRESS", 150, 24, true, create_progress, setup_progress},
    {42, "STATUS", 0, 0, false, create_status, setup_status},
    {54, "TAB", 220, 140, true, create_tab, setup_tab},
    {15, "TEXT", 0, kTextHeights, true, create_text, setup_text},
    {26, "CHECK", 180, kTextHeights, true, create_check, setup_check},
    {51, "LIST", 180, 8 * kTextHeights, true, create_list, setup_list},
    {74, "COMBO", 180, kTextHeights, true, create_combo, setup_combo},
    {85, "TRACKBAR", 180, 24, true, create_trackbar, setup_trackbar},
    {93, "SPIN", 100, 24, true, create_spin, setup_spin},
    {56, "BITMAP", 32, 32, true, create_bitmap, setup_bitmap},
    {79, "BITBTN", 32, 32, true, create_bitbtn, setup_bitbtn},
    {151, "SHAPE", 50, 50, true, create_shape, setup_shape},
    {171, "EXTTEXT", 0, kTextHeights, true, create_exttext, setup_exttext},
};

}  // namespace

bool is_element_type_start(int position) {
  for (int s : kTypeStarts)
    if (s == position) return true;
  return false;
}

const ElementType* element_type_at(int position) {
  for (const ElementType& t : kTypes)
    if (t.position == position) return &t;
  return nullptr;
}

}  // namespace zrn
