#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_*.cpp) with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build/fuzz and runs each for its share
# of SECONDS. libFuzzer's output goes to build/fuzz/<target>.log; one line
# per target is printed. Exits non-zero when a target fails to build or
# finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
out=build/fuzz
mkdir -p "$out"
cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -g -O1 -ffp-contract=off -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Ioptimiser -Iapp -Iplatform/text -Iplatform/barcode)
# The optimiser, the list file text, the RTF reader, the delimited and CSV
# text and the barcode encoder, the Qt-free sources the targets read.
library=(optimiser/*.cpp app/ListFormat.cpp app/RtfText.cpp platform/text/DelimitedText.cpp app/CsvFormat.cpp
         platform/barcode/Code39.cpp)
# The barcode encoder's library.
libs=(-lzint)

targets=(fuzz/fuzz_*.cpp)
count=${#targets[@]}
share=$(( seconds / count ))
(( share >= 1 )) || share=1

# Every source is compiled once, on every core; the library's objects are
# then linked into each target.
objects=$out/objects
rm -rf "$objects"
mkdir -p "$objects"
object_of() { echo "$objects/$(echo "$1" | tr / _).o"; }
for source in "${library[@]}" "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= $(nproc) )); do wait -n || true; done
  "$cxx" "${flags[@]}" -c "$source" -o "$(object_of "$source")" >"$(object_of "$source").log" 2>&1 &
done
wait
library_objects=()
for source in "${library[@]}"; do
  object=$(object_of "$source")
  if [ ! -f "$object" ]; then
    echo "fuzz library: $source failed to build (see $object.log)"
    exit 1
  fi
  library_objects+=("$object")
done

status=0
for source in "${targets[@]}"; do
  name=$(basename "$source" .cpp)
  binary=$out/$name
  log=$out/$name.log
  object=$(object_of "$source")
  if [ ! -f "$object" ] || ! "$cxx" "${flags[@]}" "$object" "${library_objects[@]}" "${libs[@]}" -o "$binary" >"$log" 2>&1; then
    echo "$name: build failed (see $log and $object.log)"
    status=1
    continue
  fi
  corpus=$out/corpus-$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  if "$binary" -max_total_time="$share" -print_final_stats=1 -artifact_prefix="$out/$name-" \
       "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
    echo "$name: ok, ${runs:-?} runs in ${share}s, ${cov:-cov: ?}, corpus $(ls "$corpus" | wc -l)"
  else
    echo "$name: CRASH (see $log and $out/$name-*)"
    status=1
  fi
done
exit $status
