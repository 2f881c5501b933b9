// TZRNAniIcon, the ANIICON element: plays an animated icon file on a 20 ms timer (which, like
// every element timer, runs only while the interpreter lets messages through), optionally only
// while the mouse is over it, with raised and sunken edges in button style.
#pragma once

#include <QImage>

#include <array>

#include "controls/ani_icon_file.h"
#include "controls/picture_target.h"
#include "platform/ui/control.h"

namespace zrn {

class TTimer;

class TZRNAniIcon : public TCustomControl, public PictureTarget {
 public:
  static constexpr uint32_t kTickMs = 20;

  explicit TZRNAniIcon(TComponent* owner);
  ~TZRNAniIcon() override;

  TAniIconFile AniFile;
  bool Animated() const { return m_animated; }
  void SETANIMATED(bool flag);
  bool timer_running() const { return m_timer_running; }
  int32_t Frame() const { return m_frame; }
  void SETFRAME(int32_t n);
  bool Center() const { return m_center; }
  void SETCENTER(bool flag);
  bool Transparent = false;
  bool AnimateOnEnter = false;
  bool ButtonStyle = false;
  bool design_outline = false;  // the dashed outline of a dialog in design mode
  bool hovered() const { return m_hover; }
  bool pressed() const { return m_pressed; }
  // Repaints counted since creation: each frame change asks for one.
  int32_t changes() const { return m_changes; }
  // The picture of frame i (null when the file gave none).
  const QImage& frame_image(int i) const { return m_frames[static_cast<size_t>(i)]; }

  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;

  Kind picture_kind() const override { return Kind::kAniIcon; }
  bool load_picture_bytes(const std::string& bytes) override;

 private:
  TTimer* m_timer;
  std::array<QImage, TAniIconFile::kFrames> m_frames;
  bool m_animated = false;
  bool m_timer_running = false;
  int32_t m_frame = 0;
  bool m_center = false;
  bool m_hover = false;
  bool m_pressed = false;
  int32_t m_changes = 0;
};

}  // namespace zrn
