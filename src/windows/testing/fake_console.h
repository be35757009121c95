// FakeConsole: a Windows console for the platform's tests, standing in for
// every call of the console table while it lives: a screen buffer of cells
// with its cursor, window and cursor size, the modes of its input and
// output, a queue of input events, the control handler the program
// installed, the rows that scroll out of the buffer's top (as Windows
// Terminal keeps them in its history), and the standard output and input
// when they are redirected (a file or a pipe of bytes). It refuses what a
// console refuses, a cursor outside the buffer and a write of cells over
// 64 KB (the consoles before Windows 8 refuse it: their calls share a heap
// of that size), and clips cells outside the buffer. A test reads what the
// program left and calls the handler as the system would.
#pragma once

#include <windows.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "windows/console_calls.h"

namespace windows::testing {

class FakeConsole {
 public:
  // The handles the fake gives for the standard streams.
  static inline const HANDLE input = reinterpret_cast<HANDLE>(0x100);
  static inline const HANDLE output = reinterpret_cast<HANDLE>(0x104);
  static inline const HANDLE error = reinterpret_cast<HANDLE>(0x108);
  static inline const HANDLE wake = reinterpret_cast<HANDLE>(0x10C);

  struct Options {
    int width = 80, height = 300;  // the buffer
    int windowRows = 30;
    int cursorRow = 0, cursorColumn = 0;
    bool inputIsConsole = true, outputIsConsole = true;
    DWORD fileType = FILE_TYPE_DISK;  // of a redirected input
  };

  FakeConsole() : FakeConsole(Options{}) {}
  explicit FakeConsole(Options options) : options_(options), saved_(consoleCalls()) {
    current() = this;
    width = options.width;
    height = options.height;
    cells.assign(static_cast<std::size_t>(width * height), blank());
    cursor = {static_cast<SHORT>(options.cursorColumn), static_cast<SHORT>(options.cursorRow)};
    window = {0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(options.windowRows - 1)};
    consoleCalls() = table();
  }
  ~FakeConsole() {
    consoleCalls() = saved_;
    current() = nullptr;
  }
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // The state, as a test sets it up and reads it back.
  int width, height;
  std::vector<CHAR_INFO> cells;
  COORD cursor;
  SMALL_RECT window;
  CONSOLE_CURSOR_INFO cursorInfo{25, TRUE};
  // The modes as a console starts with them.
  static constexpr DWORD foundInputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                          ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                                          ENABLE_EXTENDED_FLAGS;
  static constexpr DWORD foundOutputMode = ENABLE_WRAP_AT_EOL_OUTPUT;
  DWORD inputMode = foundInputMode;
  DWORD outputMode = foundOutputMode;
  std::deque<INPUT_RECORD> events;
  // Typed while the program waits: they arrive when a wait finds nothing.
  std::deque<INPUT_RECORD> typedLater;
  PHANDLER_ROUTINE handler = nullptr;
  bool wakeSet = false;
  // The status of endProcess and the modes the console had at that moment;
  // where endProcessThrows, endProcess throws ProcessEnded, for a path that
  // must not go on after it.
  std::optional<UINT> endedWith;
  DWORD inputModeAtEnd = 0, outputModeAtEnd = 0;
  bool endProcessThrows = false;
  struct ProcessEnded {};
  // A standard handle the process lacks (STD_INPUT_HANDLE, ...), and what
  // GetStdHandle gives for it: nothing, or INVALID_HANDLE_VALUE.
  std::optional<DWORD> missingHandle;
  HANDLE missingHandleValue = nullptr;
  std::vector<std::wstring> history;  // rows scrolled out of the buffer's top
  int bells = 0, lineFeeds = 0;
  std::string written, errorWritten;           // bytes to a redirected output, to standard error
  std::wstring errorShown;                     // characters to standard error on the console
  std::optional<DWORD> bytesPerWrite;          // the most a redirected output takes a write (0: nothing)
  std::string redirectedInput;                 // what a redirected input holds
  std::optional<DWORD> failWritesWith;         // every write of cells, characters or bytes fails
  std::optional<DWORD> failModeSetWith;        // every mode set fails
  std::optional<DWORD> failOutputModeSetWith;  // the output's mode sets fail
  std::optional<DWORD> failCloseWith;          // closing standard output fails
  bool closed = false;                         // standard output closed

