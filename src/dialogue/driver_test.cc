/*
 * Runs the whole dialogue on typed keys and compares what it leaves behind, either the redirected
 * bytes or the rows and colours of the screen. The keys are queued before the run, because
 * runCalculator never returns: it leaves by an exception, which runToTheEnd turns into an Ending.
 * Two tests let the keys run out on purpose, so that the program stops with inputPastEndOfFile at
 * the x entry they want to look at.
 */
#include "dialogue/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "bignum/limb_stores.h"
#include "console/failure.h"
#include "console/program_end.h"
#include "console/testing/console_fixture.h"

namespace dialogue {
namespace {

const std::string title = " ---------------------------- CALCOLO DI x^q ----------------------------------";
const std::string xPrompt = "  INTRODUCI IL NUMERO  x  E POI BATTI TASTO Invio : ";
// Compared letter by letter with the output, so the spelling has to stay that of the dialogue's
// own text.
const std::string qPrompt = "  INTRODUCI L'ESPONRNTE  q  E POI BATTI TASTO Invio : ";

// How the program ended: normally (with an exit status) or by a failure.
struct Ending {
  bool normal = false;
  // Stays -1 after a failure, so that a failed run cannot pass for exit status 0.
  int status = -1;
  console::FailureCode failure{};
};

class DriverTest : public console::fixtures::ConsoleFixture {
 protected:
  // Needs no return behind the try block, as runCalculator is [[noreturn]]. An exception of
  // another type passes through and fails the test.
  Ending runToTheEnd() {
    try {
      runCalculator();
    } catch (const console::ProgramExit& exit) {
      return Ending{true, exit.status, {}};
    } catch (const console::Failure& failure) {
      return Ending{false, -1, failure.code};
    }
  }

