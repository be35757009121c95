// The bridge between the program and the page's script (page/screen.js):
// the frames and the end of the run handed to it, the waits that give it
// the thread until a key or a timer, the time of day from its clock, and
// the functions through which it pushes keys. The script is reached as
// Module.page. The cells of a frame are handed as views of the program's
// memory, which the script copies during the call: a new array for each
// frame costs the browser more than the copy.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "browser/dom_keys.h"
#include "browser/page_clock.h"
#include "browser/page_keys.h"
#include "browser/page_monitor.h"
#include "browser/page_run.h"
#include "browser/program.h"

// clang-format off
EM_JS(void, pageAddScrolledRows, (const std::uint32_t* rows, int count), {
  Module.page.addScrolledRows(HEAPU32.subarray(rows >> 2, (rows >> 2) + 80 * count));
});
EM_JS(void, pageShow, (const std::uint32_t* cells, int row, int column, int shape, int bell), {
  Module.page.show(HEAPU32.subarray(cells >> 2, (cells >> 2) + 2000), row, column, shape, bell !== 0);
});
EM_JS(void, pageEnded, (int status), { Module.page.ended(status); });
EM_JS(double, pageMicrosecondsSinceMidnight, (), { return Module.page.microsecondsSinceMidnight(); });
EM_ASYNC_JS(void, pageWaitForKey, (), {
  if (Module.page.waitingForKey) Module.page.waitingForKey();
  await new Promise(function(resolve) { Module.wakeOnKey = resolve; });
});
EM_JS(void, pageKeyArrived, (), {
  const wake = Module.wakeOnKey;
  Module.wakeOnKey = null;
  if (wake) wake();
});
EM_ASYNC_JS(void, pagePause, (int milliseconds), {
  await new Promise(function(resolve) { setTimeout(resolve, milliseconds); });
});
// clang-format on

namespace browser {

namespace {

class ScriptPage : public Page {
 public:
  void addScrolledRows(std::span<const PackedRow> rows) override {
    pageAddScrolledRows(rows.front().data(), static_cast<int>(rows.size()));
  }
  void show(const PackedScreen& cells, int cursorRow, int cursorColumn, console::CursorShape shape,
            bool bell) override {
    pageShow(cells.data(), cursorRow, cursorColumn, static_cast<int>(shape), bell ? 1 : 0);
  }
};

PageKeySource keys([] { pageWaitForKey(); },
                   [](std::chrono::milliseconds duration) { pagePause(static_cast<int>(duration.count())); });

void pushKey(console::KeyEvent event) {
  keys.push(event);
  pageKeyArrived();
}

}  // namespace

int runPage(void (*dialogue)()) {
  ScriptPage page;
  PageClock clock([] { return pageMicrosecondsSinceMidnight(); });
  const int status = runOnPage(dialogue, page, keys, clock);
  pageEnded(status);
  return status;
}

}  // namespace browser

// The page's keydown: true when the key is the program's (the page then
// keeps the browser from acting on it).
extern "C" EMSCRIPTEN_KEEPALIVE int powermodDomKey(const char* key, int ctrl, int shift, int alt, int meta) {
  const console::Modifiers modifiers{.shift = shift != 0, .ctrl = ctrl != 0, .alt = alt != 0};
  const std::optional<console::KeyEvent> event = browser::keyEventFromDom(std::string_view(key), modifiers, meta != 0);
  if (!event) return 0;
  browser::pushKey(*event);
  return 1;
}

// A key event as the console knows it (kind and code of KeyEvent), for the
// tests that drive the dialogue without a keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void powermodPushEvent(int kind, int code) {
  browser::pushKey(console::KeyEvent{static_cast<console::KeyEvent::Kind>(kind), static_cast<std::uint8_t>(code)});
}
