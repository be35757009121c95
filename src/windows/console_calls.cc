/*
 * Keeps the system's own console, file and event functions in one table that can be changed, and
 * hands out a reference to it. Code calling through that reference reaches whatever function an
 * entry holds at that moment.
 */
#include "windows/console_calls.h"

namespace windows {

namespace {

BOOL WINAPI writeConsoleW(HANDLE output, const void* characters, DWORD count, DWORD* written, void* reserved) {
  return WriteConsoleW(output, characters, count, written, reserved);
}

// TerminateProcess, unlike ExitProcess, does not even tell the loaded DLLs that the process is
// ending.
void endProcessAtOnce(UINT status) { TerminateProcess(GetCurrentProcess(), status); }

// Designated initialisers must follow the order of the members in ConsoleCalls, and an entry left
// out would be a null pointer.
ConsoleCalls table = {
    .getStdHandle = GetStdHandle,
    .getFileType = GetFileType,
    .getConsoleMode = GetConsoleMode,
    .setConsoleMode = SetConsoleMode,
    .getConsoleScreenBufferInfo = GetConsoleScreenBufferInfo,
    .writeConsoleOutput = WriteConsoleOutputW,
    .writeConsole = writeConsoleW,
    .setConsoleCursorPosition = SetConsoleCursorPosition,
    .getConsoleCursorInfo = GetConsoleCursorInfo,
    .setConsoleCursorInfo = SetConsoleCursorInfo,
    .setConsoleWindowInfo = SetConsoleWindowInfo,
    .readConsoleInput = ReadConsoleInputW,
    .getNumberOfConsoleInputEvents = GetNumberOfConsoleInputEvents,
    .flushConsoleInputBuffer = FlushConsoleInputBuffer,
    .setConsoleCtrlHandler = SetConsoleCtrlHandler,
    .createEvent = CreateEventW,
    .setEvent = SetEvent,
    .waitForMultipleObjects = WaitForMultipleObjects,
    .readFile = ReadFile,
    .writeFile = WriteFile,
    .peekNamedPipe = PeekNamedPipe,
    .closeHandle = CloseHandle,
    .getLastError = GetLastError,
    .getLocalTime = GetLocalTime,
    .endProcess = endProcessAtOnce,
};

}  // namespace

ConsoleCalls& consoleCalls() { return table; }

}  // namespace windows
