// A paste at a prompt: 200 KB arriving at once are taken as fast as the
// terminal delivers them (the screen drawn when the keys run out, not once
// per key), and the line and the last screen are those of the same keys
// typed one by one.
#include <gtest/gtest.h>

#include <string>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

std::string digits(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + (i * 7 + i / 10) % 10);
  return text;
}

std::vector<std::string> screenRows(const PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(session.rowText(row));
  return rows;
}

// The line holds 255 characters; the rest of the paste is refused with
// beeps, and x of 255 digits is more than the text store holds.
TEST(PasteTest, APasteAtTheXPromptEndsAsTheSameKeysTypedOneByOne) {
  const std::string paste = digits(200 * 1024);
  PtySession pasted(powermodCommand());
  ASSERT_TRUE(pasted.waitForEntry(baseEntryRow, baseEntryColumn));
  pasted.type(paste + "\r");
  ASSERT_TRUE(pasted.waitForText(10, closingPrompt));
  EXPECT_GE(pasted.bellCount(), 1);

  PtySession typed(powermodCommand());
  ASSERT_TRUE(typed.waitForEntry(baseEntryRow, baseEntryColumn));
  for (std::size_t i = 0; i < 256; ++i) {
    const std::size_t shown = typed.output().size();
    typed.type(paste.substr(i, 1));
    ASSERT_TRUE(typed.waitUntil([&] { return typed.output().size() > shown; }, "the key echoed or refused"));
  }
  EXPECT_EQ(typed.bellCount(), 1) << "the 256th key refused";
  typed.type("\r");
  ASSERT_TRUE(typed.waitForText(10, closingPrompt));
  EXPECT_EQ(screenRows(pasted), screenRows(typed));
  EXPECT_EQ(pasted.rowText(4), basePrompt + paste.substr(0, 80 - basePrompt.size()));
}

}  // namespace
}  // namespace e2e
