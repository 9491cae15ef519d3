#!/bin/sh
# Builds the corpus from the test fixtures and runs the fuzz target.
#   tests/fuzz/run.sh FUZZER SECONDS [libFuzzer options...]
# The corpus starts from every .ll fixture, the example, and a few generated
# modules, each as text and as bitcode; new inputs go to a scratch copy.
# The run forks and goes on after a fault; at the end every input that it
# saved is sorted by tests/fuzz/triage.py: faults in LLVM's own readers (it
# trusts sizes and records found in the input) are listed, any fault in
# quelmar's code fails the run. Saved inputs stay in fuzz-artifacts/.
set -eu
fuzzer=$1
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
artifacts=$PWD/fuzz-artifacts
rm -rf "$artifacts"
mkdir -p "$artifacts"
i=0
for f in $(find "$top/tests" "$top/examples" -name '*.ll' | sort); do
  i=$((i + 1))
  cp "$f" "$work/corpus/fixture$i.ll"
  /usr/lib/llvm-19/bin/llvm-as "$f" -o "$work/corpus/fixture$i.bc" 2>/dev/null || true
done
for seed in 1 2 3 4; do
  python3 "$top/bench/genmodule.py" --seed $seed --functions 2 --blocks 4 --insts 3 \
    > "$work/corpus/generated$seed.ll"
  /usr/lib/llvm-19/bin/llvm-as "$work/corpus/generated$seed.ll" -o "$work/corpus/generated$seed.bc"
done
LSAN_OPTIONS=suppressions=$top/tests/lsan.supp \
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} \
  "$fuzzer" -seed=1 -max_total_time="$seconds" -max_len=16384 -timeout=20 \
    -rss_limit_mb=2048 -fork=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -ignore_crashes=1 -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$@" "$work/corpus" 2> "$work/log" || true
tail -n 4 "$work/log"
set -- "$artifacts"/*
[ -e "$1" ] || { echo "no faults found"; exit 0; }
python3 "$top/tests/fuzz/triage.py" "$fuzzer" "$@"
