/*
 * Keeps a list of radio buttons in step with a list of item texts and one checked index. A button
 * enters the group's list in its constructor and leaves it in its destructor, so update_buttons
 * only creates or deletes buttons until the counts agree, then sets captions, check and layout. A
 * user's pick travels from the Qt signal through the button's clicked and its OnClick handler to
 * button_clicked, which stores the index and calls the group's Click. Changes made by the group
 * itself run with m_updating set, which makes button_clicked return at once.
 */
#include "controls/radio_group.h"

#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

#include "platform/ui/deferred_free.h"

namespace zrn {
namespace {

constexpr int32_t kMaxColumns = 16;

}  // namespace

// ---- the group ------------------------------------------------------------------------------

TZRNRadioGroup::TZRNRadioGroup(TComponent* owner) : TZRNCustomGroup(owner) {
  ControlStyle = csSetCaption | csDoubleClicks;
}

// The buttons learn first that the group is going, so that none of them reaches for the list
// while it is being freed.
TZRNRadioGroup::~TZRNRadioGroup() {
  std::vector<TZRNGroupBtn*> buttons;
  // With the swap the group's own list is empty before any button is deleted, and the null m_group
  // makes each button's destructor skip the list.
  buttons.swap(m_buttons);
  for (TZRNGroupBtn* b : buttons) b->m_group = nullptr;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) delete *it;
}

void TZRNRadioGroup::SETITEMS(const std::vector<std::string>& items) {
  m_items = items;
  items_changed();
}

int32_t TZRNRadioGroup::IndexOfItem(const std::string& text) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (same_text_ignoring_case(m_items[i], text)) return static_cast<int32_t>(i);
  return -1;
}

void TZRNRadioGroup::items_changed() {
  const int32_t count = static_cast<int32_t>(m_items.size());
  // An index past the new end moves to the last item: index 5 with three items left becomes 2, and
  // with none left -1.
  if (m_item_index >= count) m_item_index = count - 1;
  update_buttons();
}

void TZRNRadioGroup::update_buttons() {
  while (m_buttons.size() < m_items.size()) new TZRNGroupBtn(this);
  while (m_buttons.size() > m_items.size()) delete m_buttons.back();  // leaves the list itself
  for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->SetCaption(m_items[i]);
  if (m_item_index >= 0 && m_item_index < ButtonCount()) {
    // The check follows the index, not the button the user last saw checked; the flag keeps this
    // from counting as a pick.
    m_updating = true;
    m_buttons[static_cast<size_t>(m_item_index)]->SetChecked(true);
    m_updating = false;
  }
  arrange_buttons();
}

// Columns are filled top to bottom, then the next; what the rows leave over is shared above and
// below them.
void TZRNRadioGroup::arrange_buttons() {
  if (m_buttons.empty()) return;
  const int32_t text_height = QFontMetrics(Font().to_qfont()).height();
  const int32_t count = ButtonCount();
  // Rounded up, so that the columns suffice: 5 buttons in 2 columns give 3 rows, with buttons 0 to
  // 2 in the first column and 3 and 4 in the second.
  const int32_t per_column = (count + m_columns - 1) / m_columns;
  const int32_t width = (Width() - 10) / m_columns;
  const int32_t free = Height() - text_height - 5;
  // With a height of 100 and a text height of 15, 80 pixels are free: 3 rows get 26 each, and half
  // of the 2 left over moves the top from 16 to 17.
  const int32_t height = free / per_column;
  const int32_t top = text_height + 1 + (free % per_column) / 2;
  for (int32_t i = 0; i < count; ++i) {
    TZRNGroupBtn* b = m_buttons[static_cast<size_t>(i)];
    b->SetBounds((i / per_column) * width + 8, (i % per_column) * height + top, width, height);
    b->SetVisible(true);
  }
}

void TZRNRadioGroup::SETCOLUMNS(int32_t value) {
  value = std::clamp<int32_t>(value, 1, kMaxColumns);
  if (value == m_columns) return;
  m_columns = value;
  arrange_buttons();
}

