#!/usr/bin/env bash
# `cmake --install` from a tree that was configured but not built (as the
# demo leaves it, building admin alone) stops before it copies anything and
# says what to build.
#   unbuiltinstall.sh SOURCE_FOLDER WORK_FOLDER
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

cmake -S "$source" -B "$work/tree" -G Ninja -DVERBANTA_BENCHMARKS=OFF >/dev/null
if cmake --install "$work/tree" --prefix "$work/prefix" >"$work/out" 2>&1; then
    echo "the install of an unbuilt tree succeeded"
    exit 1
fi
grep -q "Nothing was installed" "$work/out" || { cat "$work/out"; echo "no reason given"; exit 1; }
grep -q "Build the whole tree first: cmake --build" "$work/out" || { cat "$work/out"; echo "no command given"; exit 1; }
if [ -e "$work/prefix" ] && [ -n "$(find "$work/prefix" -mindepth 1 -print -quit)" ]; then
    find "$work/prefix"
    echo "the refused install left files in its prefix"
    exit 1
fi
