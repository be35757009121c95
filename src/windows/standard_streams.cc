/*
 * Writes text or bytes in full to a standard handle, words a Windows error as a POSIX program
 * would, and closes standard output. System calls go through the consoleCalls() table. The write
 * functions return false and leave the code in `error`, while closeStandardOutput throws a
 * StreamError; reportStreamError turns such a failure into a message and sends it down the same
 * writeText path.
 */
#include "windows/standard_streams.h"

#include <string>

#include "console/cp437.h"
#include "windows/console_calls.h"

namespace windows {

namespace {

// The Windows errors a standard stream meets, in the words of the POSIX
// error a POSIX system gives in their place, so that a script sees the
// same message on both.
struct ErrorWords {
  DWORD error;
  std::string_view words;
};

constexpr ErrorWords errorTable[] = {
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_INVALID_HANDLE, "Bad file descriptor"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_BROKEN_PIPE, "Broken pipe"},
    {ERROR_NO_DATA, "Broken pipe"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
    {ERROR_NOT_READY, "No such device"},
};

// Either code gives status 141 on standard output only; on standard input it is reported as
// "Broken pipe" with status 1.
bool readerGone(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA; }

const char* nameOf(StandardStream stream) {
  return stream == StandardStream::input ? "standard input" : "standard output";
}

// Code page 437 as the console's characters; the control bytes (the line
// ends of a message) stay controls.
std::wstring charactersOf(std::string_view text) {
  std::wstring characters;
  for (char c : text) {
    // Unsigned first: where char is signed, a byte such as 0x82 is negative, would pass the test
    // below and miss the table.
    const auto byte = static_cast<std::uint8_t>(c);
    characters += static_cast<wchar_t>(byte < 0x80 ? byte : console::cp437ToUnicode(byte));
  }
  return characters;
}

bool writeCharacters(HANDLE console, std::wstring_view characters, DWORD& error) {
  while (!characters.empty()) {
    DWORD written = 0;
    if (!consoleCalls().writeConsole(console, characters.data(), static_cast<DWORD>(characters.size()), &written,
                                     nullptr) ||
        written == 0) {
      error = consoleCalls().getLastError();
      return false;
    }
    // A call may take only part of the text, so the rest is offered again.
    characters.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::string_view errorWords(DWORD error) {
  for (const ErrorWords& entry : errorTable) {
    if (entry.error == error) return entry.words;
  }
  return "Input/output error";
}

bool writeBytes(HANDLE handle, std::string_view bytes, DWORD& error) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!consoleCalls().writeFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      error = consoleCalls().getLastError();
      return false;
    }
    if (written == 0) {  // nothing taken and no error: a device that takes no more
      // Going on would offer the same bytes forever. This code has no entry in errorTable, so it
      // reads "Input/output error".
      error = ERROR_WRITE_FAULT;
      return false;
    }
    // With 10 bytes and a device that takes 4 at a time, the writes take 4, 4 and 2. Empty `bytes`
    // succeed without a call.
    bytes.remove_prefix(written);
  }
  return true;
}

int streamFailureStatus(const StreamError& failure) {
  return failure.stream == StandardStream::output && readerGone(failure.error) ? 141 : 1;
}

std::string streamErrorMessage(const StreamError& failure) {
  // The empty text passes through writeText without a write, so reportStreamError needs no case
  // for it.
  if (streamFailureStatus(failure) != 1) return {};
  return std::string("powermod: ") + nameOf(failure.stream) + ": " + std::string(errorWords(failure.error)) + "\n";
}

HANDLE standardHandle(DWORD which) {
  const HANDLE handle = consoleCalls().getStdHandle(which);
  // GetStdHandle has two answers for no usable handle, null and INVALID_HANDLE_VALUE; callers here
  // test for null alone.
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && consoleCalls().getConsoleMode(handle, &mode);
}

bool standardStreamMissing(StreamError& failure) {
  // Input comes first: when both are missing, the failure names standard input.
  if (standardHandle(STD_INPUT_HANDLE) == nullptr) {
    failure = {StandardStream::input, ERROR_INVALID_HANDLE};
    return true;
  }
  if (standardHandle(STD_OUTPUT_HANDLE) == nullptr) {
    failure = {StandardStream::output, ERROR_INVALID_HANDLE};
    return true;
  }
  return false;
}

bool writeText(HANDLE handle, std::string_view text, DWORD& error) {
  if (handle == nullptr) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  return isConsole(handle) ? writeCharacters(handle, charactersOf(text), error) : writeBytes(handle, text, error);
}

void writeStandardError(std::string_view text) {
  DWORD error = 0;
  [[maybe_unused]] const bool written = writeText(standardHandle(STD_ERROR_HANDLE), text, error);
}

void reportStreamError(const StreamError& failure) { writeStandardError(streamErrorMessage(failure)); }

void closeStandardOutput() {
  const HANDLE output = standardHandle(STD_OUTPUT_HANDLE);
  // A missing output is no error here. The code is fetched at once, before another call can
  // replace it.
  if (output != nullptr && !consoleCalls().closeHandle(output)) {
    throw StreamError{StandardStream::output, consoleCalls().getLastError()};
  }
}

}  // namespace windows
