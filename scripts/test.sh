#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The server tests use a Firebird server on 127.0.0.1:3050, started here and stopped on exit.
servidor_teste="$(pwd)/scripts/firebird-test-server.sh"
bash "$servidor_teste" start
trap 'bash "$servidor_teste" stop' EXIT
export PEL_SERVIDOR_TESTE=localhost
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
