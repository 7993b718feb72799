#!/usr/bin/env bash
# Sourced by the scripts that set this checkout beside an earlier commit
# (scripts/compare_batch_outputs.sh, bench/compare_with_commit.sh). The commit's files are taken
# out with git archive into a folder of their own. Each side has one build folder per arithmetic
# path, build-compare-x87 and build-compare-software, directly in its source folder and configured
# alike (RelWithDebInfo, tests and benchmarks configured, ccache), and only the targets asked for are
# built. As both sides' build folders lie at the same depth below their sources, ccache (whose
# base_dir makes the paths relative) finds the files that are the same on both sides.

# extract_commit COMMIT FOLDER: puts the commit's files in FOLDER, unless they are there already
# (its full hash in FOLDER/.commit), so that a second run builds nothing anew.
extract_commit() {
  local commit folder=$2
  commit=$(git -C "$EMISSION_ROOT" rev-parse --verify "$1^{commit}")
  if [ "$(cat "$folder/.commit" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    git -C "$EMISSION_ROOT" archive "$commit" | tar -x -C "$folder"
    echo "$commit" >"$folder/.commit"
  fi
}

# build_targets SOURCE_FOLDER PATH TARGET...: builds the targets in SOURCE_FOLDER/build-compare-PATH,
# PATH being x87 or software.
build_targets() {
  local source=$1 path=$2
  shift 2
  local soft
  case $path in
    x87) soft=OFF ;;
    software) soft=ON ;;
    *) echo "unknown arithmetic path $path" >&2; return 2 ;;
  esac
  echo "-- building $* ($path) in $source" >&2
  cmake -S "$source" -B "$source/build-compare-$path" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DEMISSION_BENCH=ON -DEMISSION_BUILD_BATCH=ON -DEMISSION_SOFT_EXTENDED="$soft" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build "$source/build-compare-$path" --target "$@" >/dev/null
}

# built_program SOURCE_FOLDER PATH NAME: the path of the program NAME in that build folder, wherever
# in the build tree its CMake list puts it.
built_program() {
  local found
  found=$(find "$1/build-compare-$2" -name "$3" -type f -perm -u+x -print -quit)
  if [ -z "$found" ]; then
    echo "no $3 in $1/build-compare-$2" >&2
    return 1
  fi
  echo "$found"
}

EMISSION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
