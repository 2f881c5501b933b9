// TZRNCustomGroup, the captioned frame that GROUP, LINE and RADIO elements are drawn as: a
// rounded frame with the caption in a gap of its top edge, or an etched frame for LINE, coloured
// from the surface it sits on. Elements placed inside become its children; the caption's
// accelerator moves the focus to the first of them.
#pragma once

#include "platform/ui/control.h"

namespace zrn {

class TZRNCustomGroup : public TCustomControl {
 public:
  explicit TZRNCustomGroup(TComponent* owner);

  void Paint(TCanvas& canvas) override;
  bool DialogChar(char32_t ch, TShiftState shift) override;
  void TextChanged() override;

 protected:
  // LINE draws the etched frame.
  virtual bool etched() const { return false; }

 private:
  // The control's colour, or the surface behind it when it has none.
  TColor fill_colour() const;
  void paint_rounded(TCanvas& canvas, TColor fill);
  void paint_etched(TCanvas& canvas, TColor fill);
};

// The GROUP element.
class TZRNGroup : public TZRNCustomGroup {
 public:
  using TZRNCustomGroup::TZRNCustomGroup;
};

// The LINE element: usually only a few pixels high, so that it shows as a line.
class TZRNLine : public TZRNCustomGroup {
 public:
  explicit TZRNLine(TComponent* owner);

 protected:
  bool etched() const override { return true; }
};

}  // namespace zrn
