// Output: where printed characters go. On a terminal they go into the
// screen model; with a redirected standard output they are written to it as
// bytes, line ends as CR LF, with no move to a new line at column 81.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/byte_buffer.h"
#include "console/screen.h"

namespace console {

class Output {
 public:
  virtual ~Output() = default;

  // outputColumn: the 1-based column of the next character. On the screen
  // it is at most 81; in a redirected stream it grows with the line.
  virtual int column() const = 0;
  virtual void placeCharacter(std::uint8_t character) = 0;  // in currentAttribute
  // The characters of `text`, each placed as placeCharacter places it.
  virtual void placeText(std::string_view text) = 0;
  virtual void lineEnd() = 0;
  // The terminal went to the start of the next line by itself, as at the
  // Enter of a line it shows as typed: the next line end is already made.
  virtual void lineEndShown() {}

  // The operating system's console output of the failure report.
  virtual void placeSystemCharacter(std::uint8_t character) = 0;
  virtual void systemLineEnd() = 0;

  // Hands buffered bytes to the operating system.
  virtual void flush() {}
};

class ScreenOutput final : public Output {
 public:
  ScreenOutput(Screen& screen, const std::uint8_t& attribute) : screen_(screen), attribute_(attribute) {}

  int column() const override { return screen_.cursorColumn(); }
  void placeCharacter(std::uint8_t character) override { screen_.placeCharacter(character, attribute_); }
  void placeText(std::string_view text) override { screen_.placeText(text, attribute_); }
  void lineEnd() override { screen_.lineEnd(attribute_); }
  void placeSystemCharacter(std::uint8_t character) override { screen_.placeSystemCharacter(character); }
  void systemLineEnd() override { screen_.systemLineEnd(); }

 private:
  Screen& screen_;
  const std::uint8_t& attribute_;
};

// Where a redirected stream's bytes go: the platform writes them out.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Without a sink the bytes are only kept, for tests.
class StreamOutput final : public Output {
 public:
  explicit StreamOutput(ByteSink* sink = nullptr) : sink_(sink) {}
  ~StreamOutput() override { flush(); }

  int column() const override { return column_; }
  void placeCharacter(std::uint8_t character) override {
    lineEndMade_ = false;
    buffer_.append(static_cast<char>(character));
    ++column_;
    if (buffer_.size() >= flushThreshold) flush();
  }
  void placeText(std::string_view text) override {
    if (text.empty()) return;
    lineEndMade_ = false;
    buffer_.append(text);
    column_ += static_cast<int>(text.size());
    if (buffer_.size() >= flushThreshold) flush();
  }
  void lineEnd() override {
    if (!lineEndMade_) buffer_.append("\r\n");
    lineEndMade_ = false;
    column_ = 1;
  }
  void lineEndShown() override {
    lineEndMade_ = true;
    column_ = 1;
  }
  void placeSystemCharacter(std::uint8_t character) override { placeCharacter(character); }
  void systemLineEnd() override { lineEnd(); }
  void flush() override;

  // Bytes not yet handed to the sink (all of them without one).
  std::string pending() const { return std::string(buffer_.view()); }

 private:
  // A long result is written in pieces rather than held whole.
  static constexpr std::size_t flushThreshold = 1 << 16;

  ByteSink* sink_;
  int column_ = 1;
  bool lineEndMade_ = false;  // by the terminal, since the last character
  ByteBuffer buffer_;
};

}  // namespace console
