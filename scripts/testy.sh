#!/usr/bin/env bash
# Builds everything and runs all tests: first a normal build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the tests of the threaded reading under
# ThreadSanitizer. Missing Debian packages (those of the program and those of the tests) are
# installed first: directly as root, through sudo as another user. Every build treats a warning in
# our code as an error (OSTRZEZENIA_JAKO_BLEDY).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --testy
JOBS=$(nproc)
# The test servers stop however the suite ends (a failure, an interrupt).
zatrzymaj_serwery() {
  for b in build build-asan; do
    bash tests/serwer/stop.sh "$b/serwer-firebird" || true
  done
}
trap zatrzymaj_serwery EXIT

# The test builds keep line tables only (-g1): enough for a backtrace and for a sanitizer's report,
# and a fifth less compile time than full debug information. They link with gold, which takes 1.4 s
# where the default linker takes 2.3 s for a test program. All three compile each target's files in
# batches of up to 16 (unity build): a third less time, as the common headers are read once per
# batch. A plain CMake build (the default) still compiles file by file, which shows a file that
# compiles only after another of its batch.
SZYBKO=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
ZBIORCZO=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DOSTRZEZENIA_JAKO_BLEDY=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${SZYBKO[@]}" "${ZBIORCZO[@]}"
cmake --build build -j"$JOBS"
(cd build && ctest --output-on-failure -j"$JOBS")

cmake -S . -B build-asan -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DOSTRZEZENIA_JAKO_BLEDY=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${SZYBKO[@]}" "${ZBIORCZO[@]}"
cmake --build build-asan -j"$JOBS"
# Leak detection on, with the Firebird client's own lifetime allocations suppressed (tests/lsan.supp).
# intercept_tls_get_addr=0: the engine plugin and the character set library are loaded with dlopen
# and keep thread-local data in blocks that glibc allocates with malloc. The sanitizer runtime of
# GCC 12 takes such a block for an old glibc's block with a header when it lies 16 bytes past a page
# boundary, reads a wild range from that "header" and, when a thread that holds it is still alive at
# exit, LeakSanitizer's stop-the-world pass crashes scanning it ("Tracer caught signal 11"). Without
# the interception the blocks are still found: LeakSanitizer treats what the dynamic linker
# allocates as live and scans it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j"$JOBS")

# The reading of both projects runs in worker threads: its tests (the equivalence of the readers on
# random pairs, the run on them, many threaded readings with stops) once more under ThreadSanitizer.
# Only these, to keep the CI time short; the embedded engine's own code is not instrumented.
cmake -S . -B build-tsan -DSANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DOSTRZEZENIA_JAKO_BLEDY=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${SZYBKO[@]}" "${ZBIORCZO[@]}"
cmake --build build-tsan -j"$JOBS" --target test_strumien
# The engine holds more locks at once than the deadlock detector can follow; see tests/tsan.supp.
export TSAN_OPTIONS="halt_on_error=1:detect_deadlocks=0:suppressions=$PWD/tests/tsan.supp"
# ThreadSanitizer maps its shadow memory at fixed addresses: with address-space randomisation a
# library can land there now and then ("ThreadSanitizer failed to allocate ... errno: 12", seen once
# in four clean runs), so the test runs without it where the kernel allows.
BEZ_ASLR=()
if setarch "$(uname -m)" -R true 2>/dev/null; then BEZ_ASLR=(setarch "$(uname -m)" -R); fi
# Even so ThreadSanitizer's own runtime failed once to map its shadow memory ("failed to allocate
# 0x1ec9ffffff000 bytes ... errno: 12", a size beyond the address space) in a clean run whose
# three neighbours passed: that failure, and only that one with no report of ThreadSanitizer's
# about the program, runs the test once more. A race or any other failure fails the suite.
tsan_log="$PWD/build-tsan/test_strumien.log"
tsan_test() { (cd build-tsan && "${BEZ_ASLR[@]}" ctest --output-on-failure -R '^test_strumien$') >"$tsan_log" 2>&1; }
if tsan_test; then
  cat "$tsan_log"
else
  cat "$tsan_log"
  if grep -q "ThreadSanitizer failed to allocate" "$tsan_log" && ! grep -q "WARNING: ThreadSanitizer" "$tsan_log"; then
    echo "ThreadSanitizer could not map its own memory: the test runs once more"
    tsan_test || { cat "$tsan_log"; exit 1; }
    cat "$tsan_log"
  else
    exit 1
  fi
fi
