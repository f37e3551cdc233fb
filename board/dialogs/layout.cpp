#include "board/dialogs/layout.h"

#include "board/glyphs/text_metrics.h"
#include "uefi/hii_font.h"

namespace qv::board {
namespace {

constexpr size_t kMargin = 2;
constexpr size_t kNarrowestText = 42;
constexpr size_t kItemPadding = 2;
constexpr size_t kButtonGap = 3;
constexpr size_t kMostItemsShown = 10;
// A picture is shown only when it leaves this many rows for the rest.
constexpr size_t kRowsBesidePicture = 10;

constexpr size_t DivideUp(size_t value, size_t divisor) { return (value + divisor - 1) / divisor; }

struct Row {
  bool IsBlank() const { return text.empty() && style == Style::kText; }

  Text text;
  Style style = Style::kText;
  // The text begins a bar of this width, which is what gets centred.
  size_t bar_width = 0;
  size_t indent = 0;
};
using Rows = PoolVector<Row>;

// A row for each line, and one more for each line feed in it.
Result<Rows> SplitAtLineFeeds(DialogLineList lines) {
  Rows rows;
  for (const DialogLineRecord* line : Elements(lines)) {
    const Style style = line->highlighted ? Style::kHighlight : Style::kText;
    Text rest = CText(line->text);
    for (bool more = true; more;) {
      const size_t length = std::ranges::find(rest, u'\n') - rest.begin();
      TRY(rows.Append({WithoutTrailingBlanks({rest.data(), length}), style}));
      more = length < rest.size();
      if (more) rest.remove_prefix(length + 1);
    }
  }
  return rows;
}

size_t Widest(const Rows& rows) {
  size_t widest = 0;
  for (const Row& row : rows) widest = std::max(widest, WidthOf(row.text));
  return widest;
}

size_t ItemWidth(const DialogItemRecord& item) {
  return WidthOf(CText(item.text)) + 2 * kItemPadding;
}

void DropBlankRows(Rows& rows, size_t& excess) {
  for (size_t i = 0; i < rows.size() && excess > 0;) {
    if (!rows[i].IsBlank()) {
      ++i;
      continue;
    }
    rows.Erase(i);
    --excess;
  }
}

// Draws `row` as a bar that starts at `column`, and cuts what does not fit.
void PutBar(std::span<Cell> cells, size_t column, const Row& row) {
  const size_t end = std::min(column + row.bar_width, cells.size());
  for (size_t i = column; i < end; ++i) cells[i].style = row.style;
  column += row.indent;
  for (const char16_t character : row.text) {
    const size_t width = WidthOf(character);
    if (column + width > end) break;
    for (size_t i = 0; i < width; ++i) {
      cells[column++].character = i == 0 ? character : Cell::kContinued;
    }
  }
}

void PutCentred(std::span<Cell> cells, Row row) {
  row.bar_width = std::min(std::max(row.bar_width, WidthOf(row.text)), cells.size());
  PutBar(cells, (cells.size() - row.bar_width) / 2, row);
}

class Layout {
 public:
  Layout(const Box& box, Room room) : box_(box), room_(room) {}

  Result<Canvas> Make() {
    const Rows lines = TRY(SplitAtLineFeeds(box_.lines));
    const Rows lower_lines = TRY(SplitAtLineFeeds(box_.lower_lines));
    ChoosePicture();
    // By all the lines, not only those in the window, so that paging keeps the width.
    ChooseWidth(std::max(Widest(lines), Widest(lower_lines)));
    TRY(AddWindow(lines));
    TRY(AddLowerRows(lower_lines));
    FitHeight(/*keep_end=*/box_.first_row > 0 && box_.first_row + box_.row_count >= lines.size());
    return Paint();
  }

 private:
  void ChoosePicture() {
    if (!box_.picture || !room_.has_pictures) return;
    const auto picture = Bitmap::Parse({box_.picture->bmp, box_.picture->size});
    if (!picture || DivideUp(picture->width(), kGlyphWidth) > LongestText()) return;
    const size_t rows = DivideUp(picture->height(), kGlyphHeight);
    if (rows + kRowsBesidePicture > room_.rows) return;
    picture_ = picture;
    head_rows_ = Canvas::kPictureRow + rows;
  }

  void ChooseWidth(size_t widest_line) {
    for (const DialogItemRecord* item : box_.items) {
      list_width_ = std::max(list_width_, ItemWidth(*item));
      buttons_width_ += ItemWidth(*item) + (buttons_width_ ? kButtonGap : 0);
    }
    if (!box_.as_buttons || buttons_width_ > LongestText()) buttons_width_ = 0;
    width_ = std::max({kNarrowestText, widest_line, WidthOf(box_.title) + 2, list_width_,
                       buttons_width_, WidthOf(box_.notes[0]), WidthOf(box_.notes[1]),
                       box_.field ? box_.field->width : 0,
                       picture_ ? DivideUp(picture_->width(), kGlyphWidth) : 0});
    width_ = std::min(width_, LongestText());
  }

  size_t LongestText() const { return room_.columns - 2 * kMargin; }

