// The standard streams on Windows as the program relies on them: their
// handles, what each is (a console, a pipe, a file), a failed read or
// write reported on standard error as on POSIX ("powermod: standard
// output: No space left on device", status 1), and the text of messages
// written to a console as its characters rather than as bytes of a code
// page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace windows {

enum class StandardStream { input, output };

// A read error on standard input or a write error on standard output: it
// ends the program. Thrown where the failing call is made; the top level
// gives the console back, reports it and exits with its status.
struct StreamError {
  StandardStream stream;
  DWORD error;  // GetLastError() of the failing call
};

// The system's error in the words of the POSIX error that a POSIX system
// gives in its place ("No space left on device"); "Input/output error" for
// one without.
std::string_view errorWords(DWORD error);

// The exit status after a failed standard stream: 1, or 141 for a pipe
// whose reader has gone, as a POSIX program ends through SIGPIPE.
int streamFailureStatus(const StreamError& failure);

// "powermod: standard input: Bad file descriptor", with its line end: the
// system's error told in the words a POSIX system uses for it; nothing for
// a pipe whose reader has gone, as SIGPIPE ends a POSIX program without one.
std::string streamErrorMessage(const StreamError& failure);

// The standard handle `which` (STD_INPUT_HANDLE, ...), or nothing when the
// process has none.
HANDLE standardHandle(DWORD which);

// True when `handle` is a console (its modes can be read).
bool isConsole(HANDLE handle);

// Standard input that cannot be read or standard output that cannot be
// written because the process has none: the StreamError to end with.
bool standardStreamMissing(StreamError& failure);

// All of `bytes` written to `handle` as they are. False when a write
// failed, with the error in `error`.
bool writeBytes(HANDLE handle, std::string_view bytes, DWORD& error);

// All of `text` (code page 437) on standard output or standard error: to a
// console as the characters it stands for, elsewhere as its bytes. False
// when the write failed, with the error in `error`.
bool writeText(HANDLE handle, std::string_view text, DWORD& error);

// The message on standard error; nothing more can be done when that fails.
void writeStandardError(std::string_view text);
void reportStreamError(const StreamError& failure);

// Closes standard output at the end of the run, so that an error the system
// kept back until then is seen; a StreamError when there is one.
void closeStandardOutput();

}  // namespace windows
