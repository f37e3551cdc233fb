#include "board/dialogs/screen.h"

#include "lib/uefi/dxe/handles.h"
#include "uefi/hii_font.h"

namespace qv::board {
namespace {

constexpr BltPixel Rgb(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb >> 16)};
}
constexpr BltPixel kBlack = Rgb(0x000000);
constexpr BltPixel kWhite = Rgb(0xFFFFFF);
constexpr BltPixel kPaper = Rgb(0xF2F4F7);
constexpr BltPixel kInk = Rgb(0x1B2430);
constexpr BltPixel kAccent = Rgb(0x1F4E8C);

struct Colors {
  BltPixel text;
  BltPixel background;
};

constexpr Colors ColorsOf(Style style) {
  switch (style) {
    case Style::kTitleBar:
    case Style::kTitle:
    case Style::kSelected:
      return {kWhite, kAccent};
    case Style::kHighlight:
      return {Rgb(0xB3261E), kPaper};
    case Style::kNote:
      return {Rgb(0x5A6675), kPaper};
    case Style::kField:
    case Style::kButton:
      return {kInk, Rgb(0xD3DAE4)};
    case Style::kText:
      break;
  }
  return {kInk, kPaper};
}

// In pixels.
constexpr size_t kBorder = 2;
constexpr size_t kTitlePadding = 5;
constexpr size_t kBottomPadding = 6;
constexpr size_t kTitleBarHeight = kGlyphHeight + 2 * kTitlePadding;
// In characters, on both sides together.
constexpr size_t kFreeColumns = 4;
constexpr size_t kFreeRows = 2;
// Longer rows are hard to read.
constexpr size_t kWidestBox = 124;

// The font comes in the system's colours, whose background is black.
void PaintGlyph(char16_t character, BltPixel color, std::span<BltPixel> strip, size_t x) {
  auto* font = Locate<HiiFontProtocol>();
  ImageOutput* answer = nullptr;
  if (!font || font->GetGlyph(font, character, nullptr, &answer, nullptr).IsError()) return;
  const auto glyph = PoolPtr<ImageOutput>::Adopt(answer);
  const auto pixels =
      PoolVector<BltPixel>::Adopt(glyph->bitmap, size_t{glyph->width} * glyph->height);

  const size_t strip_width = strip.size() / kGlyphHeight;
  for (size_t y = 0; y < std::min<size_t>(glyph->height, kGlyphHeight); ++y) {
    for (size_t i = 0; i < std::min<size_t>(glyph->width, strip_width - x); ++i) {
      if (pixels[y * glyph->width + i] != kBlack) strip[y * strip_width + x + i] = color;
    }
  }
}

}  // namespace

void Screen::Clear() {
  if (!Attach()) return;
  const GraphicsModeInformation& info = *output_->mode->info;
  Fill({0, 0, info.horizontal_resolution, info.vertical_resolution}, kBlack);
}

std::optional<Room> Screen::Attach() {
  output_ = ProtocolOn<GraphicsOutputProtocol>(System().console_out_handle);
  if (!output_) return std::nullopt;
  const GraphicsModeInformation& info = *output_->mode->info;
  return Room{
      .columns = std::min(info.horizontal_resolution / kGlyphWidth - kFreeColumns, kWidestBox),
      .rows = info.vertical_resolution / kGlyphHeight - kFreeRows,
      .has_pictures = true};
}

bool Screen::IsBoxStillThere() {
  if (output_->mode->mode != mode_) return false;
  BltPixel corner{};
  Read({frame_.x, frame_.y, 1, 1}, &corner);
  corner.reserved = 0;
  return corner == kAccent;
}

void Screen::Open(const Canvas& canvas) {
  const GraphicsModeInformation& info = *output_->mode->info;
  const size_t width = canvas.columns * kGlyphWidth;
  const size_t body_height = (canvas.rows - 1) * kGlyphHeight + kBottomPadding;
  mode_ = output_->mode->mode;
  frame_.width = width + 2 * kBorder;
  frame_.height = kTitleBarHeight + body_height + kBorder;
  frame_.x = (info.horizontal_resolution - frame_.width) / 2;
  frame_.y = (info.vertical_resolution - frame_.height) / 2;

  background_ = PoolVector<BltPixel>::Allocate(frame_.width * frame_.height).ValueOr({});
  if (!background_.empty()) Read(frame_, background_.data());
  Fill(frame_, kAccent);
  Fill({frame_.x + kBorder, TopOfRow(1), width, body_height}, kPaper);
  if (canvas.picture) PaintPicture(*canvas.picture);
  first_text_row_ = canvas.first_text_row;
}

void Screen::PaintRow(size_t row, std::span<const Cell> cells) {
  if (row > 0 && row < first_text_row_) return;
  const size_t width = cells.size() * kGlyphWidth;
  auto strip = PoolVector<BltPixel>::Allocate(width * kGlyphHeight);
  if (!strip) return;
  for (size_t column = 0; column < cells.size(); ++column) {
    const BltPixel background = ColorsOf(cells[column].style).background;
    for (size_t y = 0; y < kGlyphHeight; ++y) {
      std::fill_n(&(*strip)[y * width + column * kGlyphWidth], kGlyphWidth, background);
    }
  }
  for (size_t column = 0; column < cells.size(); ++column) {
    const auto [character, style] = cells[column];
    if (character == u' ' || character == Cell::kContinued) continue;
    PaintGlyph(character, ColorsOf(style).text, *strip, column * kGlyphWidth);
  }
  Write({frame_.x + kBorder, TopOfRow(row), width, kGlyphHeight}, strip->data());
}

void Screen::Close() {
  if (background_.empty()) {
    Fill(frame_, kBlack);
  } else {
    Write(frame_, background_.data());
  }
  background_ = {};
}

size_t Screen::TopOfRow(size_t row) const {
  return frame_.y + (row == 0 ? kTitlePadding : kTitleBarHeight + (row - 1) * kGlyphHeight);
}

void Screen::PaintPicture(const Bitmap& picture) {
  auto pixels = PoolVector<BltPixel>::Allocate(picture.width() * picture.height());
  if (!pixels) return;
  BltPixel* next = pixels->data();
  for (size_t y = 0; y < picture.height(); ++y) {
    for (size_t x = 0; x < picture.width(); ++x) *next++ = picture.At(x, y);
  }
  Write({frame_.x + (frame_.width - picture.width()) / 2, TopOfRow(Canvas::kPictureRow),
         picture.width(), picture.height()},
        pixels->data());
}

void Screen::Fill(Rectangle area, BltPixel color) {
  Ignore(output_->Blt(output_, &color, BltOperation::kVideoFill, 0, 0, area.x, area.y, area.width,
                      area.height, 0));
}

void Screen::Read(Rectangle area, BltPixel* pixels) {
  Ignore(output_->Blt(output_, pixels, BltOperation::kVideoToBuffer, area.x, area.y, 0, 0,
                      area.width, area.height, 0));
}

void Screen::Write(Rectangle area, BltPixel* pixels) {
  Ignore(output_->Blt(output_, pixels, BltOperation::kBufferToVideo, 0, 0, area.x, area.y,
                      area.width, area.height, 0));
}

}  // namespace qv::board
