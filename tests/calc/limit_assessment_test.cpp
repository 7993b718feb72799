/*
 * Checks the message AssessResultLine builds from the result line and the typed PM text, and the
 * two functions that judge a single quantity, AssessedValueText and ExceedsLimit. The message
 * consists of a heading, a rule, one line per quantity with its limit, the rule again and a line
 * of verdicts, in code page 936 with "\r" as line end. As a side effect the call sets
 * state.PmNote, the PM part of the message. The tests write the result line by hand instead of
 * computing it, so that they can also use texts a computation would not give.
 */
#include "calc/limit_assessment.h"

#include <gtest/gtest.h>

#include <string>

#include "number/number_text.h"
#include "sheets/startup_contents.h"

namespace emission {
namespace {

// Expected texts in code page 936.
// 当前试验数据\t|   欧II标准要求\r
constexpr char kHeadingLine[] =
    "\xB5\xB1\xC7\xB0\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\t|   \xC5\xB7II\xB1\xEA\xD7\xBC\xD2\xAA\xC7\xF3\r";
// Fifteen times －, then \r.
constexpr char kRuleLine[] =
    "\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD\xA3\xAD"
    "\xA3\xAD\xA3\xAD\xA3\xAD\r";
// The limit columns: | CO≤4.0 g/kW.h and so on.
#define CO_LIMIT "\t| CO\xA1\xDC" "4.0 g/kW.h\r"
// The literals are split after \xDC because a hex escape takes in every hex digit that follows:
// "\xDC1" would be read as one escape and not as a byte followed by "1".
#define HC_LIMIT "\t| HC\xA1\xDC" "1.1 g/kW.h\r"
#define NOX_LIMIT "\t| NOX\xA1\xDC" "7.0 g/kW.h\r"
#define PM_LIMIT "\t| PM\xA1\xDC" "0.15 g/kW.h\r"
// 排放合格 (passes) and 排放超标 (exceeds).
#define PASSES "\xC5\xC5\xB7\xC5\xBA\xCF\xB8\xF1"
#define EXCEEDS "\xC5\xC5\xB7\xC5\xB3\xAC\xB1\xEA"

class LimitAssessmentTest : public ::testing::Test {
protected:
    void SetUp() override { FillStartupContents(book); }

    // Column 4 is left out on purpose: the assessment takes PM from state.PmText and not from the
    // cell of the result line.
    void SetResultLine(const std::string& co, const std::string& hc, const std::string& nox) {
        book.results.setText(1, 23, co);
        book.results.setText(2, 23, hc);
        book.results.setText(3, 23, nox);
        book.results.setText(5, 23, "g/kW.h");
    }

    // The last line of the message.
    static std::string VerdictOf(const std::string& message) {
        // The verdict line has no "\r" of its own, so the last one in the message ends the closing
        // rule. Without any "\r", npos + 1 wraps to 0 and the whole message is returned.
        return message.substr(message.rfind('\r') + 1);
    }

