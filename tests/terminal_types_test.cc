// What the terminal and its locale can show. A terminal that takes no
// control sequences (TERM unset, empty or dumb) gets the plain transcript of
// a redirected output and is read line by line as typed; NO_COLOR turns the
// colours off and nothing else; at a terminal the characters outside ASCII
// go out in the locale's character set, while a redirected output keeps the
// PC's code page 437 bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "powermod_dialogue.h"
#include "pty_session.h"
#include "redirected_run.h"

namespace e2e {
namespace {

// 2 and 50000: the size warning, whose "più" lies outside ASCII.
const std::string redirectedWarning = "2\n50000\n";

// Waits until the plain transcript shows `text` for the `count`th time.
testing::AssertionResult waitForOutput(PtySession& session, const std::string& text, int count = 1) {
  return session.waitUntil(
      [&] {
        int seen = 0;
        for (std::size_t at = session.output().find(text); at != std::string::npos;
             at = session.output().find(text, at + 1))
          ++seen;
        return seen >= count;
      },
      "\"" + text + "\" shown " + std::to_string(count) + " times");
}

class PlainTerminalTest : public testing::TestWithParam<std::string> {};

TEST_P(PlainTerminalTest, ThePlainTranscriptAndLinesAsTyped) {
  PtySession session(powermodCommand(), PtyOptions{.environment = {GetParam()}});
  // The terminal's own line editing: the slip is taken back with Backspace
  // (DEL, its erase key), and each CR arrives as LF.
  ASSERT_TRUE(waitForOutput(session, basePrompt));
  session.type("29\x7f\r");
  ASSERT_TRUE(waitForOutput(session, exponentPrompt));
  session.type("50000\r");
  ASSERT_TRUE(waitForOutput(session, basePrompt, 2));
  session.type("2\r");
  ASSERT_TRUE(waitForOutput(session, exponentPrompt, 2));
  session.type("10\r");
  ASSERT_TRUE(waitForOutput(session, "? "));
  session.type("\r");
  ASSERT_TRUE(waitForOutput(session, " ? "));
  session.type("\r");
  const std::optional<ExitStatus> status = session.waitForExit();
  ASSERT_TRUE(status.has_value()) << session.describe();
  EXPECT_EQ(*status, ExitStatus::exited(0));
  const std::string& output = session.output();
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << session.describe();
  EXPECT_TRUE(session.modesUnchanged());
  // Each entry once, as the terminal showed it with its Enter (the
  // terminal's CR LF for it, the program's CR LF made CR CR LF); the glyphs
  // in UTF-8.
  EXPECT_NE(output.find(basePrompt + "29\b \b\r\n\r\r\n" + exponentPrompt + "50000\r\n\r\r\n"), std::string::npos)
      << session.describe();
  EXPECT_NE(output.find(" introdurre pertanto valori pi\u00f9 piccoli"), std::string::npos) << output;
  EXPECT_NE(output.find("\r\r\n    1024 \r\r\n"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Terms, PlainTerminalTest, testing::Values("TERM=dumb", "TERM", "TERM="),
                         [](const testing::TestParamInfo<std::string>& info) {
                           if (info.param == "TERM") return std::string("Unset");
                           return info.param == "TERM=" ? std::string("Empty") : std::string("Dumb");
                         });

// Ctrl+C is the terminal's interrupt key there: the break report, without a
// closing prompt to wait at.
TEST(PlainTerminalTest, CtrlCIsABreak) {
  PtySession session(powermodCommand(), PtyOptions{.environment = {"TERM=dumb"}});
  ASSERT_TRUE(waitForOutput(session, basePrompt));
  session.type("12\x03");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(130)) << session.describe();
  EXPECT_NE(session.output().find("*Break*"), std::string::npos);
  EXPECT_EQ(session.output().find(closingPrompt), std::string::npos);
}

// Every SGR sequence the program sent, by its parameters.
std::vector<std::string> sgrParameters(const std::string& output) {
  std::vector<std::string> found;
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sgr); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

TEST(NoColorTest, NoColourAndEverythingElseKept) {
  PtySession session(powermodCommand(), PtyOptions{.environment = {"NO_COLOR=1"}});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  EXPECT_EQ(session.rowText(2), titleLine);
  EXPECT_TRUE(session.textInColour(2, defaultColour));
  EXPECT_TRUE(session.textInColour(4, defaultColour));
  session.type("2\r10\r\r");
  ASSERT_TRUE(session.waitForEntry(repeatEntryRow, repeatEntryColumn));
  EXPECT_EQ(session.rowText(13), "    1024");
  EXPECT_TRUE(session.backgroundEverywhere(defaultColour));
  session.type("\r");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0));
  for (const std::string& parameters : sgrParameters(session.output())) {
    EXPECT_TRUE(parameters == "0" || parameters.empty()) << "SGR " << parameters;
  }
  EXPECT_TRUE(session.modesUnchanged());
}

// NO_COLOR set but empty counts as unset.
TEST(NoColorTest, EmptyIsUnset) {
  PtySession session(powermodCommand(), PtyOptions{.environment = {"NO_COLOR="}});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  EXPECT_TRUE(session.textInColour(2, lightGreen));
}

// The ISO 8859 locales are made for the test with localedef, in a
// directory of the test process's own (LOCPATH), removed at its end;
// without localedef and the locale sources (Debian's locales, which
// tools/bootstrap installs) those cases are skipped, and fail under CI=true,
// where they must run.
class MadeLocales {
 public:
  MadeLocales() : path_(std::filesystem::temp_directory_path() / ("powermod-e2e-locales-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    for (const char* charmap : {"ISO-8859-1", "ISO-8859-15"}) {
      const std::string command = "localedef -i it_IT -f " + std::string(charmap) + " " +
                                  (path_ / ("it_IT." + std::string(charmap))).string() + " >/dev/null 2>&1";
      made_ = made_ && std::system(command.c_str()) == 0;
    }
  }
  ~MadeLocales() { std::filesystem::remove_all(path_); }
  MadeLocales(const MadeLocales&) = delete;
  MadeLocales& operator=(const MadeLocales&) = delete;

