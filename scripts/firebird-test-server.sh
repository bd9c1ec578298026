#!/usr/bin/env bash
# Starts or stops the Firebird server that the test suite uses on 127.0.0.1:3050.
#   start: stops the one this script started before, if any; creates the user KWDTAVO8
#          (password "mulv") in the server's security database while the server is down;
#          starts /usr/sbin/firebird as user firebird with a configuration of its own and waits
#          until it listens; when it does not, says why.
#   stop:  ends the server this script started (TERM), waits for it to exit and removes its
#          folder.
# The server's configuration and output live in a private temporary folder: the system's
# firebird.conf binds the server to "localhost", which /etc/hosts may map to ::1 alone or
# first, while the tests connect to 127.0.0.1.
# Run as root.
set -euo pipefail

SEGURANCA=/var/lib/firebird/3.0/system/security3.fdb
RAIZ_FIREBIRD=/usr/lib/x86_64-linux-gnu/firebird/3.0
PASTA_ESTADO=/run/firebird3.0
ARQUIVO_PID=$PASTA_ESTADO/pel-servidor-teste.pid
ARQUIVO_PASTA=$PASTA_ESTADO/pel-servidor-teste.pasta
ENDERECO=127.0.0.1
PORTA=3050

escutando() {
  (exec 3<>"/dev/tcp/$ENDERECO/$PORTA") 2>/dev/null
}

remove_pasta() {
  [ -f "$ARQUIVO_PASTA" ] || return 0
  local pasta
  pasta=$(cat "$ARQUIVO_PASTA")
  case "$pasta" in
    /tmp/pel-servidor-teste.*) rm -rf -- "$pasta" ;;
  esac
  rm -f "$ARQUIVO_PASTA"
}

para() {
  if [ -f "$ARQUIVO_PID" ]; then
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
  fi
  remove_pasta
}

cria_usuario() {
  # Embedded access to the security database, so the server must be down.
  if ! isql-fb -q -b -user SYSDBA "$SEGURANCA" >/dev/null <<'SQL'
CREATE OR ALTER USER KWDTAVO8 PASSWORD 'mulv' USING PLUGIN Srp;
COMMIT;
SQL
  then
    echo "Não foi possível criar o usuário KWDTAVO8 em $SEGURANCA; o servidor de teste não foi iniciado." >&2
    exit 1
  fi
}

# The Firebird root as the server sees it through FIREBIRD: the system's files, but a
# firebird.conf of its own that binds the test address and port.
prepara_configuracao() {
  local pasta=$1
  local item
  for item in "$RAIZ_FIREBIRD"/*; do
    case "$(basename "$item")" in
      firebird.conf | intl) ;;
      *) ln -s "$item" "$pasta/" ;;
    esac
  done
  # The character sets' module is named from the root and compared by its real path: a
  # link to the system's folder is loaded once and then not found again, so it is copied.
  mkdir "$pasta/intl"
  cp "$RAIZ_FIREBIRD/intl/libfbintl.so" "$pasta/intl/"
  ln -s "$RAIZ_FIREBIRD/intl/fbintl.conf" "$pasta/intl/"
  grep -viE '^[[:space:]]*(RemoteBindAddress|RemoteServicePort)[[:space:]]*=' "$RAIZ_FIREBIRD/firebird.conf" \
    >"$pasta/firebird.conf"
  printf '\n# Test server: where the test suite connects.\nRemoteBindAddress = %s\nRemoteServicePort = %s\n' \
    "$ENDERECO" "$PORTA" >>"$pasta/firebird.conf"
}

explica_falha() {
  local registro=$1 motivo=$2
  {
    echo "O servidor Firebird de teste não começou a escutar em $ENDERECO:$PORTA: $motivo"
    if [ -s "$registro" ]; then
      echo "Saída do servidor ($registro):"
      tail -n 20 "$registro"
    fi
    local escutas
    escutas=$(ss -Hltnp "sport = :$PORTA" 2>/dev/null || true)
    [ -z "$escutas" ] || printf 'Escutando na porta %s:\n%s\n' "$PORTA" "$escutas"
  } >&2
}

inicia() {
  para
  if escutando; then
    echo "A porta $PORTA de $ENDERECO já está em uso por outro processo; o servidor de teste não foi iniciado." >&2
    exit 1
  fi
  if [ ! -x /usr/sbin/firebird ] || [ ! -f "$RAIZ_FIREBIRD/firebird.conf" ]; then
    echo "O servidor Firebird 3 não está instalado (execute scripts/install-deps.sh)." >&2
    exit 1
  fi
  cria_usuario
  mkdir -p "$PASTA_ESTADO"
  chown firebird:firebird "$PASTA_ESTADO"
  local pasta registro pid
  pasta=$(mktemp -d /tmp/pel-servidor-teste.XXXXXX)
  echo "$pasta" >"$ARQUIVO_PASTA"
  chgrp firebird "$pasta"
  chmod 0750 "$pasta"
  prepara_configuracao "$pasta"
  registro=$pasta/servidor.log
  FIREBIRD=$pasta setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird \
    </dev/null >"$registro" 2>&1 &
  pid=$!
  echo "$pid" >"$ARQUIVO_PID"
  for _ in $(seq 1 100); do
    escutando && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      local codigo=0
      wait "$pid" || codigo=$?
      explica_falha "$registro" "o processo terminou (código $codigo)."
      rm -f "$ARQUIVO_PID"
      exit 1
    fi
    sleep 0.1
  done
  explica_falha "$registro" "nenhuma conexão foi aceita em 10 segundos."
  para
  exit 1
}

case "${1:-}" in
  start) inicia ;;
  stop) para ;;
  *) echo "uso: $0 start|stop" >&2; exit 2 ;;
esac
