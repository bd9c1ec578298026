#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite headless: under the default
# locale, under pt_BR.UTF-8 (whose decimal separator is a comma), and once more built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/. Every run goes to its end;
# the script fails when any of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz="$(pwd)"
# The machine's shared temporary folders, whose modes (1777) the run must leave as it found them.
modos_temporarias() { stat -c '%n %a' /tmp /var/tmp | tr '\n' ' '; }
modos_antes=$(modos_temporarias)
bash scripts/install-deps.sh
bash scripts/build.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPEL_SANITIZERS=ON >/dev/null
cmake --build build-asan -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# The server tests use a Firebird server of this run's own, on 127.0.0.1 and a free port,
# started here and stopped on exit (an interruption included); the system's Firebird service,
# if it runs, is left alone. The tests connect to PEL_SERVIDOR_TESTE ("127.0.0.1/<port>") and
# may suspend and resume the server's process, PEL_SERVIDOR_TESTE_PID.
servidor_teste="$raiz/scripts/firebird-test-server.sh"
pasta_servidor=$(bash "$servidor_teste" start)
trap 'bash "$servidor_teste" stop "$pasta_servidor"' EXIT
trap 'exit 130' INT TERM HUP
PEL_SERVIDOR_TESTE=$(cat "$pasta_servidor/servidor")
PEL_SERVIDOR_TESTE_PID=$(cat "$pasta_servidor/pid")
export PEL_SERVIDOR_TESTE PEL_SERVIDOR_TESTE_PID

falhas=()
# roda <name> <build folder> [VAR=value...]: the whole suite of that build under that environment.
roda() {
  local nome="$1" pasta="$2"
  shift 2
  echo "=== Tests: $nome"
  if ! (cd "$pasta" && env "$@" ctest --output-on-failure -j"$(nproc)" --timeout 600); then
    falhas+=("$nome")
  fi
}

roda "default locale" build
roda "pt_BR.UTF-8" build LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
# Any finding, a leak included, ends the test that made it with its stack. The leak check
# does not follow the dynamic thread-local blocks of the modules loaded at run time (the
# database client): this compiler's checker misreads them in a thread that was running before
# they were loaded (the program's signal thread) and ends the process with "Tracer caught
# signal 11" instead of a report.
roda "AddressSanitizer and UndefinedBehaviorSanitizer" build-asan \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

modos_depois=$(modos_temporarias)
echo "Modes of the shared temporary folders: before: $modos_antes; after: $modos_depois"
[ "$modos_depois" = "$modos_antes" ] || falhas+=("the modes of /tmp and /var/tmp changed")

if [ ${#falhas[@]} -gt 0 ]; then
  printf 'Failed: %s\n' "${falhas[@]}" >&2
  exit 1
fi
echo "All test runs passed."
