/*
 * Keeps the list items, the current item and the text inside a QComboBox and holds no copy of
 * them, so each query reads the widget afresh. Item calls check the index or look up the sorted
 * place first, then change the widget. Inserting and refilling also undo what Qt does on its own,
 * namely choosing a current item and overwriting the edit text. Whether Enter belongs to the open
 * list is noted by the list's event filter and by KeyDown, and WantsKey reads that note.
 */
#include "controls/combo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

#include "controls/list_items.h"
#include "controls/standard_colours.h"
#include "support/zrn_string_list.h"

namespace zrn {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Key presses in the open list reach the combo's key rule before the list acts on them.
class DroppedKeys : public QObject {
 public:
  DroppedKeys(TZRNCombo* combo, QObject* parent) : QObject(parent), m_combo(combo) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      m_combo->EnterWhileDropped = (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter);
    }
    // False lets the key travel on, so the list still acts on it after the flag is set.
    return false;
  }

 private:
  TZRNCombo* m_combo;
};

}  // namespace

TZRNCombo::TZRNCombo(TComponent* owner) : TWinControl(owner) {
  auto* c = new QComboBox();
  adopt_widget(c);
  c->setInsertPolicy(QComboBox::NoInsert);
  // The view is the filter's parent and deletes it, so the filter needs no cleanup here.
  c->view()->installEventFilter(new DroppedKeys(this, c->view()));
  SetTabStop(true);
  // Qt emits activated only for a user's choice, so setting the index from code does not raise
  // OnSelect.
  QObject::connect(c, &QComboBox::activated, [this] {
    if (OnSelect) OnSelect(this);
  });
  // A new QComboBox has no edit box, so this call is what creates it, although m_style already
  // holds csDropDown.
  SetStyle(TComboBoxStyle::csDropDown);
  SetBounds(0, 0, 100, c->sizeHint().height());
}

QComboBox* TZRNCombo::combo() const { return static_cast<QComboBox*>(widget()); }

bool TZRNCombo::ISLIST() const {
  return m_style == TComboBoxStyle::csDropDownList || m_style == TComboBoxStyle::csOwnerDrawFixed ||
         m_style == TComboBoxStyle::csOwnerDrawVariable;
}

void TZRNCombo::SetStyle(TComboBoxStyle style) {
  m_style = style;
  QComboBox* c = combo();
  if (!c) return;
  const bool editable = !ISLIST();
  // Styles that agree on having an edit box differ only in m_style, so the existing line edit and
  // its text stay.
  if (c->isEditable() == editable) return;
  c->setEditable(editable);
  if (editable) {
    c->setInsertPolicy(QComboBox::NoInsert);
    // Qt makes a new line edit each time the combo becomes editable, so it has to be watched
    // again.
    watch_inner_widget(c->lineEdit());
  }
  ColorChanged();
}

void TZRNCombo::SetSorted(bool value) {
  m_sorted = value;
  if (!value || count() < 2) return;
  std::vector<std::string> items;
  // Copies all texts before writing, since the loop below overwrites the items in place. Switching
  // sorting off leaves the order as it is.
  for (int32_t i = 0; i < count(); ++i) items.push_back(item(i));
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return zrn_compare_text(a, b) < 0; });
  for (int32_t i = 0; i < count(); ++i) combo()->setItemText(i, qtext(items[static_cast<size_t>(i)]));
}

std::string TZRNCombo::Text() const { return combo() ? combo()->currentText().toStdString() : std::string(); }

void TZRNCombo::SetText(const std::string& text) {
  if (combo() && combo()->isEditable()) combo()->setEditText(qtext(text));
}

bool TZRNCombo::dropped_down() const { return combo() && combo()->view()->isVisible(); }

void TZRNCombo::KeyDown(uint16_t& key, TShiftState shift) {
  // Noted before the inherited handling, because the list may be closed by the time WantsKey asks.
  EnterWhileDropped = key == vk::kReturn && dropped_down();
  TWinControl::KeyDown(key, shift);
}

bool TZRNCombo::WantsKey(uint16_t key, TShiftState shift) const {
  if (key == vk::kReturn && EnterWhileDropped) return true;
  return TWinControl::WantsKey(key, shift);
}

int32_t TZRNCombo::count() const { return combo() ? combo()->count() : 0; }

std::string TZRNCombo::item(int32_t index) const {
  check_item_index(index, count() - 1);
  return combo()->itemText(index).toStdString();
}

void TZRNCombo::put_item(int32_t index, const std::string& text) {
  if (m_sorted) throw EStringListError("Operation not allowed on sorted list");
  check_item_index(index, count() - 1);
  combo()->setItemText(index, qtext(text));
}

// With current at -1, inserting into an empty list makes Qt select item 0. Going back to -1 clears
// the edit text, hence the copy taken beforehand. An existing current item needs no help: with
// item 1 current, an insert at 0 makes it item 2.
void TZRNCombo::insert_keeping_current(int32_t index, const std::string& text) {
  QComboBox* c = combo();
  const int32_t current = c->currentIndex();
  const QString edit_text = c->currentText();
  c->insertItem(index, qtext(text));
  if (current < 0 && c->currentIndex() >= 0) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(edit_text);
  }
}

int32_t TZRNCombo::add_item(const std::string& text) {
  const int32_t at = m_sorted ? sorted_position(count(), [this](int32_t i) { return item(i); }, text) : count();
  insert_keeping_current(at, text);
  return at;
}

void TZRNCombo::insert_item(int32_t index, const std::string& text) {
  // The limit is count(), not count() - 1, so that inserting at the end is possible.
  check_item_index(index, count());
  insert_keeping_current(index, text);
}

void TZRNCombo::delete_item(int32_t index) {
  check_item_index(index, count() - 1);
  combo()->removeItem(index);
}

void TZRNCombo::clear() {
  if (combo()) combo()->clear();
}

void TZRNCombo::set_items_text(const std::string& text) {
  std::vector<std::string> lines = text_lines(text);
  if (m_sorted)
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return zrn_compare_text(a, b) < 0; });
  QStringList items;
  for (const std::string& l : lines) items.push_back(qtext(l));
  QComboBox* c = combo();
  // Read before clear(), which wipes the edit text too. Afterwards no item is current, but what
  // the user typed is back.
  const QString edit_text = c->currentText();
  c->clear();
  c->addItems(items);
  c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(edit_text);
}

void TZRNCombo::save_items(const std::string& os_path) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < count(); ++i) items.push_back(item(i));
  save_item_lines(items, os_path);
}

int32_t TZRNCombo::item_index() const { return combo() ? combo()->currentIndex() : -1; }

void TZRNCombo::set_item_index(int32_t index) {
  // An index outside the list, such as 3 with three items, deselects instead of failing.
  if (combo()) combo()->setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TZRNCombo::ColorChanged() {
  // Base and Text colour the edit box, Button and ButtonText the closed drop-down list, so both
  // pairs are set whatever the style.
  apply_standard_colours(widget(), Color(), {QPalette::Base, QPalette::Button}, Font().Color,
                         {QPalette::Text, QPalette::ButtonText});
}

void TZRNCombo::FontChanged() { ColorChanged(); }

}  // namespace zrn
