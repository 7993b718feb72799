/*
 * Checks the PDF writer at byte level: number and string formatting first, then a four-object file
 * whose cross-reference table is parsed back and followed to the objects. A number from reserve()
 * may be used in references before its object is written, but finish() throws if a reserved number
 * is still unwritten.
 */
#include "report/pdf_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <stdexcept>
#include <string>

namespace emission::report {
namespace {

// Three decimals at most, trailing zeros dropped: 2.8346456693 gives 2.835. A negative value that
// rounds to zero loses its sign, values beyond 1e9 in size are clamped, and NaN becomes 0.
TEST(PdfFile, NumbersAreFixedPointWithinTheReadersRange) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {3, "3"},
        {12.5, "12.5"},    {-0.125, "-0.125"},
        {0.0004, "0"},     {-0.0004, "0"},
        {0.0005, "0.001"}, {2.8346456693, "2.835"},
        {1e20, "1000000000"}, {-std::numeric_limits<double>::infinity(), "-1000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendPdfNumber(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

// U+1F600 does not fit one 16-bit unit, so it appears as the surrogate pair D83D DE00.
TEST(PdfFile, TextStringsAreUtf16WithTheByteOrderMark) {
    EXPECT_EQ(PdfTextString(u"A报\U0001F600"), "<FEFF004162A5D83DDE00>");
}

// Every object the cross-reference table lists starts where the table says; the trailer points at
// the table; objects refer to each other by the numbers reserved before they were written.
TEST(PdfFile, TheCrossReferenceTablePointsAtEveryObject) {
    PdfFile file;
    const int catalog = file.reserve(), pages = file.reserve(), information = file.reserve();
    // The stream gets number 4 but is written first, so file order (4, 2, 1, 3) differs from table
    // order.
    file.stream(file.reserve(), "/Filter /FlateDecode", Deflate("0 0 m 10 10 l S"));
    file.object(pages, "<< /Type /Pages /Kids [] /Count 0 >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    file.object(information, "<< /Title " + PdfTextString(u"报告") + " >>");
    const std::string pdf = file.finish(catalog, information);

    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    const std::size_t table = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    const std::string head = "xref\n0 5\n0000000000 65535 f \n";
    ASSERT_EQ(pdf.compare(table, head.size(), head), 0) << pdf.substr(table);
    for (int object = 1; object <= 4; ++object) {
        // Each entry is exactly 20 bytes, so object 3 starts 40 bytes after the head.
        const std::string line = pdf.substr(table + head.size() + 20 * static_cast<std::size_t>(object - 1), 20);
        ASSERT_EQ(line.substr(10), " 00000 n \n") << line;
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0)
            << object;
    }
    // Size 5 counts the free entry 0 with the four objects; \1 requires both halves of the ID to
    // be equal.
    EXPECT_TRUE(std::regex_search(pdf, std::regex("trailer\n<< /Size 5 /Root 1 0 R /Info 3 0 R "
                                                  "/ID \\[<([0-9A-F]{32})> <\\1>\\] >>\nstartxref\n")))
        << pdf.substr(pdf.find("trailer"));
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

TEST(PdfFile, AnObjectReservedButNeverWrittenIsAFault) {
    PdfFile file;
    const int catalog = file.reserve(), information = file.reserve();
    file.object(catalog, "<< /Type /Catalog >>");
    EXPECT_THROW(file.finish(catalog, information), std::logic_error);
}

}  // namespace
}  // namespace emission::report
