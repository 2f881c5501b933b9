// TMacStatus, the drawn status bar with its panel collection, and TZRNStatus, the STATUS element
// built on it: one simple text or a row of panels with separators, docked at the bottom of its
// parent, coloured from the surface behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/ui/control.h"

namespace zrn {


class TMacStatusPanels;

class TMacStatusPanel {
 public:
  explicit TMacStatusPanel(TMacStatusPanels* collection) : m_collection(collection) {}

  const std::string& Text() const { return m_text; }
  void SETTEXT(const std::string& v);
  int32_t Width() const { return m_width; }
  void SETWIDTH(int32_t v);
  TAlignment Alignment() const { return m_alignment; }
  void SETALIGNMENT(TAlignment v);

 private:
  void changed();

  TMacStatusPanels* m_collection;
  std::string m_text;
  int32_t m_width = 80;
  TAlignment m_alignment = TAlignment::taLeftJustify;
};

class TMacStatus;

class TMacStatusPanels {
 public:
  explicit TMacStatusPanels(TMacStatus* owner) : m_owner(owner) {}
  TMacStatusPanels(const TMacStatusPanels&) = delete;
  TMacStatusPanels& operator=(const TMacStatusPanels&) = delete;

  int Count() const { return static_cast<int>(m_items.size()); }
  TMacStatusPanel* GETITEM(int i) const { return m_items[static_cast<size_t>(i)].get(); }
  TMacStatusPanel* ADD();
  void Clear();
  // A panel changed: the owning status bar, while there is one, repaints.
  void UPDATE(TMacStatusPanel* item);
  void detach_owner() { m_owner = nullptr; }

 private:
  TMacStatus* m_owner;
  std::vector<std::unique_ptr<TMacStatusPanel>> m_items;
};

class TMacStatus : public TGraphicControl {
 public:
  explicit TMacStatus(TComponent* owner);
  ~TMacStatus() override;

  TMacStatusPanels& Panels() { return *m_panels; }
  const TMacStatusPanels& Panels() const { return *m_panels; }
  bool SimplePanel() const { return m_simple_panel; }
  void SETSIMPLEPANEL(bool b);
  const std::string& SimpleText() const { return m_simple_text; }
  void SETSIMPLETEXT(const std::string& s);
  // Stored for the element; no grip is drawn.
  bool SizeGrip = false;

  // Docked: only the height is taken; the parent decides the rest.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void SetParent(TWinControl* parent) override;
  void FontChanged() override;
  void Paint(TCanvas& canvas) override;

  // The panels' horizontal extents for a bar of that width: one {left, width} per panel drawn.
  struct PanelSpan {
    int32_t left, width;
  };
  std::vector<PanelSpan> panel_layout(int32_t width) const;
  // Puts the bar along the bottom edge of its parent at the parent's full width.
  void dock_bottom() { SetBounds(Left(), Top(), Width(), Height()); }

 private:
  std::unique_ptr<TMacStatusPanels> m_panels;
  bool m_simple_panel = true;
  std::string m_simple_text;
  QPointer<QObject> m_dock_watch;  // watches the parent's client area for size changes
};

// The STATUS element: the size grip follows whether its dialog can be resized.
class TZRNStatus : public TMacStatus {
 public:
  explicit TZRNStatus(TComponent* owner);
};

}  // namespace zrn
