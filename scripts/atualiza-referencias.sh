#!/usr/bin/env bash
# Rewrites the golden reference texts of the report tests from what the reports produce now,
# then runs those tests against them. Review the change with `git diff` before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j3 --target atualiza-referencias
