// PageMonitor: the console's screen shown on the page. Each frame hands
// the page the rows that left the top since the last frame (for its
// scrollback), then the 25 rows, the cursor and whether the bell rang.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "browser/page_frame.h"
#include "console/monitor.h"

namespace browser {

// What the page is asked to do; the WebAssembly build hands it to the
// page's script, tests watch it.
class Page {
 public:
  virtual ~Page() = default;
  // The rows that left the top, oldest first: all of a frame at once, as
  // each hand-over to the page's script costs more than a row's cells.
  virtual void addScrolledRows(std::span<const PackedRow> rows) = 0;
  // `cursorRow` and `cursorColumn` count from 1; the column is 81 when the
  // row is full.
  virtual void show(const PackedScreen& cells, int cursorRow, int cursorColumn, console::CursorShape shape,
                    bool bell) = 0;
};

// The console presents at every wait, also when keys typed ahead answer
// it at once; the page is only handed the frame when the program is about
// to give it the thread (sendFrame), so keys typed ahead cost no frames.
class PageMonitor : public console::Monitor {
 public:
  explicit PageMonitor(Page& page) : page_(page) {}

  void present(const console::Screen& screen) override { presented_ = &screen; }
  // The frame presented last, if it has not been sent yet.
  void sendFrame();
  // The page keeps what it was shown: nothing is lost to redraw.
  void invalidate() override {}
  void bell() override { bell_ = true; }
  // The last frame, with the cursor shown again as the PC's underline.
  void finish(const console::Screen& screen) override;

 private:
  void sendScrolledRows(const console::Screen& screen);

  Page& page_;
  std::vector<PackedRow> scrolledRows_;  // kept between frames for its room
  const console::Screen* presented_ = nullptr;
  std::uint64_t rowsSent_ = 0;
  bool bell_ = false;
};

}  // namespace browser
