#!/usr/bin/env bash
# Starts or stops the Firebird server that the test suite uses on 127.0.0.1:3050.
#   start: stops the one this script started before, if any; creates the user KWDTAVO8
#          (password "mulv") in the server's security database while the server is down;
#          starts /usr/sbin/firebird as user firebird and waits until it listens.
#   stop:  ends the server this script started (TERM) and waits for it to exit.
# Run as root.
set -euo pipefail

SEGURANCA=/var/lib/firebird/3.0/system/security3.fdb
PASTA_ESTADO=/run/firebird3.0
ARQUIVO_PID=$PASTA_ESTADO/pel-servidor-teste.pid
REGISTRO=/tmp/pel-servidor-teste.log
PORTA=3050

escutando() {
  (exec 3<>"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null
}

para() {
  [ -f "$ARQUIVO_PID" ] || return 0
  local pid
  pid=$(cat "$ARQUIVO_PID")
  # Only the recorded process, and only while it is still the server.
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ]; then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "O servidor Firebird de teste (pid $pid) não terminou." >&2
      exit 1
    fi
  fi
  rm -f "$ARQUIVO_PID"
}

cria_usuario() {
  # Embedded access to the security database, so the server must be down.
  isql-fb -q -b -user SYSDBA "$SEGURANCA" >/dev/null <<'SQL'
CREATE OR ALTER USER KWDTAVO8 PASSWORD 'mulv' USING PLUGIN Srp;
COMMIT;
SQL
}

inicia() {
  para
  if escutando; then
    echo "A porta $PORTA já está em uso por outro processo; o servidor de teste não foi iniciado." >&2
    exit 1
  fi
  cria_usuario
  mkdir -p "$PASTA_ESTADO"
  chown firebird:firebird "$PASTA_ESTADO"
  setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird </dev/null >"$REGISTRO" 2>&1 &
  echo $! >"$ARQUIVO_PID"
  for _ in $(seq 1 100); do
    escutando && return 0
    if ! kill -0 "$(cat "$ARQUIVO_PID")" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "O servidor Firebird de teste não começou a escutar em 127.0.0.1:$PORTA; veja $REGISTRO." >&2
  para
  exit 1
}

case "${1:-}" in
  start) inicia ;;
  stop) para ;;
  *) echo "uso: $0 start|stop" >&2; exit 2 ;;
esac
