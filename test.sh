#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test (then again under the German
# locale, whose decimal separator is a comma), makes and checks the package,
# then runs the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVANTO_SANITIZE=ON
cmake --build build/test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test -j "$jobs" --output-on-failure
# Once more under a comma locale: no figure may depend on LC_NUMERIC.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --test-dir build/test -j "$jobs" --output-on-failure
# The package a user installs, made from this build's install rules (the
# published one comes from an optimised build: scripts/package.sh), with
# its file list, desktop entry and file types checked.
bash scripts/check-package.sh build/test
if [ -x fuzz/run.sh ]; then
  fuzz/run.sh "${BRIVANTO_FUZZ_SECONDS:-30}"
fi
