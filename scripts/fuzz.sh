#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each on its
# seed corpus under fuzz/corpus/<name without fuzz_>, then fuzzes briefly.
#   scripts/fuzz.sh            every seed once, then 5 seconds of fuzzing per target
#   scripts/fuzz.sh SECONDS    fuzzing time per target
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its fuzzer runtime come with the project's packages.
"$(dirname "$0")/deps.sh"

seconds=${1:-5}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRW_FUZZ=ON -DRW_WERROR=ON -DBUILD_TESTING=OFF -DRW_BENCH=OFF
targets=(fuzz_object_tree fuzz_feature fuzz_bmp_reader fuzz_preference_form fuzz_model_file fuzz_help_file
  fuzz_pixel_converter fuzz_library_file fuzz_plan_clipboard fuzz_tumble_slices fuzz_light_clipboard fuzz_surface_clipboard)
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target#fuzz_}
  build-fuzz/fuzz/"$target" "$seeds"/*
  # New inputs go to a scratch copy, so the committed seeds stay as they are.
  mkdir -p "$work/$target"
  cp "$seeds"/* "$work/$target"/
  build-fuzz/fuzz/"$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$work/" "$work/$target"
done
