#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "real/Real.h"
#include "real/RunTimeError.h"
#include "text/NumberText.h"
#include "text/StringSource.h"

namespace kyvadlo {
namespace {

// The code a read throws, 0 when it returns.
template <typename Read>
int errorCodeOf(const std::string& input, Read read) {
    StringSource in(input);
    try {
        read(in);
    } catch (const RunTimeError& e) {
        return e.code;
    }
    return 0;
}

// --- readReal

TEST(ReadReal, ValidTokens) {
    const struct {
        std::string input;
        double value;
    } cases[] = {
        {"0.01", 0.01},
        {"1e-2", 0.01},
        {"-.5", -0.5},
        {".", 0},
        {"+.", 0},
        {"5.", 5},
        {"+2", 2},
        {"2.5E-3", 0.0025},
        {"1e+5", 1e5},
        {"1E$A", 1e10},  // the exponent takes the integer syntax, hexadecimal too
        {"0.01 kg", 0.01},
        {"0.01\tkg", 0.01},
        {"  \t 3\r\n", 3},
        {"\r\n\r\n 7\r\n", 7},
        // Just under the largest real (1.70141183460314e38); their twins
        // 1.8e38 and 170141183461e27 fail.
        {"1.7e38", 1.7e38},
        {"170141183460e27", 1.7014118346e38},
        // Below the smallest real: 0, never a negative zero.
        {"1.5e-40", 0},
        {"-1.5e-40", 0},
        {"-0", 0},
        // Exponent and scale limits, each next to its failing twin below.
        {"1e-63", 0},
        {"0." + std::string(25, '0') + "1e63", 1e37},
        {"1e38", 1e38},
        {"1." + std::string(11, '0') + "e-63", 0},  // scale -74
        {"0.0e39", 0},
    };
    for (const auto& c : cases) {
        StringSource in(c.input);
        const Real v = readReal(in);
        EXPECT_EQ(v.value(), c.value) << '"' << c.input << '"';
        EXPECT_FALSE(v.value() == 0 && std::signbit(v.value()))
            << "negative zero from \"" << c.input << '"';
    }
}

TEST(ReadReal, InvalidTokensStopWith106) {
    const std::string cases[] = {
        // Characters that no real holds.
        "0.01kg", "1,5", "x", "$10", "0x10", "\xff",
        // Broken syntax.
        "+", "-", "e5", "1.2.3", "--1", "1e", "1e+", "1e1.5", "1e5.0", "1ee5",
        // Beyond the largest real.
        "1.8e38", "170141183461e27",
        // Exponent and scale limits.
        "0." + std::string(25, '0') + "1e64",  // exponent 64, though 1e38 would fit
        "1e-64",                               // exponent -64
        "1." + std::string(12, '0') + "e-63",  // scale -75
        "0e39",                                // scale 39
    };
    for (const auto& input : cases) {
        EXPECT_EQ(errorCodeOf(input, readReal), errc::invalidNumericFormat) << '"' << input << '"';
    }
}

// --- readMenuNumber

TEST(ReadMenuNumber, ValidTokensGiveTheLow8Bits) {
    const struct {
        const char* input;
        std::uint8_t value;
    } cases[] = {
        // The token, whatever stands around it.
        {"2", 2},
        {"  2  ", 2},
        {"2 3", 2},
        {"\r\n\r\n3\r\n", 3},
        // Signs, leading zeros and hexadecimal.
        {"+2", 2},
        {"0002", 2},
        {"$2", 2},
        {"$ff", 255},
        {"$101", 1},
        {"$FFFFFFFF", 255},  // -1
        {"-$FFFFFFFF", 1},   // -(-1)
        {"$7FFFFFFF", 255},
        // The low 8 bits, up to the limits of 32 bits.
        {"257", 1},
        {"-1", 255},
        {"-254", 2},
        {"2147483647", 255},
        {"-2147483648", 0},
    };
    for (const auto& c : cases) {
        StringSource in(c.input);
        EXPECT_EQ(readMenuNumber(in), c.value) << '"' << c.input << '"';
    }
}

TEST(ReadMenuNumber, InvalidTokensStopWith106) {
    const char* cases[] = {
        "1.0", "x", "12a", "2147483648", "-2147483649", "$100000000", "$",
        "$G",  "+", "-",   "- 2",        "2$",          "1e2",        "0x1",
    };
    for (const char* input : cases) {
        EXPECT_EQ(errorCodeOf(input, readMenuNumber), errc::invalidNumericFormat)
            << '"' << input << '"';
    }
}

// --- Token length: the readers take at most 32 (menu) and 64 (real)
// characters; the rest of the run stays unread and the end of the line
// discards it.

TEST(TokenLength, MenuNumberTakes32Characters) {
    StringSource in(std::string(31, '0') + "2abc\r\n7\r\n");
    EXPECT_EQ(readMenuNumber(in), 2);
    EXPECT_EQ(in.rest(), "7\r\n");
}

TEST(TokenLength, RealTakes64Characters) {
    StringSource in("2." + std::string(62, '0') + "x\r\n9\r\n");
    EXPECT_EQ(readReal(in).value(), 2);
    EXPECT_EQ(in.rest(), "9\r\n");
    // The cut comes before the syntax: here it leaves an 'e' without exponent.
    EXPECT_EQ(errorCodeOf("1." + std::string(61, '0') + "e5", readReal),
              errc::invalidNumericFormat);
}

// --- End of the data

TEST(EndOfData, GivesZeroWithoutError) {
    const struct {
        std::string input;
        std::string rest;  // a Ctrl-Z is never passed
    } cases[] = {
        {"", ""},
        {" \t\r\n\r\n", ""},
        {"\x1a"
         "5\r\n",
         "\x1a"
         "5\r\n"},
        {" \r\n\x1a 5", "\x1a 5"},
    };
    for (const auto& c : cases) {
        StringSource real(c.input);
        EXPECT_EQ(readReal(real).value(), 0);
        EXPECT_EQ(real.rest(), c.rest);
        StringSource menu(c.input);
        EXPECT_EQ(readMenuNumber(menu), 0);
        EXPECT_EQ(menu.rest(), c.rest);
    }
}

TEST(EndOfData, CtrlZEndsTheTokenAndTheLine) {
    StringSource in("5\x1a\r\n6\r\n");
    EXPECT_EQ(readReal(in).value(), 5);
    EXPECT_EQ(readReal(in).value(), 0);
    EXPECT_EQ(in.rest(), "\x1a\r\n6\r\n");
}

// --- The end-of-line step

TEST(SkipLineEnd, Table) {
    const struct {
        std::string input;
        std::string rest;
    } cases[] = {
        {"abc\r\nX", "X"},     {"abc\rX", "X"},      {"abc\nX", "X"},  // a lone LF ends a line too
        {"abc\r\n\nX", "\nX"},                                         // one LF only
        {"abc\n\rX", "\rX"},   {"\r\r\nX", "\r\nX"}, {"abc", ""},     {"ab\x1a\r\nX", "\x1a\r\nX"},
    };
    for (const auto& c : cases) {
        StringSource in(c.input);
        skipLineEnd(in);
        EXPECT_EQ(in.rest(), c.rest) << '"' << c.input << '"';
    }
}

// Four values, one a line, whatever the line ends.
TEST(SkipLineEnd, EveryLineEndReadsFourValues) {
    for (const std::string end : {"\r\n", "\r", "\n"}) {
        StringSource in("1" + end + "2 kg" + end + "3" + end + "4" + end);
        for (double expected : {1, 2, 3, 4}) {
            EXPECT_EQ(readReal(in).value(), expected);
        }
        EXPECT_EQ(in.rest(), "");
    }
}

TEST(SkipLineEnd, ReadTakesOneValueALine) {
    StringSource in(
        "0.01 2\r\n3\r\n\x1a"
        "4\r\n5\r\n");
    EXPECT_EQ(readReal(in).value(), 0.01);
    EXPECT_EQ(readReal(in).value(), 3);  // the 2 is never read
    EXPECT_EQ(readReal(in).value(), 0);  // Ctrl-Z: the data ends here
    EXPECT_EQ(readReal(in).value(), 0);
}

// --- readAnswerLetter

TEST(ReadAnswerLetter, FirstCharacterThenTheLineEnds) {
    const struct {
        std::string input;
        unsigned char letter;
        std::string rest;
    } cases[] = {
        {"ano\r\nX", 'a', "X"},
        {"A\r\nX", 'A', "X"},
        {" a\r\nX", ' ', "X"},
        // An empty line answers CR, and its LF ends it: no second line.
        {"\r\nX", 13, "X"},
        {"\r\n\r\nX", 13, "\r\nX"},
        {"", 26, ""},
    };
    for (const auto& c : cases) {
        StringSource in(c.input);
        EXPECT_EQ(readAnswerLetter(in), c.letter) << '"' << c.input << '"';
        EXPECT_EQ(in.rest(), c.rest) << '"' << c.input << '"';
    }
}

TEST(ReadAnswerLetter, EmptyLineThenAnswer) {
    StringSource in("\r\nn\r\n\r\n5\r\n");
    EXPECT_EQ(readAnswerLetter(in), 13);
    EXPECT_EQ(readAnswerLetter(in), 'n');
    EXPECT_EQ(readMenuNumber(in), 5);  // empty lines do not answer a number
    EXPECT_EQ(in.rest(), "");
}

}  // namespace
}  // namespace kyvadlo
