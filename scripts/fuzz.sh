#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer, UBSan) in a
# build directory of their own and runs each one for a bounded time, starting from its seed
# corpus. Inputs the fuzzers find are kept in BUILD_DIR/fuzz-corpus, never in the repository;
# an input that breaks a target is written to BUILD_DIR/fuzz-findings and fails the run.
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET [extra cmake args...]]
# (SECONDS_PER_TARGET defaults to 8: about a minute in all; BREKO_JOBS limits the build's jobs)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]}
seconds=${2:-8}
shift $(($# < 2 ? $# : 2))
targets=(scanner_fuzz assembly_fuzz source_file_fuzz recovery_format_fuzz edit_line_fuzz
         edit_number_fuzz line_editor_fuzz program_fuzz key_decoder_fuzz)

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing" >&2; exit 2; }
done

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREKO_FUZZ=ON -DBREKO_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link "$@" >/dev/null
cmake --build "$build_dir" --target breko_fuzz -j"${BREKO_JOBS:-$(nproc)}"

mkdir -p "$build_dir/fuzz-findings"
status=0
for target in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/$target
  work=$build_dir/fuzz-corpus/$target
  mkdir -p "$work"
  case $target in
    scanner_fuzz|assembly_fuzz) dictionary=(-dict=tests/fuzz/source.dict) ;;
    source_file_fuzz|recovery_format_fuzz|key_decoder_fuzz) dictionary=() ;;
    *) dictionary=(-dict=tests/fuzz/keys.dict) ;;
  esac
  # Inputs as long as what each target's input stands for: a line of 80 characters, a text of
  # 201 lines, a file a little past 206 lines of 80 bytes, a recovery file a little past its
  # largest, a field's keys, a session of keys.
  # The key streams are used in full from the start (-len_control=0): libFuzzer's slow growth
  # kept them near 70 bytes, too short to reach the commands behind a few menus.
  case $target in
    scanner_fuzz) lengths=(-max_len=128) ;;
    assembly_fuzz) lengths=(-max_len=6000) ;;
    source_file_fuzz) lengths=(-max_len=20000) ;;
    recovery_format_fuzz) lengths=(-max_len=16000) ;;
    edit_line_fuzz|edit_number_fuzz) lengths=(-max_len=400) ;;
    key_decoder_fuzz) lengths=(-max_len=2048) ;;
    line_editor_fuzz|program_fuzz) lengths=(-max_len=3000 -len_control=0) ;;
  esac
  echo "fuzzing $target for ${seconds}s" >&2
  # -timeout: one input that takes this long is a hang; -rss_limit_mb: one that grows without
  # bound is a leak of its own kind.
  if ! "$build_dir/tests/fuzz/$target" "$work" "$seeds" "${dictionary[@]}" "${lengths[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build_dir/fuzz-findings/$target-" >"$build_dir/fuzz-$target.log" 2>&1; then
    echo "fuzz.sh: $target found a fault; see $build_dir/fuzz-$target.log" >&2
    tail -n 40 "$build_dir/fuzz-$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$build_dir/fuzz-$target.log" >&2 || true
  fi
done
exit $status
