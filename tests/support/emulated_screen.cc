/*
 * Runs a program's terminal output through libvterm and turns the result into the tests' own
 * types. Bytes enter by feed(); while libvterm parses them it calls EmulatedScreenCallbacks, which
 * updates the cursor, bells, scrollback and replies of the EmulatedScreen given as `user`. Screen
 * cells are not kept here: cell() asks libvterm each time and converts through emulatedCell(), as
 * pushline() does for scrolled rows. Positions count from 1 here and from 0 in libvterm; cell()
 * and cursor() make the shift.
 */
#include "emulated_screen.h"

#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

// libvterm marks the cell behind a double-width character with this value.
constexpr uint32_t wideCharacterContinuation = 0xFFFFFFFF;

// The first byte tells the length and each later byte carries 6 bits. U+2591 takes the three-byte
// branch: 0xE0 | 0x2, 0x80 | 0x16, 0x80 | 0x11, which is E2 96 91.
void appendUtf8(std::string& text, uint32_t codepoint) {
  if (codepoint < 0x80) {
    text += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    text += static_cast<char>(0xC0 | (codepoint >> 6));
    text += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codepoint >> 12));
    text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codepoint >> 18));
    text += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
}

// An unwritten cell must give a blank, or the text after it would move left. The cell behind a
// wide character gives nothing, as that character already stands for both columns; this test has
// to precede the loop, which would encode the marker as a character. The loop also takes the
// combining characters that share the cell.
std::string cellText(const VTermScreenCell& cell) {
  if (cell.chars[0] == 0) return " ";
  if (cell.chars[0] == wideCharacterContinuation) return "";
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    appendUtf8(text, cell.chars[i]);
  }
  return text;
}

// An indexed colour keeps its index; a direct RGB colour is given the first
// palette index with the same RGB value, when there is one.
int paletteIndex(const VTermState* state, const VTermColor& colour, bool isDefault) {
  // The default flag comes on top of an index or RGB form, so it is tested before either;
  // otherwise a default colour would be reported as a palette entry.
  if (isDefault) return defaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  for (int index = 0; index < 256; ++index) {
    VTermColor entry;
    vterm_state_get_palette_color(state, index, &entry);
    // A palette entry may itself be stored as an index, so it is converted before its RGB members
    // are compared.
    vterm_state_convert_color_to_rgb(state, &entry);
    if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green && entry.rgb.blue == colour.rgb.blue) {
      return index;
    }
  }
  return rgbColour;
}

EmulatedCursorShape shapeFromProperty(int value) {
  switch (value) {
    case VTERM_PROP_CURSORSHAPE_UNDERLINE: return EmulatedCursorShape::underline;
    case VTERM_PROP_CURSORSHAPE_BAR_LEFT: return EmulatedCursorShape::barLeft;
    default: return EmulatedCursorShape::block;
  }
}

// Reverse video is only reported as a flag: foreground and background stay as the program set
// them, not swapped. Any underline style counts as underlined.
EmulatedCell emulatedCell(const VTermState* state, const VTermScreenCell& raw) {
  EmulatedCell cell;
  cell.text = cellText(raw);
  cell.foreground = paletteIndex(state, raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
  cell.background = paletteIndex(state, raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
  cell.bold = raw.attrs.bold;
  cell.blink = raw.attrs.blink;
  cell.reverse = raw.attrs.reverse;
  cell.underline = raw.attrs.underline != VTERM_UNDERLINE_OFF;
  return cell;
}

// Trailing blanks removed.
std::string textOf(const std::vector<EmulatedCell>& cells) {
  std::string text;
  for (const EmulatedCell& cell : cells) text += cell.text;
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

struct EmulatedScreenCallbacks {
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* screen = static_cast<EmulatedScreen*>(user);
    // VTermValue is a union: the property decides which member may be read.
    if (prop == VTERM_PROP_CURSORVISIBLE) screen->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) screen->cursorShape_ = shapeFromProperty(value->number);
    return 1;
  }

  static int bell(void* user) {
    ++static_cast<EmulatedScreen*>(user)->bellCount_;
    return 1;
  }

  // Each row is stored twice, converted for the tests and as raw cells for popline(), so the two
  // lists must grow and shrink together. The cells are copied because libvterm reuses its buffer
  // after the call.
  static int pushline(int columns, const VTermScreenCell* cells, void* user) {
    auto* screen = static_cast<EmulatedScreen*>(user);
    std::vector<EmulatedCell> row;
    for (int column = 0; column < columns; ++column) row.push_back(emulatedCell(screen->state_, cells[column]));
    screen->scrollback_.push_back(std::move(row));
    screen->rawScrollback_.emplace_back(reinterpret_cast<const char*>(cells),
                                        static_cast<std::size_t>(columns) * sizeof(VTermScreenCell));
    return 1;
  }

  // The newest scrollback row back onto the screen, cut or widened with
  // blanks to `columns`.
  static int popline(int columns, VTermScreenCell* cells, void* user) {
    auto* screen = static_cast<EmulatedScreen*>(user);
    // Returning 0 tells libvterm that there is no row to pull back.
    if (screen->growing_ != Growing::pullsScrollbackBack || screen->rawScrollback_.empty()) return 0;
    const std::string& raw = screen->rawScrollback_.back();
    // With 80 stored cells and 100 columns, 80 are copied and 20 filled in below; with 60 columns,
    // the last 20 are dropped.
    const auto kept = std::min<std::size_t>(static_cast<std::size_t>(columns), raw.size() / sizeof(VTermScreenCell));
    std::memcpy(static_cast<void*>(cells), raw.data(), kept * sizeof(VTermScreenCell));
    for (auto column = kept; column < static_cast<std::size_t>(columns); ++column) {
      cells[column] = VTermScreenCell{};
      // libvterm steps through the row by cell width, so the 0 left by the initializer would not
      // move it on.
      cells[column].width = 1;
      vterm_state_get_default_colors(screen->state_, &cells[column].fg, &cells[column].bg);
    }
    // `raw` refers to this element, so it may go only after the copy.
    screen->rawScrollback_.pop_back();
    screen->scrollback_.pop_back();
    return 1;
  }

  // Called during feed() when a query is answered. The view is valid only for the call, so a
  // receiver that keeps the bytes must copy them; with no receiver set the answer is dropped.
  static void output(const char* bytes, size_t length, void* user) {
    auto* screen = static_cast<EmulatedScreen*>(user);
    if (screen->reply_) screen->reply_(std::string_view(bytes, length));
  }

  // libvterm keeps a pointer to this table, hence the static storage. Damage and cursor moves need
  // no callback, since cells and cursor are read on request.
  static constexpr VTermScreenCallbacks screenCallbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = settermprop,
      .bell = bell,
      .resize = nullptr,
      .sb_pushline = pushline,
      .sb_popline = popline,
  };
};

