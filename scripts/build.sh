#!/usr/bin/env bash
# Configures and builds into build/ (the program is build/qlnf-settings).
# Optimised as shipped, with line tables only for debug information: enough
# for a backtrace, and much less for the compiler and linker to write.
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
# Ninja runs the test programs' compiles beside the library's; a folder made
# earlier keeps the generator it was made with.
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$(nproc)"