  // Row `row` (from 0) of the buffer as text, blanks at its end removed.
  std::wstring rowText(int row) const {
    std::wstring text;
    for (int column = 0; column < width; ++column) text += at(column, row).Char.UnicodeChar;
    return text.substr(0, text.find_last_not_of(L' ') + 1);
  }
  const CHAR_INFO& at(int column, int row) const { return cells[static_cast<std::size_t>(row * width + column)]; }

  void pushKey(WCHAR character, WORD scanCode = 0, DWORD controls = 0, WORD repeat = 1, bool down = true) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent = {down, repeat, 0, scanCode, {character}, controls};
    events.push_back(record);
  }
  void pushText(std::wstring_view text) {
    for (wchar_t character : text) pushKey(character);
  }
  // The bytes a redirected input holds from now on. (Taken byte by byte:
  // GCC 12 warns falsely of an overlap in a short assignment once inlined.)
  void holdInput(std::string_view bytes) {
    redirectedInput.clear();
    for (char byte : bytes) redirectedInput.push_back(byte);
  }
  void typeLater(WCHAR character) {
    pushKey(character);
    typedLater.push_back(events.back());
    events.pop_back();
  }
  // The buffer takes a new size, its cells kept where they fit.
  void resize(int newWidth, int newHeight) {
    std::vector<CHAR_INFO> kept(static_cast<std::size_t>(newWidth * newHeight), blank());
    for (int row = 0; row < std::min(height, newHeight); ++row) {
      for (int column = 0; column < std::min(width, newWidth); ++column) {
        kept[static_cast<std::size_t>(row * newWidth + column)] = at(column, row);
      }
    }
    cells = std::move(kept);
    width = newWidth;
    height = newHeight;
    window = {0, 0, static_cast<SHORT>(newWidth - 1), static_cast<SHORT>(std::min<int>(window.Bottom, newHeight - 1))};
    INPUT_RECORD record{};
    record.EventType = WINDOW_BUFFER_SIZE_EVENT;
    record.Event.WindowBufferSizeEvent.dwSize = {static_cast<SHORT>(newWidth), static_cast<SHORT>(newHeight)};
    events.push_back(record);
  }

