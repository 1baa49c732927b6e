#!/usr/bin/env bash
# Builds the package a user installs, optimised, in build/package, checks it
# and, given the publisher's Ed25519 key, signs it for the program's update
# check (the signature beside it, with ".sig" added).
#   scripts/package.sh [publisher.pem]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Built with the flags Debian builds its own packages with (dpkg-buildflags:
# fortified C library calls, stack protector, read-only relocations); the
# Release build's own optimisation stays, and the debug information is left
# out, as the package strips it anyway.
export DEB_CFLAGS_MAINT_STRIP="-g -O2" DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRIVANTO_BUILD_TESTS=OFF -DBRIVANTO_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build/package
deb=$(bash scripts/check-package.sh build/package | tail -1)
if [ $# -ge 1 ]; then
  key=$1
  openssl pkeyutl -sign -rawin -inkey "$key" -in "$deb" -out "$deb.sig"
  openssl pkey -in "$key" -pubout -out "$deb.pub.pem"
  openssl pkeyutl -verify -rawin -pubin -inkey "$deb.pub.pem" -in "$deb" -sigfile "$deb.sig" >/dev/null
  rm -f "$deb.pub.pem"
  echo "$deb.sig"
fi
echo "$deb"