  // The directory, or "" when the locales could not be made.
  std::string directory() const { return made_ ? path_.string() : std::string(); }

 private:
  std::filesystem::path path_;
  bool made_ = true;
};

std::string localeDirectory() {
  static const MadeLocales locales;
  return locales.directory();
}

struct LocaleCase {
  const char* name;
  std::string locale;
  std::string piu;  // "più" as the terminal gets it
  // A key: è as the keyboard sends it, and what the screen gets for it ("":
  // refused with a beep).
  std::string typedE;
  std::string shownE;
  // A key whose character code page 437 lacks, refused with a beep; "" for
  // none (UTF-8 drops such a character without a word).
  std::string refusedKey;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

bool runsInCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

class LocaleCharsetTest : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    changes = environment();
    if (!changes.empty()) return;
    if (runsInCi()) FAIL() << "localedef cannot make " << GetParam().locale << " (tools/bootstrap installs locales)";
    GTEST_SKIP() << "localedef cannot make " << GetParam().locale;
  }

  std::vector<std::string> changes;

 private:
  std::vector<std::string> environment() {
    const std::string& locale = GetParam().locale;
    if (!locale.starts_with("it_IT")) return {"LC_ALL=" + locale};
    if (localeDirectory().empty()) return {};
    return {"LC_ALL=" + locale, "LOCPATH=" + localeDirectory()};
  }
};

TEST_P(LocaleCharsetTest, TheScreenInTheLocalesCharacterSet) {
  PtySession session(powermodCommand(), PtyOptions{.environment = changes});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("2\r50000\r");
  ASSERT_TRUE(session.waitForEntry(18, 53));
  const std::string& output = session.output();
  EXPECT_NE(output.find("pi" + GetParam().piu), std::string::npos) << session.describe();
  if (GetParam().piu != "\u00f9") {
    EXPECT_EQ(output.find("\u00f9"), std::string::npos) << "no UTF-8";
  }
}

// The keyboard types in the locale's set too. (The emulator reads UTF-8, so
// the echo is looked for in the bytes the program wrote.)
TEST_P(LocaleCharsetTest, TypedCharactersInTheLocalesCharacterSet) {
  PtySession session(powermodCommand(), PtyOptions{.environment = changes});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  const std::size_t before = session.output().size();
  const auto echoed = [&](const std::string& bytes) {
    return session.output().find(bytes, before) != std::string::npos;
  };
  session.type(GetParam().typedE + "1");
  const std::string& shown = GetParam().shownE;
  ASSERT_TRUE(session.waitUntil([&] { return echoed("1") && (shown.empty() || echoed(shown)); }, "the keys echoed"));
  EXPECT_EQ(session.bellCount(), shown.empty() ? 1 : 0);
  if (GetParam().refusedKey.empty()) return;
  const int bells = session.bellCount();
  session.type(GetParam().refusedKey + "2");
  EXPECT_TRUE(session.waitUntil([&] { return echoed("2") && session.bellCount() == bells + 1; }, "a beep"));
}

TEST_P(LocaleCharsetTest, ATerminalWithoutControlSequencesToo) {
  changes.push_back("TERM=dumb");
  PtySession session(powermodCommand(), PtyOptions{.environment = changes});
  ASSERT_TRUE(waitForOutput(session, basePrompt));
  session.type("2\r");
  ASSERT_TRUE(waitForOutput(session, exponentPrompt));
  session.type("50000\r");
  ASSERT_TRUE(waitForOutput(session, basePrompt, 2));
  EXPECT_NE(session.output().find(" introdurre pertanto valori pi" + GetParam().piu + " piccoli"), std::string::npos)
      << session.describe();
}

// Scripts and saved transcripts rely on the PC's bytes, whatever the locale.
TEST_P(LocaleCharsetTest, ARedirectedOutputKeepsCodePage437) {
  const RedirectedResult result =
      runRedirected(powermodCommand(), redirectedWarning, RedirectedOptions{.environment = changes});
  EXPECT_NE(result.output.find(" introdurre pertanto valori pi\x97 piccoli"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleCharsetTest,
                         testing::Values(LocaleCase{"Utf8", "C.UTF-8", "\u00f9", "\u00e8", "\u00e8", ""},
                                         LocaleCase{"Ascii", "C", "u", "\xe8", "", "\xa4"},
                                         LocaleCase{"Latin1", "it_IT.ISO-8859-1", "\xf9", "\xe8", "\xe8", "\xa4"},
                                         LocaleCase{"Latin9", "it_IT.ISO-8859-15", "\xf9", "\xe8", "\xe8", "\xa4"}),
                         [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