 private:
  static FakeConsole*& current() {
    static FakeConsole* fake = nullptr;
    return fake;
  }
  static FakeConsole& fake() { return *current(); }
  static CHAR_INFO blank() {
    CHAR_INFO cell{};
    cell.Char.UnicodeChar = L' ';
    cell.Attributes = 7;
    return cell;
  }
  CHAR_INFO& cellAt(int column, int row) { return cells[static_cast<std::size_t>(row * width + column)]; }
  static BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
  }
  static constexpr std::size_t largestCellWrite = 64 * 1024;
  bool inBuffer(COORD position) const {
    return position.X >= 0 && position.X < width && position.Y >= 0 && position.Y < height;
  }
  bool isConsoleHandle(HANDLE handle) const {
    return (handle == input && options_.inputIsConsole) ||
           ((handle == output || handle == error) && options_.outputIsConsole);
  }
  void scrollUp() {
    history.push_back(rowText(0));
    cells.erase(cells.begin(), cells.begin() + width);
    cells.insert(cells.end(), static_cast<std::size_t>(width), blank());
  }
  void putCharacter(wchar_t character) {
    if (character == L'\a') {
      ++bells;
    } else if (character == L'\r') {
      cursor.X = 0;
    } else if (character == L'\n') {
      ++lineFeeds;
      cursor.X = 0;
      if (cursor.Y == height - 1) {
        scrollUp();
      } else {
        ++cursor.Y;
      }
    } else {
      cellAt(cursor.X, cursor.Y).Char.UnicodeChar = character;
      if (++cursor.X == width) putCharacter(L'\n');
    }
  }

  static ConsoleCalls table() {
    ConsoleCalls calls{};
    calls.getStdHandle = [](DWORD which) -> HANDLE {
      if (fake().missingHandle == which) return fake().missingHandleValue;
      return which == STD_INPUT_HANDLE ? input : which == STD_OUTPUT_HANDLE ? output : error;
    };
    calls.getFileType = [](HANDLE handle) -> DWORD {
      if (fake().isConsoleHandle(handle)) return FILE_TYPE_CHAR;
      return handle == input ? fake().options_.fileType : FILE_TYPE_DISK;
    };
    calls.getConsoleMode = [](HANDLE handle, DWORD* mode) -> BOOL {
      if (!fake().isConsoleHandle(handle)) return fail(ERROR_INVALID_HANDLE);
      *mode = handle == input ? fake().inputMode : fake().outputMode;
      return TRUE;
    };
    calls.setConsoleMode = [](HANDLE handle, DWORD mode) -> BOOL {
      if (fake().failModeSetWith) return fail(*fake().failModeSetWith);
      if (fake().failOutputModeSetWith && handle == output) return fail(*fake().failOutputModeSetWith);
      (handle == input ? fake().inputMode : fake().outputMode) = mode;
      return TRUE;
    };
    calls.getConsoleScreenBufferInfo = [](HANDLE, CONSOLE_SCREEN_BUFFER_INFO* info) -> BOOL {
      *info = {};
      info->dwSize = {static_cast<SHORT>(fake().width), static_cast<SHORT>(fake().height)};
      info->dwCursorPosition = fake().cursor;
      info->srWindow = fake().window;
      info->wAttributes = 7;
      return TRUE;
    };
    calls.writeConsoleOutput = [](HANDLE, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) -> BOOL {
      if (fake().failWritesWith) return fail(*fake().failWritesWith);
      if (sizeof(CHAR_INFO) * size.X * size.Y > largestCellWrite) return fail(ERROR_NOT_ENOUGH_MEMORY);
      const SMALL_RECT asked = *region;
      region->Right = static_cast<SHORT>(std::min<int>(region->Right, fake().width - 1));
      region->Bottom = static_cast<SHORT>(std::min<int>(region->Bottom, fake().height - 1));
      for (int row = region->Top; row <= region->Bottom; ++row) {
        for (int column = region->Left; column <= region->Right; ++column) {
          fake().cellAt(column, row) = cells[(from.Y + row - asked.Top) * size.X + from.X + column - asked.Left];
        }
      }
      return TRUE;
    };
    calls.writeConsole = [](HANDLE handle, const void* characters, DWORD count, DWORD* written, void*) -> BOOL {
      if (fake().failWritesWith) return fail(*fake().failWritesWith);
      const auto* text = static_cast<const wchar_t*>(characters);
      if (handle == error) {
        fake().errorShown.append(text, count);
      } else {
        for (DWORD i = 0; i < count; ++i) fake().putCharacter(text[i]);
      }
      *written = count;
      return TRUE;
    };
    calls.setConsoleCursorPosition = [](HANDLE, COORD position) -> BOOL {
      if (!fake().inBuffer(position)) return fail(ERROR_INVALID_PARAMETER);
      fake().cursor = position;
      return TRUE;
    };
    calls.getConsoleCursorInfo = [](HANDLE, CONSOLE_CURSOR_INFO* info) -> BOOL {
      *info = fake().cursorInfo;
      return TRUE;
    };
    calls.setConsoleCursorInfo = [](HANDLE, const CONSOLE_CURSOR_INFO* info) -> BOOL {
      fake().cursorInfo = *info;
      return TRUE;
    };
    calls.setConsoleWindowInfo = [](HANDLE, BOOL, const SMALL_RECT* window) -> BOOL {
      fake().window = *window;
      return TRUE;
    };
    calls.readConsoleInput = [](HANDLE, INPUT_RECORD* records, DWORD size, DWORD* read) -> BOOL {
      *read = 0;
      while (*read < size && !fake().events.empty()) {
        records[(*read)++] = fake().events.front();
        fake().events.pop_front();
      }
      return TRUE;
    };
    calls.getNumberOfConsoleInputEvents = [](HANDLE, DWORD* count) -> BOOL {
      *count = static_cast<DWORD>(fake().events.size());
      return TRUE;
    };
    calls.flushConsoleInputBuffer = [](HANDLE) -> BOOL {
      fake().events.clear();
      return TRUE;
    };
    calls.setConsoleCtrlHandler = [](PHANDLER_ROUTINE handler, BOOL add) -> BOOL {
      fake().handler = add ? handler : nullptr;
      return TRUE;
    };
    calls.createEvent = [](SECURITY_ATTRIBUTES*, BOOL, BOOL, const wchar_t*) -> HANDLE { return wake; };
    calls.setEvent = [](HANDLE) -> BOOL {
      fake().wakeSet = true;
      return TRUE;
    };
    // A wait that nothing would end is a test's fault: it fails at once.
    calls.waitForMultipleObjects = [](DWORD count, const HANDLE* handles, BOOL, DWORD timeoutMs) -> DWORD {
      if (fake().events.empty() && !fake().typedLater.empty()) {
        fake().events.push_back(fake().typedLater.front());
        fake().typedLater.pop_front();
      }
      for (DWORD i = 0; i < count; ++i) {
        if (handles[i] == input && !fake().events.empty()) return WAIT_OBJECT_0 + i;
        if (handles[i] == wake && fake().wakeSet) {
          fake().wakeSet = false;
          return WAIT_OBJECT_0 + i;
        }
      }
      if (timeoutMs != INFINITE) return WAIT_TIMEOUT;
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    };
    calls.readFile = [](HANDLE, void* buffer, DWORD size, DWORD* read, OVERLAPPED*) -> BOOL {
      std::string& bytes = fake().redirectedInput;
      *read = std::min<DWORD>(size, static_cast<DWORD>(bytes.size()));
      bytes.copy(static_cast<char*>(buffer), *read);
      bytes.erase(0, *read);
      return TRUE;
    };
    calls.writeFile = [](HANDLE handle, const void* bytes, DWORD size, DWORD* written, OVERLAPPED*) -> BOOL {
      if (handle != output && handle != error) return fail(ERROR_INVALID_HANDLE);
      if (fake().failWritesWith && handle == output) return fail(*fake().failWritesWith);
      *written = handle == output ? std::min(size, fake().bytesPerWrite.value_or(size)) : size;
      (handle == error ? fake().errorWritten : fake().written).append(static_cast<const char*>(bytes), *written);
      return TRUE;
    };
    calls.peekNamedPipe = [](HANDLE, void*, DWORD, DWORD*, DWORD* available, DWORD*) -> BOOL {
      if (fake().redirectedInput.empty()) return fail(ERROR_BROKEN_PIPE);
      *available = static_cast<DWORD>(fake().redirectedInput.size());
      return TRUE;
    };
    calls.closeHandle = [](HANDLE handle) -> BOOL {
      if (handle == output && fake().failCloseWith) return fail(*fake().failCloseWith);
      if (handle == output) fake().closed = true;
      return TRUE;
    };
    calls.getLastError = GetLastError;
    calls.getLocalTime = [](SYSTEMTIME* time) { *time = SYSTEMTIME{2026, 1, 0, 4, 12, 0, 0, 0}; };
    calls.endProcess = [](UINT status) {
      fake().endedWith = status;
      fake().inputModeAtEnd = fake().inputMode;
      fake().outputModeAtEnd = fake().outputMode;
      if (fake().endProcessThrows) throw ProcessEnded{};
    };
    return calls;
  }

  Options options_;
  ConsoleCalls saved_;
};

}  // namespace windows::testing
