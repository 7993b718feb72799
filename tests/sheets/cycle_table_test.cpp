/*
 * Pins the tables of the three engine test cycles by exact comparison: which speed and load each
 * mode runs at, in which order, and which mode is rated speed at full load.
 */
#include "sheets/cycle_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace emission {
namespace {

using enum EngineSpeed;
using Points = std::vector<OperatingPoint>;

TEST(CycleTable, NominalOperatingPointsOfTheThreeCycles) {
    EXPECT_EQ(Cycle13().operatingPoints,
              (Points{{Idle, 0}, {Intermediate, 10}, {Intermediate, 25}, {Intermediate, 50}, {Intermediate, 75},
                      {Intermediate, 100}, {Idle, 0}, {Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 25},
                      {Rated, 10}, {Idle, 0}}));
    EXPECT_EQ(Cycle8().operatingPoints, (Points{{Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 10},
                                                {Intermediate, 100}, {Intermediate, 75}, {Intermediate, 50},
                                                {Idle, 0}}));
    EXPECT_EQ(Cycle5().operatingPoints, (Points{{Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 25}, {Rated, 10}}));
}

TEST(CycleTable, RatedFullLoadModeOfEachCycle) {
    // Mode numbers count from 1 in table order: the 13-mode list has {Rated, 100} as its eighth
    // entry, after seven idle and intermediate ones, while the other two lists start with it.
    EXPECT_EQ(RatedFullLoadMode(Cycle13()), 8);
    EXPECT_EQ(RatedFullLoadMode(Cycle8()), 1);
    EXPECT_EQ(RatedFullLoadMode(Cycle5()), 1);
}

}  // namespace
}  // namespace emission
