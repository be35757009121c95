// ConsoleCalls: the Windows calls through which the platform reads the
// console's input, writes its cells, sets its modes, handles its control
// events and uses the standard handles, gathered in one table. The program
// runs on the real calls; a test swaps entries for stand-ins
// (ReplacedConsoleCall, or a whole fake console) to show what the platform
// does with a console, a pipe or a file that behaves in any way the system
// allows, failures included.
#pragma once

#include <windows.h>

namespace windows {

struct ConsoleCalls {
  HANDLE(WINAPI* getStdHandle)(DWORD which);
  DWORD(WINAPI* getFileType)(HANDLE handle);
  BOOL(WINAPI* getConsoleMode)(HANDLE console, DWORD* mode);
  BOOL(WINAPI* setConsoleMode)(HANDLE console, DWORD mode);
  BOOL(WINAPI* getConsoleScreenBufferInfo)(HANDLE output, CONSOLE_SCREEN_BUFFER_INFO* info);
  BOOL(WINAPI* writeConsoleOutput)(HANDLE output, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region);
  BOOL(WINAPI* writeConsole)(HANDLE output, const void* characters, DWORD count, DWORD* written, void* reserved);
  BOOL(WINAPI* setConsoleCursorPosition)(HANDLE output, COORD position);
  BOOL(WINAPI* getConsoleCursorInfo)(HANDLE output, CONSOLE_CURSOR_INFO* info);
  BOOL(WINAPI* setConsoleCursorInfo)(HANDLE output, const CONSOLE_CURSOR_INFO* info);
  BOOL(WINAPI* setConsoleWindowInfo)(HANDLE output, BOOL absolute, const SMALL_RECT* window);
  BOOL(WINAPI* readConsoleInput)(HANDLE input, INPUT_RECORD* events, DWORD size, DWORD* read);
  BOOL(WINAPI* getNumberOfConsoleInputEvents)(HANDLE input, DWORD* count);
  BOOL(WINAPI* flushConsoleInputBuffer)(HANDLE input);
  BOOL(WINAPI* setConsoleCtrlHandler)(PHANDLER_ROUTINE handler, BOOL add);
  HANDLE(WINAPI* createEvent)(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initiallySet, const wchar_t* name);
  BOOL(WINAPI* setEvent)(HANDLE event);
  DWORD(WINAPI* waitForMultipleObjects)(DWORD count, const HANDLE* handles, BOOL all, DWORD timeoutMs);
  BOOL(WINAPI* readFile)(HANDLE file, void* buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped);
  BOOL(WINAPI* writeFile)(HANDLE file, const void* bytes, DWORD size, DWORD* written, OVERLAPPED* overlapped);
  BOOL(WINAPI* peekNamedPipe)(HANDLE pipe, void* buffer, DWORD size, DWORD* read, DWORD* available, DWORD* left);
  BOOL(WINAPI* closeHandle)(HANDLE handle);
  DWORD(WINAPI* getLastError)();
  void(WINAPI* getLocalTime)(SYSTEMTIME* time);
  // Ends the process at once, from any thread: no destructor, no exit
  // handler runs (as _exit on POSIX).
  void (*endProcess)(UINT status);
};

// The table in use. The control handler calls through it too, on the
// system's thread.
ConsoleCalls& consoleCalls();

// For tests: one entry of the table replaced for the guard's lifetime.
template <typename Call>
class ReplacedConsoleCall {
 public:
  ReplacedConsoleCall(Call ConsoleCalls::*entry, Call standIn) : entry_(entry), original_(consoleCalls().*entry) {
    consoleCalls().*entry_ = standIn;
  }
  ~ReplacedConsoleCall() { consoleCalls().*entry_ = original_; }
  ReplacedConsoleCall(const ReplacedConsoleCall&) = delete;
  ReplacedConsoleCall& operator=(const ReplacedConsoleCall&) = delete;

 private:
  Call ConsoleCalls::*entry_;
  Call original_;
};

template <typename Call>
ReplacedConsoleCall(Call ConsoleCalls::*, Call) -> ReplacedConsoleCall<Call>;

}  // namespace windows
