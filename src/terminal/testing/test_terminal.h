// TestTerminal: a small terminal for the renderer's tests that understands
// exactly what a renderer may send, and fails the test on anything else.
// It shows what a user would see; it wraps text at its last column and
// resizes as the common terminals do.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "terminal/terminal_size.h"

namespace terminal::fixtures {

// How a terminal that grows fills its new rows: xterm, tmux and libvterm
// pull the newest rows of the scrollback back onto the top; others
// (xterm.js) add blank rows at the bottom.
enum class Growing { pullsBack, addsBlankRows };

class TestTerminal {
 public:
  struct Glyph {
    char32_t character = ' ';
    int foreground = -1, background = -1;  // SGR codes, -1 the default
    bool blink = false;
  };

  explicit TestTerminal(TerminalSize size)
      : size_(size),
        glyphs_(static_cast<std::size_t>(size.rows * size.columns)),
        continues_(static_cast<std::size_t>(size.rows)) {}

  void apply(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

  const Glyph& at(int row, int column) const {
    return glyphs_[static_cast<std::size_t>((row - 1) * size_.columns + column - 1)];
  }
  // The rows scrolled off the top, oldest first.
  const std::vector<std::vector<Glyph>>& scrollback() const { return scrollback_; }
  // Every row the terminal holds, scrollback then screen, with the rows the
  // terminal wrapped joined again, each without its trailing blanks.
  std::vector<std::u32string> lines(bool withScreen = true) const {
    std::vector<std::u32string> lines(1);
    auto add = [&](const std::vector<Glyph>& row, bool continues) {
      for (const Glyph& glyph : row) lines.back() += glyph.character;
      if (continues) return;
      lines.back().erase(lines.back().find_last_not_of(U' ') + 1);
      lines.emplace_back();
    };
    for (std::size_t row = 0; row < scrollback_.size(); ++row) add(scrollback_[row], scrollbackContinues_[row]);
    for (int row = 0; withScreen && row < size_.rows; ++row)
      add(screenRow(row), continues_[static_cast<std::size_t>(row)]);
    lines.pop_back();
    return lines;
  }

  // A new size, as a terminal takes it: fewer rows drop the blank rows
  // below the cursor first, then push the top rows into the scrollback;
  // more rows come from the scrollback or as blanks, as `growing` says.
  // Rows are cut or widened to the new width.
  void resize(TerminalSize size, Growing growing) {
    std::vector<std::vector<Glyph>> rows;
    for (int row = 0; row < size_.rows; ++row) rows.push_back(screenRow(row));
    std::vector<bool> continues = continues_;
    while (static_cast<int>(rows.size()) > size.rows && static_cast<int>(rows.size()) > row_ && isBlank(rows.back())) {
      rows.pop_back();
      continues.pop_back();
    }
    while (static_cast<int>(rows.size()) > size.rows) {
      scrollback_.push_back(rows.front());
      scrollbackContinues_.push_back(continues.front());
      rows.erase(rows.begin());
      continues.erase(continues.begin());
      --row_;
    }
    while (static_cast<int>(rows.size()) < size.rows && growing == Growing::pullsBack && !scrollback_.empty()) {
      rows.insert(rows.begin(), scrollback_.back());
      continues.insert(continues.begin(), scrollbackContinues_.back());
      scrollback_.pop_back();
      scrollbackContinues_.pop_back();
      ++row_;
    }
    while (static_cast<int>(rows.size()) < size.rows) {
      rows.emplace_back();
      continues.push_back(false);
    }
    size_ = size;
    resized_ = true;
    glyphs_.clear();
    for (std::vector<Glyph>& row : rows) {
      row.resize(static_cast<std::size_t>(size.columns), Glyph{});
      glyphs_.insert(glyphs_.end(), row.begin(), row.end());
    }
    continues_ = continues;
    row_ = std::clamp(row_, 1, size.rows);
    column_ = std::min(column_, size.columns);
    wrapPending_ = false;
  }
  // What the shell left: text on the rows above `row`, the cursor at its start.
  void showShellLines(int row) {
    for (int r = 1; r < row; ++r) glyphs_[static_cast<std::size_t>((r - 1) * size_.columns)].character = U'$';
    row_ = row;
    column_ = 1;
  }
  TerminalSize size() const { return size_; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorShown() const { return cursorShown_; }
  int cursorStyle() const { return cursorStyle_; }

 private:
  std::size_t step(const std::string& bytes, std::size_t i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B) return controlSequence(bytes, i);
    if (byte == '\r') {
      column_ = 1;
      wrapPending_ = false;
      return i + 1;
    }
    if (byte == '\n') {
      lineFeed();
      return i + 1;
    }
    return character(bytes, i);
  }

  // At the bottom row the whole terminal scrolls; the new row is blank in
  // the pen's background, as xterm does it.
  void lineFeed() {
    wrapPending_ = false;
    if (row_ < size_.rows) {
      ++row_;
      return;
    }
    scrollback_.push_back(screenRow(0));
    scrollbackContinues_.push_back(continues_.front());
    glyphs_.erase(glyphs_.begin(), glyphs_.begin() + size_.columns);
    glyphs_.insert(glyphs_.end(), static_cast<std::size_t>(size_.columns), blank());
    continues_.erase(continues_.begin());
    continues_.push_back(false);
  }

  std::vector<Glyph> screenRow(int index) const {
    const auto begin = glyphs_.begin() + static_cast<std::ptrdiff_t>(index) * size_.columns;
    return {begin, begin + size_.columns};
  }

  static bool isBlank(const std::vector<Glyph>& row) {
    return std::all_of(row.begin(), row.end(), [](const Glyph& glyph) { return glyph.character == U' '; });
  }

  Glyph blank() const { return Glyph{' ', -1, pen_.background, false}; }

  void erase(std::size_t from, std::size_t to) {
    for (std::size_t row = from / static_cast<std::size_t>(size_.columns);
         row * static_cast<std::size_t>(size_.columns) < to; ++row)
      continues_[row] = false;
    std::fill(glyphs_.begin() + static_cast<std::ptrdiff_t>(from), glyphs_.begin() + static_cast<std::ptrdiff_t>(to),
              blank());
  }

  std::size_t character(const std::string& bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    EXPECT_GE(c, 0x20u) << "a control character drawn";
    if (wrapPending_) {  // the text goes on at the start of the next row
      continues_[static_cast<std::size_t>(row_ - 1)] = true;
      lineFeed();
      column_ = 1;
    }
    glyphs_[static_cast<std::size_t>((row_ - 1) * size_.columns + column_ - 1)] = {c, pen_.foreground, pen_.background,
                                                                                   pen_.blink};
    if (column_ == size_.columns) {
      wrapPending_ = true;
    } else {
      ++column_;
    }
    return i + static_cast<std::size_t>(length);
  }

  std::size_t controlSequence(const std::string& bytes, std::size_t i) {
    EXPECT_EQ(bytes.at(i + 1), '[');
    std::size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    const std::string body = bytes.substr(i + 2, end - i - 2);
    perform(body, bytes.at(end));
    return end + 1;
  }

  static std::vector<int> numbers(const std::string& body) {
    std::vector<int> result{0};
    for (char c : body) {
      if (c == ';') {
        result.push_back(0);
      } else {
        result.back() = result.back() * 10 + (c - '0');
      }
    }
    return result;
  }

  void perform(const std::string& body, char final) {
    wrapPending_ = false;
    if (body == "?25" && (final == 'h' || final == 'l')) {
      cursorShown_ = final == 'h';
    } else if (final == 'q') {
      cursorStyle_ = body[0] - '0';
    } else if (final == 'J') {
      EXPECT_EQ(body, "") << "only the part below the cursor is ever erased";
      EXPECT_FALSE(row_ == 1 && column_ == 1) << "an erase from the top-left corner, which tmux takes for a clear "
                                                 "and saves the screen into its scrollback first";
      erase(static_cast<std::size_t>((row_ - 1) * size_.columns + column_ - 1), glyphs_.size());
    } else if (final == 'K') {
      EXPECT_EQ(body, "");
      const auto rowStart = static_cast<std::size_t>((row_ - 1) * size_.columns);
      erase(rowStart + static_cast<std::size_t>(column_ - 1), rowStart + static_cast<std::size_t>(size_.columns));
    } else if (final == 'H') {
      const std::vector<int> n = numbers(body);
      row_ = std::max(n[0], 1);
      column_ = n.size() > 1 ? std::max(n[1], 1) : 1;
      if (!resized_) {
        EXPECT_LE(row_, size_.rows);
        EXPECT_LE(column_, size_.columns);
      }
      row_ = std::min(row_, size_.rows);  // as terminals do, for a frame made for the old size
      column_ = std::min(column_, size_.columns);
    } else if (final == 'C') {
      column_ += std::max(numbers(body)[0], 1);
      if (!resized_) {
        EXPECT_LE(column_, size_.columns);
      }
      column_ = std::min(column_, size_.columns);
    } else if (final == 'A' || final == 'B') {
      const int distance = std::max(numbers(body)[0], 1);
      row_ = std::clamp(final == 'A' ? row_ - distance : row_ + distance, 1, size_.rows);
    } else if (final == 'm') {
      for (int code : numbers(body)) sgr(code);
    } else {
      ADD_FAILURE() << "unexpected sequence ESC [" << body << final;
    }
  }

  void sgr(int code) {
    if (code == 0) {
      pen_ = Glyph{};
    } else if (code == 5 || code == 25) {
      pen_.blink = code == 5;
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      pen_.foreground = code;
    } else if (code >= 40 && code <= 47) {
      pen_.background = code;
    } else {
      ADD_FAILURE() << "unexpected SGR " << code;
    }
  }

  TerminalSize size_;
  std::vector<Glyph> glyphs_;
  std::vector<std::vector<Glyph>> scrollback_;
  std::vector<bool> continues_;            // a screen row wraps onto the next
  std::vector<bool> scrollbackContinues_;  // the same for the scrollback's rows
  Glyph pen_;
  int row_ = 1, column_ = 1;
  bool wrapPending_ = false;
  bool resized_ = false;  // frames made for an older size may still come
  bool cursorShown_ = true;
  int cursorStyle_ = 0;
};

}  // namespace terminal::fixtures
