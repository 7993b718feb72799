#!/usr/bin/env bash
# ParseNumber per kind of text (bench/parse_number_bench.cpp) with this code's x87 unit and
# software extended format, beside the code of an earlier checkout: the three programs are
# compiled alike and run in turn, round by round, the order turning each round, so that other
# work on the machine weighs on all three alike. Prints the time per text of every round with the
# round's ratios, then the median of the per-round ratios.
# Usage: bench/compare_parse_number.sh BASE_FOLDER [ROUNDS]
#   BASE_FOLDER: the earlier code, checked out apart (git worktree add --detach FOLDER COMMIT), from
#   a commit with the number library in src/number/ (the benchmark includes it from there)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/rounds.sh"
base=$(cd "${1:?usage: $0 BASE_FOLDER [ROUNDS]}" && pwd)
rounds=${2:-9}
out=$root/build-bench-parse
mkdir -p "$out"

configure=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMISSION_BUILD_UI=OFF -DEMISSION_BUILD_BATCH=OFF
           -DBUILD_TESTING=OFF -DEMISSION_BENCH=OFF --no-warn-unused-cli)
command -v ccache >/dev/null && configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build_core() {  # source folder, build folder, options
  cmake -S "$1" -B "$2" "${configure[@]}" "${@:3}" >/dev/null
  cmake --build "$2" --target emission_core >/dev/null
}
compile() {  # program, source folder, build folder, options
  local libraries=("$3/src/libemission_core.a")
  [ -f "$3/src/number/libemission_number.a" ] && libraries+=("$3/src/number/libemission_number.a")
  c++ -std=c++20 -O2 -g -DNDEBUG -fno-fast-math "${@:4}" -I"$2/src" -I"$root/tests/number" \
    "$root/bench/parse_number_bench.cpp" "$root/tests/number/number_text_reference.cpp" \
    "${libraries[@]}" -lbenchmark_main -lbenchmark -pthread -o "$out/parse_number_bench-$1"
}
build_core "$base" "$base/build-bench-parse"
build_core "$root" "$out/core-x87"
build_core "$root" "$out/core-software" -DEMISSION_SOFT_EXTENDED=ON
compile base "$base" "$base/build-bench-parse"
compile x87 "$root" "$out/core-x87"
compile software "$root" "$out/core-software" -DEMISSION_SOFT_EXTENDED

measure() {  # program
  "$out/parse_number_bench-$1" --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null | ns_per_item
}
alternate_rounds "$rounds" measure base x87 software | awk "$median_awk"'
  { split($3, part, "/"); kind = part[2]; if (!(kind in seen)) { seen[kind] = 1; kinds[++count] = kind }
    ns[$1, $2, part[1], kind] = $4; last = $1 }
  END {
    print "ns per text, round by round (ParseNumber: base x87 software; strtold: base x87 software),"
    print "then the round'"'"'s ratios x87/base software/base x87/strtold software/strtold"
    for (k = 1; k <= count; ++k) {
      kind = kinds[k]
      for (r = 1; r <= last; ++r) {
        p = "BM_ParseNumber"; s = "BM_strtold"
        line = sprintf("%-15s round %2d  %6.1f %6.1f %6.1f | %6.1f %6.1f %6.1f |", kind, r,
                       ns[r, "base", p, kind], ns[r, "x87", p, kind], ns[r, "software", p, kind],
                       ns[r, "base", s, kind], ns[r, "x87", s, kind], ns[r, "software", s, kind])
        if (ns[r, "base", p, kind] > 0) {
          a = ns[r, "x87", p, kind] / ns[r, "base", p, kind]; b = ns[r, "software", p, kind] / ns[r, "base", p, kind]
          line = line sprintf(" %5.2f %5.2f", a, b); vb[kind] = vb[kind] " " a; sb[kind] = sb[kind] " " b
        } else {
          line = line "     -     -"
        }
        a = ns[r, "x87", p, kind] / ns[r, "x87", s, kind]; b = ns[r, "software", p, kind] / ns[r, "software", s, kind]
        line = line sprintf(" %5.2f %5.2f", a, b); vs[kind] = vs[kind] " " a; ss[kind] = ss[kind] " " b
        print line
      }
    }
    print ""
    print "median of the per-round ratios: x87/base software/base x87/strtold software/strtold"
    for (k = 1; k <= count; ++k) {
      kind = kinds[k]
      printf "%-15s %5s %5s %5.2f %5.2f\n", kind, vb[kind] == "" ? "-" : sprintf("%5.2f", median(vb[kind])),
             sb[kind] == "" ? "-" : sprintf("%5.2f", median(sb[kind])), median(vs[kind]), median(ss[kind])
    }
  }'