  // The redirected output with the computing time, which depends on the
  // clock, replaced by T.
  std::string transcript() const {
    // The match stops at the carriage return, so the replacement cannot swallow the lines after
    // the time.
    static const std::regex time("calcolo: [^\r]* secondi");
    return std::regex_replace(stream_.pending(), time, "calcolo: T secondi");
  }
};

TEST_F(DriverTest, RedirectedDialogueOfARefusedAndAnAcceptedPair) {
  useStream();
  // 2^50000 is estimated at floor(15051.49...) + 1 = 15052 digits and refused, so x is asked
  // again. 2^10 passes, the empty line shows the result in one go, and "n" ends the program.
  type("2\r50000\r2\r10\r\rn\r");
  const Ending ending = runToTheEnd();
  EXPECT_TRUE(ending.normal);
  EXPECT_EQ(ending.status, 0);

  const std::string crlf = "\r\n";
  // \x8A and \x97 are single output bytes. The blank after each ends the escape, which would
  // otherwise take in any hexadecimal digit that followed.
  const std::string expected =
      crlf + title + crlf + crlf + xPrompt + "2" + crlf + crlf + qPrompt + "50000" + crlf + crlf +
      " cifre di 2  ^  50000 : 15052 " + crlf + crlf + " ATTENZIONE !" + crlf + crlf +
      " il valore 2 ^ 50000  \x8A troppo grande" + crlf + crlf +
      " il valore x ^ q da introdurre deve avere al massimo 14000 cifre" + crlf + crlf +
      " introdurre pertanto valori pi\x97 piccoli o di x o di q" + crlf + crlf + xPrompt + "2" + crlf + crlf + qPrompt +
      "10" + crlf + crlf + " cifre di 2  ^  10 : 4 " + crlf + crlf +
      crlf +  // the line between the binary digits of q and the exponentiation
      " " + std::string(78, '-') + crlf + " se si vuole vedere tutto in una volta il valore completo di 2 ^ 10 " +
      crlf + " battere solo il tasto Invio" + crlf + crlf +
      " se invece si vuole vedere il valore di 2 ^ 10 a gruppi susseguentisi di" + crlf +
      " di 7 cifre  alla volta battere sulla tastiera 123 e quindi ripetutamente" + crlf + " il tasto Invio " + crlf +
      crlf + "? " + crlf + crlf + std::string(31, ' ') + "2 ^ 10 =" + crlf + crlf + "    1024 " + crlf + crlf +
      " cifre di 2 ^ 10 : 4 " + crlf + crlf + "tempo effettivo di calcolo: T secondi" + crlf + crlf + crlf +
      "SE VUOI UN ALTRO ELENCO DI NUMERI PREMI TASTO s E QUINDI TASTO Invio" + crlf + crlf +
      "SE INVECE VUOI TERMINARE PREMI SOLO TASTO Invio " + crlf + crlf + " ? n" + crlf;
  EXPECT_EQ(transcript(), expected);
}

// The limit at 10^q, whose raw estimate is q exactly: 10^14000 (14001
// digits) is computed and shown, 10^14001 refused with the warning.
TEST_F(DriverTest, TenToTheFourteenThousandIsComputedAndOneMoreRefused) {
  useStream();
  type("10\r14000\r\r\r");
  Ending ending = runToTheEnd();
  EXPECT_TRUE(ending.normal);
  const std::string computed = stream_.pending();
  // Three line ends in a row mean that no warning came between the estimate and the computation.
  EXPECT_NE(computed.find(" cifre di 10  ^  14000 : 14001 \r\n\r\n\r\n"), std::string::npos);
  EXPECT_EQ(computed.find("ATTENZIONE"), std::string::npos);
  // 14001 digits are 2000 groups of seven and one digit over, so the leading group is a lone 1,
  // followed by a group of zeros.
  EXPECT_NE(computed.find(std::string(31, ' ') + "10 ^ 14000 =\r\n\r\n       1 " + std::string(7, '0') + " "),
            std::string::npos);
  EXPECT_NE(computed.find(" cifre di 10 ^ 14000 : 14001 \r\n"), std::string::npos);

  // A fresh stream keeps the first run's result out of the searches below.
  stream_ = console::StreamOutput();
  useStream();
  type("10\r14001\r");
  ending = runToTheEnd();
  EXPECT_EQ(ending.failure, console::FailureCode::inputPastEndOfFile);  // at the x entry asked again
  const std::string refused = stream_.pending();
  EXPECT_NE(refused.find(" cifre di 10  ^  14001 : 14002 \r\n\r\n ATTENZIONE !"), std::string::npos) << refused;
  EXPECT_NE(refused.find(" il valore 10 ^ 14001  \x8A troppo grande"), std::string::npos);
  // The heading above a result ends in " =", so its absence shows that the computation was
  // skipped.
  EXPECT_EQ(refused.find(" =\r\n"), std::string::npos) << "no result shown";
  EXPECT_TRUE(refused.ends_with(xPrompt)) << refused.substr(refused.size() - 200);
}

TEST_F(DriverTest, FailuresStrikeBeforeTheirLine) {
  struct Case {
    const char* keys;
    std::string endOfOutput;
  };
  // 0^3 fails before the estimate prints even a line end, so the q line is still open. 5^0 gets
  // its estimate, floor(0) + 1 = 1, and fails after it. For 100^1E308 the product is 2 × 1E308,
  // above the largest double, about 1.8E308.
  const Case cases[] = {
      {"0\r3\r", qPrompt + "3"},                     // log of x: no estimate line
      {"5\r0\r", " cifre di 5  ^  0 : 1 \r\n\r\n"},  // log of q: no line for the engine
      {"100\r1E308\r", qPrompt + "1E308"},           // estimate beyond a double
  };
  for (const Case& c : cases) {
    stream_ = console::StreamOutput();
    useStream();
    type(c.keys);
    const Ending ending = runToTheEnd();
    EXPECT_FALSE(ending.normal) << c.keys;
    const std::string& bytes = stream_.pending();
    // Without this guard a shorter output would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GE(bytes.size(), c.endOfOutput.size());
    EXPECT_EQ(bytes.substr(bytes.size() - c.endOfOutput.size()), c.endOfOutput) << c.keys;
  }
}

TEST_F(DriverTest, OnlySOrSStartsANewCycleOnAClearedScreen) {
  // The last answer shows that blanks around the letter do not count.
  for (const char* answer : {"s", "S", " s "}) {
    type(std::string("2\r10\r\r") + answer + "\r");
    // The new cycle's x entry finds the input at its end.
    const Ending ending = runToTheEnd();
    EXPECT_EQ(ending.failure, console::FailureCode::inputPastEndOfFile) << answer;
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), title) << answer;
    EXPECT_EQ(colour(2, 2), 10);
    EXPECT_EQ(row(3), "");
    // row gives the line without its trailing blanks, hence the prompt without its last one.
    EXPECT_EQ(row(4), xPrompt.substr(0, xPrompt.size() - 1));
    for (int r = 5; r <= console::Screen::rowCount; ++r) EXPECT_EQ(row(r), "") << answer << " row " << r;
    // The first cycle computed 1024 and the second stops at its x entry, so zeros here show that
    // the limbs are cleared before new operands are typed.
    EXPECT_TRUE(
        std::all_of(std::begin(bignum::resultLimbs), std::end(bignum::resultLimbs), [](double l) { return l == 0; }));
    EXPECT_TRUE(
        std::all_of(std::begin(bignum::baseLimbs), std::end(bignum::baseLimbs), [](double l) { return l == 0; }));
  }
}

TEST_F(DriverTest, AnyOtherAnswerEndsWithStatusZeroAndLeavesTheScreen) {
  // "si", "SI" and "ss" begin with the right letter but still end the program: the whole answer
  // counts, not its first character.
  for (std::string answer : {"", "si", "SI", "n", "ss"}) {
    type("2\r10\r\r" + answer + "\r");
    const Ending ending = runToTheEnd();
    EXPECT_TRUE(ending.normal) << answer;
    EXPECT_EQ(ending.status, 0);
    // Enter has moved the cursor to the next line, so the answer stands one row above it.
    EXPECT_EQ(row(screen_.cursorRow() - 1), answer.empty() ? " ?" : " ? " + answer);
  }
}

}  // namespace
}  // namespace dialogue
