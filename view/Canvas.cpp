#include "Canvas.h"

// Placeholder: only the black start and reading pixels back.
Canvas::Canvas() : pixels_(size_t(Width) * Height * 3, 0) {}
void Canvas::SetBrushColor(Rgb) {}
void Canvas::SetBrushClear() {}
void Canvas::FillRect(int32_t, int32_t, int32_t, int32_t) {}
void Canvas::SetPenColor(Rgb) {}
void Canvas::MoveTo(int32_t, int32_t) {}
void Canvas::LineTo(int32_t, int32_t) {}
void Canvas::Rectangle(int32_t, int32_t, int32_t, int32_t) {}
void Canvas::SetFont(std::string_view, int32_t) {}
void Canvas::SetFontColor(Rgb) {}
void Canvas::TextOut(int32_t, int32_t, std::string_view) {}
void Canvas::Draw(const SpriteList&, int32_t, int32_t, int32_t) {}
Rgb Canvas::Pixel(int32_t x, int32_t y) const {
    const uint8_t* p = &pixels_[(size_t(y) * Width + x) * 3];
    return {p[0], p[1], p[2]};
}
