#!/usr/bin/env bash
# Sourced by the scripts that time builds side by side (compare_parse_number.sh,
# compare_with_commit.sh): the builds run in turn, round by round, the order turning each round, so
# that other work on the machine weighs on all of them alike; the figures to go by are the medians
# of the per-round ratios.

# alternate_rounds ROUNDS MEASURE VARIANT...: runs "MEASURE VARIANT" for every variant in every
# round and prints each line that it prints ("NAME VALUE") as "ROUND VARIANT NAME VALUE".
alternate_rounds() {
  local rounds=$1 measure=$2 round i variant
  shift 2
  local variants=("$@")
  for round in $(seq "$rounds"); do
    for i in "${!variants[@]}"; do
      variant=${variants[$(((round + i) % ${#variants[@]}))]}
      "$measure" "$variant" | awk -v round="$round" -v variant="$variant" '{ print round, variant, $0 }'
    done
  done
}

# ns_per_item: reads a Google Benchmark CSV report and prints "NAME NANOSECONDS" per benchmark that
# counts items, the time per item.
ns_per_item() {
  awk -F, '$1 ~ /^"BM_/ && $7 != "" { name = $1; gsub(/"/, "", name); print name, 1e9 / $7 }'
}

# An awk function for the summaries: median(list), the median of a blank-separated list of numbers.
# shellcheck disable=SC2034  # used by the scripts that source this file
median_awk='
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }'

# ratios_to BASE NEW: reads the "ROUND VARIANT NAME VALUE" lines of alternate_rounds for the two
# variants and prints each round's figures with the ratio NEW / BASE, then for each NAME the medians
# of the figures and of the per-round ratios, with the lowest and the highest ratio.
ratios_to() {
  awk -v base="$1" -v new="$2" "$median_awk"'
    { if (!($3 in seen)) { seen[$3] = 1; names[++count] = $3 }
      value[$1, $2, $3] = $4; if ($1 > last) last = $1 }
    END {
      for (r = 1; r <= last; ++r) {
        printf "round %d %38s %12s %12s %9s\n", r, "", base, new, new "/" base
        for (k = 1; k <= count; ++k) {
          n = names[k]; b = (r, base, n) in value ? value[r, base, n] : 0; v = (r, new, n) in value ? value[r, new, n] : 0
          shown = "-"
          if (b > 0) {
            ratio = v / b; ratios[n] = ratios[n] " " ratio; shown = sprintf("%.3f", ratio)
            if (!(n in low) || ratio < low[n]) low[n] = ratio
            if (!(n in high) || ratio > high[n]) high[n] = ratio
          }
          if ((r, base, n) in value) figures[n, base] = figures[n, base] " " b
          if ((r, new, n) in value) figures[n, new] = figures[n, new] " " v
          printf "  %-44s %12.4g %12.4g %9s\n", n, b, v, shown
        }
      }
      printf "\nmedians of %d rounds %26s %12s %12s %9s  lowest-highest ratio\n", last, "", base, new, new "/" base
      for (k = 1; k <= count; ++k) {
        n = names[k]
        printf "  %-44s %12.4g %12.4g %9s  %s\n", n, median(figures[n, base]), median(figures[n, new]),
               n in low ? sprintf("%.3f", median(ratios[n])) : "-", n in low ? sprintf("%.3f-%.3f", low[n], high[n]) : ""
      }
    }'
}
