// TZRNExtText, the EXTTEXT element: a label whose caption carries tag markup (bold, italic,
// underline, sizes, colours, links). Links of the last paint can be hovered (hand cursor) and
// clicked: the link event gets the link text, or without one the URL opener opens it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace zrn {

struct TAnchorInfo {
  std::string link;
  TRect rect;
};

using TAnchorClickEvent = std::function<void(TComponent* sender, const std::string& link)>;

class TZRNExtText : public TGraphicControl {
 public:
  explicit TZRNExtText(TComponent* owner);
  ~TZRNExtText() override;

  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize() const { return m_auto_size; }
  void SetAutoSize(bool value);
  bool Transparent = true;
  TAnchorClickEvent OnAnchorClick;

  std::string GETLABELTEXT() const;
  // Draws, or with measuring only measures, the caption into r; r then holds the extent used.
  void DODRAWTEXT(TCanvas& canvas, TRect& r, bool measuring);
  const std::vector<TAnchorInfo>& links() const { return m_links; }
  int32_t hovered_link() const { return m_hovered; }

  void Paint(TCanvas& canvas) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseEnter() override {}
  void MouseLeave() override {}
  void CMMouseLeave() override;
  void Click() override;

 protected:
  void TextChanged() override;
  void FontChanged() override;

 private:
  struct DrawState;
  void draw_line(TCanvas& canvas, DrawState& st, TRect& q, std::string line, bool measuring);
  void draw_segment(TCanvas& canvas, DrawState& st, TRect& q, const std::string& segment, bool measuring);
  void PROCFRM(TCanvas& canvas, DrawState& st, std::string& text, bool measuring);
  void FREEANCHORINFO();
  void adjust_size();

  bool m_auto_size = false;
  bool m_in_link = false;
  int32_t m_hovered = -1;
  std::vector<TAnchorInfo> m_links;
  TAnchorInfo m_current;
};

// Opens a link with the desktop's URL opener, as an argument vector; an empty link or one that
// starts with "-" (it would be read as an option) is refused. False when refused or not started.
bool open_link(const std::string& link);
// Tests replace the opener to see what would be opened.
void set_link_opener(std::function<bool(const std::string&)> opener);

}  // namespace zrn
