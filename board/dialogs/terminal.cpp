/*
 * Draws boxes in text mode. Attach finds the device and its size, Open sets the corners and prints
 * the bottom edge, and PaintRow prints a row between its sides, with row 0 serving as the top
 * edge. Open and PaintRow end in Park, because IsBoxStillThere takes a cursor away from the bottom
 * right corner as a sign that the box is gone.
 */
#include "board/dialogs/terminal.h"

#include "lib/uefi/dxe/handles.h"
#include "uefi/device_path.h"
#include "uefi/graphics.h"

namespace qv::board {
namespace {

constexpr size_t kWidestTerminal = 160;
using Line = FixedText<kWidestTerminal>;

// The frame's sides and bottom, and the last column and row: writing there may scroll, and many
// terminals have a row less than the firmware thinks.
constexpr size_t kFreeColumns = 3;
constexpr size_t kFreeRows = 2;

constexpr size_t AttributeOf(Style style) {
  switch (style) {
    case Style::kTitle:
      return TextAttribute(TextColor::kBlue, TextColor::kLightGray);
    case Style::kHighlight:
      return TextAttribute(TextColor::kYellow, TextColor::kBlue);
    case Style::kNote:
      return TextAttribute(TextColor::kLightGray, TextColor::kBlue);
    case Style::kField:
    case Style::kButton:
      return TextAttribute(TextColor::kWhite, TextColor::kBlack);
    case Style::kSelected:
      return TextAttribute(TextColor::kBlack, TextColor::kCyan);
    // PaintRow draws title bar cells as a line, so they share the frame's colours.
    case Style::kText:
    case Style::kTitleBar:
      break;
  }
  return TextAttribute(TextColor::kWhite, TextColor::kBlue);
}
constexpr size_t kFrameAttribute = AttributeOf(Style::kText);

// The system's console writes to the screen too, so with a screen the device itself is wanted.
SimpleTextOutputProtocol* FindTerminal() {
  if (!HasProtocol<GraphicsOutputProtocol>(System().console_out_handle)) {
    return System().console_out;
  }
  for (const Handle handle : HandlesWith<SimpleTextOutputProtocol>().ValueOr({})) {
    if (HasProtocol<DevicePathProtocol>(handle) && !HasProtocol<GraphicsOutputProtocol>(handle)) {
      return ProtocolOn<SimpleTextOutputProtocol>(handle);
    }
  }
  // Attach turns this into an empty result, and Show then returns kNotFound.
  return nullptr;
}

Line Repeated(char16_t character, size_t count) {
  Line line;
  while (count-- > 0) line.Append(character);
  return line;
}

}  // namespace

std::optional<Room> Terminal::Attach() {
  output_ = FindTerminal();
  if (!output_ ||
      output_->QueryMode(output_, output_->mode->mode, &size_.column, &size_.row).IsError()) {
    return std::nullopt;
  }
  // An 80 by 25 terminal gives a room of 77 by 23. At 160 columns or more the room is 157, so a
  // row with both sides still fits into a Line.
  return Room{.columns = std::min(size_.column, kWidestTerminal) - kFreeColumns,
              .rows = size_.row - kFreeRows,
              .has_pictures = false};
}

// Whoever clears the terminal or prints on it moves the cursor.
bool Terminal::IsBoxStillThere() { return Cursor() == bottom_right_; }

void Terminal::Open(const Canvas& canvas) {
  // Taken before anything is printed: Park needs the attribute, and Close needs both.
  earlier_cursor_ = Cursor();
  earlier_attribute_ = output_->mode->attribute;
  // Centres the box with its frame. On 80 by 25, a canvas of 40 by 10 starts at column 19, row 7,
  // and its bottom right corner is at column 60, row 17.
  top_left_ = {(size_.column - canvas.columns - 2) / 2, (size_.row - canvas.rows - 1) / 2};
  bottom_right_ = {top_left_.column + canvas.columns + 1, top_left_.row + canvas.rows};

  MoveTo({top_left_.column, bottom_right_.row});
  Print(u"└", kFrameAttribute);
  Print(Repeated(u'─', canvas.columns), kFrameAttribute);
  Print(u"┘", kFrameAttribute);
  Park();
}

void Terminal::PaintRow(size_t row, std::span<const Cell> cells) {
  MoveTo({top_left_.column, top_left_.row + row});
  Print(row == 0 ? u"┌" : u"│", kFrameAttribute);
  while (!cells.empty()) {
    const Style style = cells.front().style;
    // Each pass prints one run of cells of equal style, so the attribute is set once for a run and
    // not for each cell. Cells holding kContinued add nothing to it.
    Line run;
    for (; !cells.empty() && cells.front().style == style; cells = cells.subspan(1)) {
      const char16_t character = style == Style::kTitleBar ? u'─' : cells.front().character;
      if (character != Cell::kContinued) run.Append(character);
    }
    Print(run, AttributeOf(style));
  }
  Print(row == 0 ? u"┐" : u"│", kFrameAttribute);
  Park();
}

void Terminal::Close() {
  // Covers both sides as well: from column 19 to 60 that is 42 blanks for 40 columns of cells.
  const Line blank = Repeated(u' ', bottom_right_.column - top_left_.column + 1);
  for (size_t row = top_left_.row; row <= bottom_right_.row; ++row) {
    MoveTo({top_left_.column, row});
    Print(blank, earlier_attribute_);
  }
  MoveTo(earlier_cursor_);
}

Terminal::Position Terminal::Cursor() const {
  return {static_cast<size_t>(output_->mode->cursor_column),
          static_cast<size_t>(output_->mode->cursor_row)};
}

void Terminal::MoveTo(Position position) {
  Ignore(output_->SetCursorPosition(output_, position.column, position.row));
}

void Terminal::Print(Text text, size_t attribute) {
  Ignore(output_->SetAttribute(output_, attribute));
  // OutputString needs a terminating null, which a Text need not have, hence the copy into a Line.
  Ignore(output_->OutputString(output_, Line(text).c_str()));
}

void Terminal::Park() {
  Ignore(output_->SetAttribute(output_, earlier_attribute_));
  MoveTo(bottom_right_);
}

}  // namespace qv::board