void TZRNRadioGroup::SETITEMINDEX(int32_t value) {
  // With no buttons both bounds are -1, so the index stays at "none checked".
  value = std::clamp<int32_t>(value, -1, ButtonCount() - 1);
  if (value == m_item_index) return;
  m_updating = true;
  // The old button is unchecked explicitly because a value of -1 checks no other button that would
  // push it out.
  if (m_item_index >= 0 && m_item_index < ButtonCount()) m_buttons[static_cast<size_t>(m_item_index)]->SetChecked(false);
  m_item_index = value;
  if (value >= 0) m_buttons[static_cast<size_t>(value)]->SetChecked(true);
  m_updating = false;
}

void TZRNRadioGroup::button_clicked(TZRNGroupBtn* button) {
  if (m_updating) return;
  const auto it = std::find(m_buttons.begin(), m_buttons.end(), button);
  if (it == m_buttons.end()) return;
  // Stored before Click, so that a handler reading ItemIndex sees the new pick.
  m_item_index = static_cast<int32_t>(it - m_buttons.begin());
  Click();
}

void TZRNRadioGroup::EnabledChanged() {
  TZRNCustomGroup::EnabledChanged();
  for (TZRNGroupBtn* b : m_buttons) b->SetEnabled(Enabled());
}

// The buttons write in the group's font.
void TZRNRadioGroup::FontChanged() {
  TZRNCustomGroup::FontChanged();
  for (TZRNGroupBtn* b : m_buttons) b->SetFont(Font());
  arrange_buttons();
}

void TZRNRadioGroup::Resize() {
  arrange_buttons();
  TZRNCustomGroup::Resize();
}

// ---- the buttons ------------------------------------------------------------------------------

TZRNGroupBtn::TZRNGroupBtn(TZRNRadioGroup* group) : TWinControl(group), m_group(group) {
  auto* r = new QRadioButton();
  adopt_widget(r);
  SetTabStop(true);
  // Listed before the parent is set, and hidden until arrange_buttons has given it a place.
  group->m_buttons.push_back(this);
  SetVisible(false);
  SetEnabled(group->Enabled());
  SetFont(group->Font());
  OnClick = [this](TComponent*) {
    if (m_group) m_group->button_clicked(this);
  };
  QObject::connect(r, &QAbstractButton::clicked, r, [this] { clicked(); });
  SetParent(group);
}

TZRNGroupBtn::~TZRNGroupBtn() {
  if (!m_group) return;
  auto& list = m_group->m_buttons;
  // This removal is what ends the shrinking loop in update_buttons.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

QRadioButton* TZRNGroupBtn::radio() const { return static_cast<QRadioButton*>(widget()); }

bool TZRNGroupBtn::Checked() const { return radio() && radio()->isChecked(); }

// Radio buttons of one parent exclude each other; the last checked one can only be unchecked with
// that rule off for a moment.
void TZRNGroupBtn::SetChecked(bool checked) {
  QRadioButton* r = radio();
  if (!r) return;
  if (checked) {
    r->setChecked(true);
    return;
  }
  r->setAutoExclusive(false);
  r->setChecked(false);
  r->setAutoExclusive(true);
}

void TZRNGroupBtn::TextChanged() {
  if (QRadioButton* r = radio()) r->setText(QString::fromUtf8(Caption().data(), static_cast<qsizetype>(Caption().size())));
  TWinControl::TextChanged();
}

void TZRNGroupBtn::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // The key is passed by reference, so the group sees any change the button's own handling made to
  // it.
  if (m_group) m_group->KeyDown(key, shift);
}

void TZRNGroupBtn::clicked() {
  // A click that arrives while the handler still runs, as from a nested event loop, is dropped.
  if (m_in_click) return;
  UiBusy busy;  // what the click handler tears down waits until it has returned
  m_in_click = true;
  try {
    if (m_group && m_group->CanModify()) Click();
  } catch (...) {
    // No exception crosses the platform's notification.
  }
  // Reached after an exception too, since the catch swallows it; otherwise the button would ignore
  // all later clicks.
  m_in_click = false;
}

}  // namespace zrn
