#include "sheets/gas_basis.h"

#include <gtest/gtest.h>

#include "sheets/startup_contents.h"

namespace emission {
namespace {

TEST(GasBasisTest, EachGasHasItsOwnFlag) {
    Workbook book;
    FillStartupContents(book);
    EXPECT_EQ(BasisOf(book, Gas::Co), 1);  // CO starts on the wet basis
    EXPECT_EQ(BasisOf(book, Gas::Hc), 0);
    EXPECT_EQ(BasisOf(book, Gas::Nox), 0);

    SetBasis(book, Gas::Co, 0);
    SetBasis(book, Gas::Hc, 1);
    SetBasis(book, Gas::Nox, -1);  // an edit of the selector's text that picks no item
    EXPECT_EQ(book.state.CoBasis, 0);
    EXPECT_EQ(book.state.HcBasis, 1);
    EXPECT_EQ(book.state.NoxBasis, -1);
    EXPECT_EQ(BasisOf(book, Gas::Co), 0);
    EXPECT_EQ(BasisOf(book, Gas::Hc), 1);
    EXPECT_EQ(BasisOf(book, Gas::Nox), -1);
}

}  // namespace
}  // namespace emission