  Status AddWrapped(Rows& rows, Row row) const {
    Text rest = row.text;
    do {
      row.text = TakeRow(rest, width_);
      TRY(rows.Append(row));
    } while (!rest.empty());
    return Status::kSuccess;
  }

  // The lines share their left edge, and are centred as a block.
  Status AddWindow(const Rows& lines) {
    const size_t block_width = std::min(Widest(lines), width_);
    TRY(upper_.Append({}));
    for (size_t i = box_.first_row; i < lines.size() && i - box_.first_row < box_.row_count; ++i) {
      TRY(AddWrapped(upper_, {lines[i].text, lines[i].style, block_width}));
    }
    return Status::kSuccess;
  }

  Status AddLowerRows(const Rows& lower_lines) {
    if (!box_.paging_hint.empty()) TRY(AddParagraph({box_.paging_hint, Style::kNote}));
    for (const Row& row : lower_lines) TRY(AddWrapped(lower_, row));
    if (!room_.has_pictures && !box_.instead_of_picture.empty()) {
      TRY(AddParagraph({box_.instead_of_picture, Style::kNote}));
    }
    if (box_.field) TRY(AddField(*box_.field));
    if (!box_.items.empty()) TRY(AddItems());
    TRY(lower_.Append({}));
    for (const Text note : box_.notes) {
      if (!note.empty()) TRY(AddWrapped(lower_, {note, Style::kNote}));
    }
    return Status::kSuccess;
  }

  Status AddParagraph(const Row& row) {
    TRY(lower_.Append({}));
    return AddWrapped(lower_, row);
  }

  Status AddField(const EntryField& field) {
    const size_t width = std::min(field.width, width_);
    TRY(lower_.Append({}));
    return lower_.Append({Tail(field.text, width), Style::kField, width});
  }

  // A long list is shown a page at a time.
  Status AddItems() {
    TRY(lower_.Append({}));
    if (buttons_width_) return lower_.Append({.style = Style::kButton});
    const size_t first = box_.selected_item - box_.selected_item % kMostItemsShown;
    for (size_t i = first; i < std::min(first + kMostItemsShown, box_.items.size()); ++i) {
      TRY(lower_.Append(ItemBar(i, Style::kText, std::min(list_width_, width_))));
    }
    return Status::kSuccess;
  }

  Row ItemBar(size_t index, Style unselected, size_t width) const {
    return {CText(box_.items[index]->text),
            index == box_.selected_item ? Style::kSelected : unselected, width, kItemPadding};
  }

  size_t Height() const { return head_rows_ + upper_.size() + lower_.size(); }

  // The last page of a scrolling text keeps its end, or nobody could ever read it.
  void FitHeight(bool keep_end) {
    size_t excess = std::max(Height(), room_.rows) - room_.rows;
    DropBlankRows(upper_, excess);
    DropBlankRows(lower_, excess);
    for (; excess > 0 && !upper_.empty(); --excess) upper_.Erase(keep_end ? 0 : upper_.size() - 1);
    for (; excess > 0; --excess) lower_.Erase(0);
  }

  Result<Canvas> Paint() const {
    Canvas canvas{.columns = width_ + 2 * kMargin,
                  .rows = Height(),
                  .picture = picture_,
                  .first_text_row = head_rows_};
    TRY(canvas.cells.Resize(canvas.columns * canvas.rows));
    const auto cells_of = [&](size_t row) {
      return std::span(&canvas.cells[row * canvas.columns], canvas.columns);
    };

    PaintTitle(cells_of(0));
    size_t next = head_rows_;
    for (const Row& row : upper_) PutCentred(cells_of(next++), row);
    for (const Row& row : lower_) {
      const std::span<Cell> cells = cells_of(next++);
      if (row.style == Style::kButton) {
        PaintButtons(cells);
      } else {
        PutCentred(cells, row);
      }
    }
    return canvas;
  }

  void PaintTitle(std::span<Cell> cells) const {
    for (Cell& cell : cells) cell.style = Style::kTitleBar;
    const Text title = WithoutTrailingBlanks(box_.title);
    if (!title.empty()) PutCentred(cells, {title, Style::kTitle, WidthOf(title) + 2, 1});
  }

  void PaintButtons(std::span<Cell> cells) const {
    size_t column = (cells.size() - buttons_width_) / 2;
    for (size_t i = 0; i < box_.items.size(); ++i) {
      const Row button = ItemBar(i, Style::kButton, ItemWidth(*box_.items[i]));
      PutBar(cells, column, button);
      column += button.bar_width + kButtonGap;
    }
  }

  const Box& box_;
  const Room room_;
  std::optional<Bitmap> picture_;
  size_t head_rows_ = 1;  // The title bar and the picture.
  size_t width_ = 0;      // Between the margins.
  size_t list_width_ = 0;
  size_t buttons_width_ = 0;  // 0 when the items are a list.
  Rows upper_;
  Rows lower_;
};

}  // namespace

Result<Canvas> LayOut(const Box& box, Room room) {
  if (room.columns < kNarrowestText || room.rows < kRowsBesidePicture) return Status::kUnsupported;
  return Layout(box, room).Make();
}

}  // namespace qv::board
