/*
 * Types operands at the prompts and checks what readOperands stores in the global operands and
 * what it leaves on the screen. All keys are queued before the call, with a refused text followed
 * by its replacement, since the entry asks again until it accepts. Tests that loop over several
 * texts clear the screen on each pass, so that the row numbers hold.
 */
#include "dialogue/operand_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "console/testing/console_fixture.h"

namespace dialogue {
namespace {

const std::string xPrompt = "  INTRODUCI IL NUMERO  x  E POI BATTI TASTO Invio : ";
const std::string qPrompt = "  INTRODUCI L'ESPONRNTE  q  E POI BATTI TASTO Invio : ";

class OperandEntryTest : public console::fixtures::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    // operands is global and outlives a test, so it is emptied to keep one test's values from
    // satisfying the next.
    operands = {};
  }
};

TEST_F(OperandEntryTest, AcceptedPairLeavesTheQLineOpen) {
  type("2\r10\r");
  readOperands();

  EXPECT_EQ(row(1), xPrompt + "2");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), qPrompt + "10");
  EXPECT_EQ(screen_.cursorRow(), 3);
  // The prompt fills 54 columns and "10" the next two, so the cursor waits in column 57.
  EXPECT_EQ(screen_.cursorColumn(), 57);
  EXPECT_EQ(colour(1, 1), 15);
  EXPECT_EQ(colour(3, 55), 15);

  EXPECT_EQ(operands.baseText.view(), "2");
  EXPECT_EQ(operands.baseValue, 2);
  EXPECT_EQ(operands.baseLength, 1);
  EXPECT_EQ(operands.baseDigits, "2");
  EXPECT_EQ(operands.exponentText.view(), "10");
  EXPECT_EQ(operands.exponentValue, 10);
  EXPECT_EQ(operands.exponentLength, 2);
}

TEST_F(OperandEntryTest, RefusedXIsAskedAgainBelowTheMessage) {
  // "12.0" and ".5E1" are whole numbers, but their point stands before the last position. "25E-1"
  // and "1E-3" have no point and are refused because the exponent cuts into digits that are not
  // zero.
  for (const char* refused : {"1.5", ".5", "1.2.3", "12.0", "25E-1", "1E-3", ".5E1"}) {
    console::clearScreen();
    type(std::string(refused) + "\r7\r3\r");
    readOperands();
    EXPECT_EQ(row(1), xPrompt + refused);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "introdurre x intero");
    EXPECT_EQ(row(4), xPrompt + "7") << refused;
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6), qPrompt + "3");
    EXPECT_EQ(colour(4, 1), 15);
    EXPECT_EQ(operands.baseValue, 7);
    // The digits are stored only on acceptance, while text, value and length are overwritten on
    // every pass.
    EXPECT_EQ(operands.baseDigits, "7");
  }
}

TEST_F(OperandEntryTest, RefusedQIsAskedAgainDirectlyBelowWithXKept) {
  for (const char* refused : {"2.5", "25E-1"}) {
    console::clearScreen();
    type(std::string("12\r") + refused + "\r4\r");
    readOperands();
    EXPECT_EQ(row(3), qPrompt + refused);
    // Unlike the refusal of x, this one puts no empty row above its message.
    EXPECT_EQ(row(4), "introdurre q intero");
    EXPECT_EQ(row(5), qPrompt + "4") << refused;
    EXPECT_EQ(operands.baseText.view(), "12");
    EXPECT_EQ(operands.baseValue, 12);
    EXPECT_EQ(operands.exponentValue, 4);
  }
}

TEST_F(OperandEntryTest, APointAtTheEndAndOtherFormsPass) {
  struct Case {
    const char* x;
    const char* q;
    double baseValue, exponentValue, baseLength;
    const char* digits;
  };
  // The point scan stops before the last character, so "12." and even "." pass. baseLength counts
  // typed characters, not digits: "1E20" has length 4 but 21 digits. "0002" is a plain digit
  // string and keeps its zeros.
  const Case cases[] = {
      {"12.", "10.", 12, 10, 3, "12"},
      {"12345678.", "1", 12345678, 1, 9, "12345678"},  // the limbs hold 12,345,678
      {".", "5", 0, 5, 1, "0"},                        // passes here, fails at the logarithm
      {"", "", 0, 0, 0, "0"},
      {"0002", "1E3", 2, 1000, 4, "0002"},
      {"1E20", "-5", 1e20, -5, 4, "100000000000000000000"},
  };
  for (const Case& c : cases) {
    console::clearScreen();
    type(std::string(c.x) + "\r" + c.q + "\r");
    readOperands();
    EXPECT_EQ(screen_.cursorRow(), 3) << c.x;  // no refusal message moved the q line down
    EXPECT_EQ(operands.baseText.view(), c.x);
    EXPECT_EQ(operands.baseValue, c.baseValue) << c.x;
    EXPECT_EQ(operands.baseLength, c.baseLength) << c.x;
    EXPECT_EQ(operands.baseDigits, c.digits) << c.x;
    EXPECT_EQ(operands.exponentValue, c.exponentValue) << c.q;
  }
}

}  // namespace
}  // namespace dialogue
