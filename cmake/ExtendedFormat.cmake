# Chooses how the core computes in the 80-bit extended format: through long double where that
# is the x87 format (fast), in software everywhere else or when EMISSION_SOFT_EXTENDED is on.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384 &&
              std::numeric_limits<long double>::min_exponent == -16381);
int main() { return 0; }
]] EMISSION_HAVE_X87_LONG_DOUBLE)

option(EMISSION_SOFT_EXTENDED "Compute in the software extended format even where long double is x87" OFF)
if(NOT EMISSION_HAVE_X87_LONG_DOUBLE)
  set(EMISSION_SOFT_EXTENDED ON CACHE BOOL "No x87 long double on this target" FORCE)
endif()
if(EMISSION_SOFT_EXTENDED)
  message(STATUS "Extended format: software")
else()
  message(STATUS "Extended format: x87 long double")
endif()
