#!/usr/bin/env bash
# Installs what is missing, builds Brivanto Pro optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIVANTO_BUILD_TESTS=OFF
cmake --build build/release --target brivanto
exec build/release/app/brivanto "$@"
