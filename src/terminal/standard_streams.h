// The standard streams as the program relies on them: descriptors 0, 1 and 2
// open before anything else is opened, standard input readable and standard
// output writable, and a stream that fails reported on standard error as
// "powermod: standard output: No space left on device".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace terminal {

enum class StandardStream { input, output };

// A read error on standard input or a write error on standard output: it
// ends the program. Thrown where the failing call is made; the top level
// gives the terminal back, reports it and exits with streamFailureStatus.
struct StreamError {
  StandardStream stream;
  int error;  // the errno of the failing call
};

// The exit status after a failed standard stream.
inline constexpr int streamFailureStatus = 1;

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no descriptor the program opens later takes one of their numbers.
// Each is opened in the direction opposite to its use (standard input for
// writing, the outputs for reading), so that using it fails with EBADF as a
// closed descriptor would, instead of losing the bytes without a word. False
// when one of them cannot be opened, after a message on standard error
// (when that one is open) such as "powermod: /dev/null: No such file or
// directory".
bool openClosedStandardDescriptors();

// Standard input that cannot be read or standard output that cannot be
// written, with the reason (EBADF for one that is closed or open the wrong
// way, EISDIR for a directory as input); nothing when both can be used.
std::optional<StreamError> unusableStandardStream();

// "powermod: standard input: Is a directory", with its line end.
std::string streamErrorMessage(const StreamError& failure);

// Writes all of `text` on standard error, waiting while a non-blocking one
// takes nothing; nothing more can be done when that fails.
void writeStandardError(std::string_view text);

// The message on standard error.
void reportStreamError(const StreamError& failure);

// Closes standard output at the end of the run, so that an error the system
// kept back until then (a full disk on a network file system) is seen; a
// StreamError when there is one.
void closeStandardOutput();

}  // namespace terminal