    Workbook book;
};

struct MessageCase {
    const char* name;
    const char* co;
    const char* hc;
    const char* nox;
    const char* pmText;
    std::string expectedPmNote;
    std::string expectedBody;  // the message between the heading and the closing rule
    std::string expectedVerdict;
};

// An empty PM text turns the PM value into a lone tab and drops the PM verdict, but the PM limit
// is still shown. The blanks belong to the expected bytes: three follow a passing CO verdict and
// two an exceeding one, while HC is followed by two either way.
TEST_F(LimitAssessmentTest, MessageByteForByte) {
    const MessageCase cases[] = {
        {"passing with PM", "CO:1.2345", "HC:0.5000", "NOx:6.9999", "0.12", "0.12 g/kW.h ",
         "1.2345 g/kW.h" CO_LIMIT "0.5000 g/kW.h" HC_LIMIT "6.9999 g/kW.h" NOX_LIMIT
         "0.12 g/kW.h " PM_LIMIT,
         "CO " PASSES "   HC " PASSES "  NOX " PASSES "  PM " PASSES " "},
        {"passing without PM", "CO:0.0000", "HC:1.0999", "NOx:-0.5000", "", "\t",
         "0.0000 g/kW.h" CO_LIMIT "1.0999 g/kW.h" HC_LIMIT "-0.5000 g/kW.h" NOX_LIMIT "\t" PM_LIMIT,
         "CO " PASSES "   HC " PASSES "  NOX " PASSES " "},
        {"failing with PM", "CO:4.0001", "HC:12.3457", "NOx:7.0001", "0.1501", "0.1501 g/kW.h ",
         "4.0001 g/kW.h" CO_LIMIT "12.3457 g/kW.h" HC_LIMIT "7.0001 g/kW.h" NOX_LIMIT
         "0.1501 g/kW.h " PM_LIMIT,
         "CO " EXCEEDS "  HC " EXCEEDS "  NOX " EXCEEDS "  PM " EXCEEDS " "},
        {"failing without PM", "CO:5.0000", "HC:0.1000", "NOx:1234.5678", "", "\t",
         "5.0000 g/kW.h" CO_LIMIT "0.1000 g/kW.h" HC_LIMIT "1234.5678 g/kW.h" NOX_LIMIT "\t" PM_LIMIT,
         "CO " EXCEEDS "  HC " PASSES "  NOX " EXCEEDS " "},
    };
    for (const MessageCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetResultLine(test.co, test.hc, test.nox);
        book.state.PmText = test.pmText;
        const std::string message = AssessResultLine(book);
        // One of the two arrays has to become a std::string first, since two char arrays cannot be
        // joined with +.
        EXPECT_EQ(message, kHeadingLine + std::string(kRuleLine) + test.expectedBody + kRuleLine +
                                test.expectedVerdict);
        EXPECT_EQ(book.state.PmNote, test.expectedPmNote);
    }
}

// 1.1 and 0.15 have no exact binary form, so this holds only as long as "1.1000" and the limit's
// own text convert to the same number.
TEST_F(LimitAssessmentTest, ValuesEqualToTheirLimitsPass) {
    SetResultLine("CO:4.0000", "HC:1.1000", "NOx:7.0000");
    book.state.PmText = "0.15";
    EXPECT_EQ(VerdictOf(AssessResultLine(book)),
              "CO " PASSES "   HC " PASSES "  NOX " PASSES "  PM " PASSES " ");
}

// The second call shows that the note is replaced and not kept from the run before.
TEST_F(LimitAssessmentTest, SetsPmNoteWithItsUnitOrATab) {
    SetResultLine("CO:1.0000", "HC:1.0000", "NOx:1.0000");
    book.state.PmText = "0.3";
    AssessResultLine(book);
    EXPECT_EQ(book.state.PmNote, "0.3 g/kW.h ");
    book.state.PmText.clear();
    AssessResultLine(book);
    EXPECT_EQ(book.state.PmNote, "\t");
}

struct FailureCase {
    const char* name;
    const char* co;
    const char* hc;
    const char* pmText;
    const char* expectedError;
};

// Each case with two bad texts shows which is read first: CO before HC, and HC before PM. The
// value begins after the first colon, so "CO::5" leaves ":5", which is no number.
TEST_F(LimitAssessmentTest, TextThatIsNoNumberRaisesConversionErrorInReadingOrder) {
    const FailureCase cases[] = {
        {"PM text on the result line", "CO:1.0000", "HC:1.0000", "abc",
         "'abc' is not a valid floating point value"},
        {"PM text with blank and letter", "CO:1.0000", "HC:1.0000", " 0.1x",
         "' 0.1x' is not a valid floating point value"},
        {"HC before PM", "CO:1.0000", "HC:1,5", "abc", "'1,5' is not a valid floating point value"},
        {"CO cell before any compute", "", "HC:x", "0.1", "'' is not a valid floating point value"},
        {"CO after its first colon only", "CO::5", "HC:1.0000", "",
         "':5' is not a valid floating point value"},
    };
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetResultLine(test.co, test.hc, "NOx:1.0000");
        book.state.PmText = test.pmText;
        // A marker that must survive the failure: the note is set only once the texts have been
        // converted, even when the PM text itself is the bad one.
        book.state.PmNote = "earlier";
        try {
            AssessResultLine(book);
            // Reached only if nothing was thrown. An exception of another type passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << "no ConversionError";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), test.expectedError);
        }
        EXPECT_EQ(book.state.PmNote, "earlier");
    }
}

struct CutCase {
    const char* name;
    const char* coCell;
    std::string expectedShown;
    std::string expectedCoVerdict;
};

// The message shows the first ten characters of a value. "1.23456E0019" is cut to "1.23456E00",
// which alone would read as 1.23456 and pass, yet the verdict follows from 1.23456E19. Likewise
// "4.00000000" would equal the limit, but the whole text lies above it.
TEST_F(LimitAssessmentTest, ShowsTheCutTextButJudgesTheWholeValue) {
    const CutCase cases[] = {
        {"cut exponent", "CO:1.23456E0019", "1.23456E00", "CO " EXCEEDS " "},
        {"cut last digit", "CO:4.000000001", "4.00000000", "CO " EXCEEDS " "},
        {"no colon", "3.999999999999", "3.99999999", "CO " PASSES "  "},
        {"cut to a lone sign", "CO:         -1", "         -", "CO " PASSES "  "},
    };
    SetResultLine("", "HC:1.0000", "NOx:1.0000");
    for (const CutCase& test : cases) {
        SCOPED_TRACE(test.name);
        book.results.setText(1, 23, test.coCell);
        const std::string message = AssessResultLine(book);
        // Where the CO line begins, right after heading and rule. Each sizeof counts the
        // terminating zero, hence the two subtractions.
        const std::size_t lineStart = sizeof(kHeadingLine) - 1 + sizeof(kRuleLine) - 1;
        EXPECT_EQ(message.substr(lineStart, message.find('\t', lineStart) - lineStart),
                  test.expectedShown + " g/kW.h");
        // Only the start of the verdict line is compared, because the HC and NOx verdicts follow
        // it.
        EXPECT_EQ(VerdictOf(message).substr(0, test.expectedCoVerdict.size()), test.expectedCoVerdict);
    }
}

// The first ten characters, "1.23456789", would convert, so the error and its text prove that the
// uncut value is the one converted.
TEST_F(LimitAssessmentTest, WholeTextThatIsNoNumberFailsEvenWhenItsCutIsOne) {
    SetResultLine("CO:1.23456789x", "HC:1.0000", "NOx:1.0000");
    try {
        AssessResultLine(book);
        ADD_FAILURE() << "no ConversionError";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'1.23456789x' is not a valid floating point value");
    }
}

std::string_view EuroIiLimit(LimitQuantity quantity) {
    // The enum value serves as index, so the order of LimitQuantity and that of a band's limits
    // must stay the same.
    return EuroIiLimits().bands.front().limits[static_cast<std::size_t>(quantity)];
}

TEST_F(LimitAssessmentTest, EachQuantityIsJudgedOnItsWholeValueText) {
    SetResultLine("CO:4.000000001", "1.1", "NOx:7,0000");
    book.state.PmText = " 0.15 ";
    const struct {
        LimitQuantity quantity;
        std::string text;
        char separator;
        bool exceeds;
    } cases[] = {
        {LimitQuantity::Co, "4.000000001", '.', true},  // beyond the ten characters the message shows
        {LimitQuantity::Hc, "1.1", '.', false},          // a cell without ":" is its whole text
        {LimitQuantity::Nox, "7,0000", ',', false},      // equal to the limit passes
        {LimitQuantity::Pm, " 0.15 ", '.', false},       // the PM text as typed
    };
    for (const auto& c : cases) {
        const std::string_view text = AssessedValueText(book, c.quantity);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ExceedsLimit(EuroIiLimit(c.quantity), text, c.separator), c.exceeds) << c.text;
    }
    EXPECT_TRUE(ExceedsLimit(EuroIiLimit(LimitQuantity::Pm), "0.1500001", '.'));
    // The same text passed above with a comma as separator: ExceedsLimit goes by the separator it
    // is given.
    EXPECT_THROW(ExceedsLimit(EuroIiLimit(LimitQuantity::Nox), "7,0000", '.'), ConversionError);
}

}  // namespace
}  // namespace emission