std::ostream& operator<<(std::ostream& out, CursorPosition position) {
  return out << "(row " << position.row << ", column " << position.column << ")";
}

std::ostream& operator<<(std::ostream& out, EmulatedCursorShape shape) {
  switch (shape) {
    case EmulatedCursorShape::block: return out << "block";
    case EmulatedCursorShape::underline: return out << "underline";
    case EmulatedCursorShape::barLeft: return out << "bar";
  }
  // Reached only by a value that is none of the enumerators.
  return out;
}

// screen_ and state_ are obtained from vterm_, so vterm_ must stay declared before them. libvterm
// holds `this` as callback argument, so the object must not change its address.
EmulatedScreen::EmulatedScreen(int rows, int columns, std::function<void(std::string_view)> reply, Growing growing)
    : rows_(rows),
      columns_(columns),
      reply_(std::move(reply)),
      vterm_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vterm_)),
      state_(vterm_obtain_state(vterm_)),
      growing_(growing) {
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, EmulatedScreenCallbacks::output, this);
  vterm_screen_set_callbacks(screen_, &EmulatedScreenCallbacks::screenCallbacks, this);
  // The reset comes last, so that the cursor properties it sets already reach the callbacks.
  vterm_screen_reset(screen_, 1);
}

// This frees the screen and the state too; they must not be freed separately.
EmulatedScreen::~EmulatedScreen() { vterm_free(vterm_); }

void EmulatedScreen::feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

void EmulatedScreen::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // May call pushline() or popline() before it returns, so a resize can change the scrollback.
  vterm_set_size(vterm_, rows, columns);
}

void EmulatedScreen::checkCell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    std::ostringstream message;
    message << "cell (row " << row << ", column " << column << ") is outside the " << rows_ << " x " << columns_
            << " screen";
    throw std::out_of_range(message.str());
  }
}

EmulatedCell EmulatedScreen::cell(int row, int column) const {
  checkCell(row, column);
  VTermScreenCell raw;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  return emulatedCell(state_, raw);
}

std::string EmulatedScreen::scrollbackText(std::size_t index) const { return textOf(scrollback_.at(index)); }

// `length` counts cells, not bytes or characters. The start must lie on the screen even when
// `length` is 0.
std::string EmulatedScreen::textAt(int row, int column, int length) const {
  checkCell(row, column);
  std::string text;
  for (int c = column; c < column + length && c <= columns_; ++c) text += cell(row, c).text;
  return text;
}

std::string EmulatedScreen::rowText(int row) const {
  std::string text = textAt(row, 1, columns_);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

CursorPosition EmulatedScreen::cursor() const {
  VTermPos position;
  vterm_state_get_cursorpos(state_, &position);
  return CursorPosition{position.row + 1, position.col + 1};
}

// Rows are left untrimmed so that the right border lines up.
std::string EmulatedScreen::dump() const {
  std::ostringstream out;
  const std::string frame = "    +" + std::string(columns_, '-') + "+\n";
  out << frame;
  for (int row = 1; row <= rows_; ++row) {
    out << std::setw(3) << row << " |" << textAt(row, 1, columns_) << "|\n";
  }
  out << frame << "    cursor at " << cursor() << ", " << (cursorVisible_ ? "visible" : "hidden") << ", "
      << cursorShape_ << "\n";
  return out.str();
}

}  // namespace e2e
