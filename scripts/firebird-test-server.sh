#!/usr/bin/env bash
# A Firebird server for one test run, apart from the system's Firebird: the Debian package's own
# service may be running (bound to "localhost", i.e. ::1 and/or 127.0.0.1, port 3050, owning the
# system's security database), and other runs may have servers of their own.
#
#   start [MODE] Makes a folder for this server, /tmp/pel-servidor-teste.XXXXXX, and prints its
#                path on stdout. The folder holds:
#                  raiz/           the Firebird root the server sees through FIREBIRD: links to the
#                                  system's files and a firebird.conf of its own that binds
#                                  127.0.0.1 and the port chosen, with the security database below;
#                                  with MODE (Super, SuperClassic or Classic) it also sets that
#                                  ServerMode, else the server runs in the system's mode;
#                  security3.fdb   a copy of the system's security database, in which the user
#                                  KWDTAVO8 (password "mulv") is created before the server starts;
#                  lock/, tmp/     the server's lock and temporary folders (FIREBIRD_LOCK,
#                                  FIREBIRD_TMP), so that nothing is shared with another engine
#                                  (but the log, /var/log/firebird, whose place is built in);
#                  servidor        the host as the tests name it: "127.0.0.1/<port>";
#                  pid             the server's process id;
#                  servidor.log    the server's output.
#                The port is a free one, chosen at start (another is tried when a process takes it
#                first). The server is /usr/sbin/firebird run as user firebird; start returns once
#                that very process listens, and says why when it does not.
#   stop FOLDER  Ends the server of that folder (TERM, then CONT in case a test left it stopped;
#                KILL when it has not ended 30 seconds later) and removes the folder. Only that
#                pid, and only while it is still the server started with that folder: nothing
#                else is ever signalled.
#
# scripts/test.sh exports PEL_SERVIDOR_TESTE (the contents of "servidor") and
# PEL_SERVIDOR_TESTE_PID (of "pid") to the tests; a test may suspend the server with
# kill -STOP and must resume it with kill -CONT.
# Run as root.
set -euo pipefail

SEGURANCA_SISTEMA=/var/lib/firebird/3.0/system/security3.fdb
# The system's Firebird root, beside the client library of this machine's architecture (Debian's
# multiarch folder, /usr/lib/<triplet>/), as the package lists it.
arquivos_cliente=$(dpkg-query -L "libfbclient2:$(dpkg --print-architecture)" 2>/dev/null || true)
cliente=$(printf '%s\n' "$arquivos_cliente" | grep -x '/usr/lib/[^/]*/libfbclient\.so\.2' || true)
RAIZ_FIREBIRD=${cliente%/*}/firebird/3.0
ENDERECO=127.0.0.1
# Ports tried: below the kernel's ephemeral range (32768 and up), away from 3050.
PORTA_MINIMA=20000
PORTA_MAXIMA=32000
TENTATIVAS=8

# Whether `pasta` is a folder this script made.
pasta_do_script() {
  case "$1" in
    /tmp/pel-servidor-teste.*) [ -d "$1" ] && [ -f "$1/.pel-servidor-teste" ] ;;
    *) return 1 ;;
  esac
}

# Whether `pid` is still the server started with the root `raiz`.
e_o_servidor() {
  local pid=$1 raiz=$2
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] &&
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -xF "FIREBIRD=$raiz" >/dev/null
}

para() {
  local pasta=$1
  if ! pasta_do_script "$pasta"; then
    echo "$pasta não é a pasta de um servidor de teste." >&2
    exit 2
  fi
  if [ -f "$pasta/pid" ]; then
    local pid
    pid=$(cat "$pasta/pid")
    if e_o_servidor "$pid" "$pasta/raiz"; then
      kill -TERM "$pid"
      kill -CONT "$pid" 2>/dev/null || true
      for _ in $(seq 1 300); do
        e_o_servidor "$pid" "$pasta/raiz" || break
        sleep 0.1
      done
      # After some runs the server's shutdown never completes (it stays idle in it): the
      # server holds nothing but the run's own files, so it is ended outright.
      if e_o_servidor "$pid" "$pasta/raiz"; then
        echo "O servidor Firebird de teste (pid $pid) não terminou em 30 segundos; encerrado com KILL." >&2
        kill -KILL "$pid"
        for _ in $(seq 1 100); do
          e_o_servidor "$pid" "$pasta/raiz" || break
          sleep 0.1
        done
        if e_o_servidor "$pid" "$pasta/raiz"; then
          echo "O servidor Firebird de teste (pid $pid) não terminou; pasta mantida: $pasta" >&2
          exit 1
        fi
      fi
    fi
  fi
  rm -rf -- "$pasta"
}

# The Firebird root as the server sees it through FIREBIRD: the system's files, but a
# firebird.conf of its own.
prepara_raiz() {
  local pasta=$1 raiz=$1/raiz
  mkdir "$raiz"
  local item
  for item in "$RAIZ_FIREBIRD"/*; do
    case "$(basename "$item")" in
      firebird.conf | intl) ;;
      *) ln -s "$item" "$raiz/" ;;
    esac
  done
  # The character sets' module is named from the root and compared by its real path: a
  # link to the system's folder is loaded once and then not found again, so it is copied.
  mkdir "$raiz/intl"
  cp "$RAIZ_FIREBIRD/intl/libfbintl.so" "$raiz/intl/"
  ln -s "$RAIZ_FIREBIRD/intl/fbintl.conf" "$raiz/intl/"
}

# firebird.conf for `porta`: the system's settings, with this server's address, port and
# security database, and the mode asked for at start (MODO_SERVIDOR) if any.
configura() {
  local pasta=$1 porta=$2
  grep -viE '^[[:space:]]*(RemoteBindAddress|RemoteServicePort|SecurityDatabase)[[:space:]]*=' \
    "$RAIZ_FIREBIRD/firebird.conf" >"$pasta/raiz/firebird.conf"
  printf '\n# Test server.\nRemoteBindAddress = %s\nRemoteServicePort = %s\nSecurityDatabase = %s\n' \
    "$ENDERECO" "$porta" "$pasta/security3.fdb" >>"$pasta/raiz/firebird.conf"
  if [ -n "$MODO_SERVIDOR" ]; then
    printf 'ServerMode = %s\n' "$MODO_SERVIDOR" >>"$pasta/raiz/firebird.conf"
  fi
}

# The prefix that runs a command as user firebird within the server's root and folders, in
# the array `como_firebird`; the command keeps the process id (env and setpriv exec it).
prefixo_firebird() {
  local pasta=$1
  como_firebird=(env FIREBIRD="$pasta/raiz" FIREBIRD_LOCK="$pasta/lock" FIREBIRD_TMP="$pasta/tmp"
                 setpriv --reuid=firebird --regid=firebird --init-groups)
}

cria_usuario() {
  local pasta=$1
  # Embedded, before the server starts: the copy is its own security database (the root's
  # SecurityDatabase), so the user is created there and nowhere else.
  if ! "${como_firebird[@]}" isql-fb -q -b -user SYSDBA "$pasta/security3.fdb" >"$pasta/usuario.log" 2>&1 <<'SQL'
CREATE OR ALTER USER KWDTAVO8 PASSWORD 'mulv' USING PLUGIN Srp;
COMMIT;
SQL
  then
    echo "Não foi possível criar o usuário KWDTAVO8 na cópia do banco de segurança; o servidor de teste não foi iniciado." >&2
    cat "$pasta/usuario.log" >&2
    return 1
  fi
}

# The inodes of the TCP sockets (IPv4 and IPv6) whose local port is `porta`; with a second
# argument, only those in that state (0A: listening). Read from the kernel's tables, which
# every machine has.
sockets_na_porta() {
  local estado_pedido=${2:-} hexa tabela endereco estado inode
  hexa=$(printf '%04X' "$1")
  for tabela in /proc/net/tcp /proc/net/tcp6; do
    [ -r "$tabela" ] || continue   # no IPv6 table when IPv6 is off
    while read -r _ endereco _ estado _ _ _ _ _ inode _; do
      [ "${endereco##*:}" = "$hexa" ] || continue
      [ -z "$estado_pedido" ] || [ "$estado" = "$estado_pedido" ] || continue
      echo "$inode"
    done <"$tabela"
  done
}

porta_livre() {
  local porta
  for _ in $(seq 1 200); do
    porta=$(shuf -n 1 -i "$PORTA_MINIMA-$PORTA_MAXIMA")
    if [ -z "$(sockets_na_porta "$porta")" ]; then
      echo "$porta"
      return 0
    fi
  done
  echo "Nenhuma porta livre encontrada entre $PORTA_MINIMA e $PORTA_MAXIMA." >&2
  return 1
}

# Whether the process `pid` itself listens on `porta`: one of its descriptors is a socket
# listening there.
escuta() {
  local pid=$1 porta=$2 inode descritor
  for inode in $(sockets_na_porta "$porta" 0A); do
    for descritor in /proc/"$pid"/fd/*; do
      [ "$(readlink "$descritor" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

explica_falha() {
  local pasta=$1 porta=$2 motivo=$3
  {
    echo "O servidor Firebird de teste não começou a escutar em $ENDERECO:$porta: $motivo"
    if [ -s "$pasta/servidor.log" ]; then
      echo "Saída do servidor ($pasta/servidor.log):"
      tail -n 20 "$pasta/servidor.log"
    fi
    [ -z "$(sockets_na_porta "$porta" 0A)" ] || echo "Outro processo escuta na porta $porta."
  } >&2
}

# Starts the server on `porta`. Returns 0 once it listens; 1 when it ended (a process may have
# taken the port meanwhile: the caller tries another); exits when it neither ends nor listens
# (the caller's EXIT trap stops it).
inicia_em() {
  local pasta=$1 porta=$2 pid
  configura "$pasta" "$porta"
  "${como_firebird[@]}" /usr/sbin/firebird </dev/null >"$pasta/servidor.log" 2>&1 &
  pid=$!
  echo "$pid" >"$pasta/pid"
  for _ in $(seq 1 300); do
    if escuta "$pid" "$porta"; then
      echo "$ENDERECO/$porta" >"$pasta/servidor"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      local codigo=0
      wait "$pid" || codigo=$?
      explica_falha "$pasta" "$porta" "o processo terminou (código $codigo)."
      rm -f "$pasta/pid"
      return 1
    fi
    sleep 0.1
  done
  explica_falha "$pasta" "$porta" "nenhuma conexão foi aceita em 30 segundos."
  exit 1
}

inicia() {
  if [ -z "$cliente" ] || [ ! -x /usr/sbin/firebird ] || [ ! -f "$RAIZ_FIREBIRD/firebird.conf" ] ||
     [ ! -f "$SEGURANCA_SISTEMA" ]; then
    echo "O servidor Firebird 3 não está instalado (execute scripts/install-deps.sh)." >&2
    exit 1
  fi
  local pasta
  pasta=$(mktemp -d /tmp/pel-servidor-teste.XXXXXX)
  touch "$pasta/.pel-servidor-teste"
  # Removed on any failure below; kept (and printed) once the server listens.
  trap 'para "$pasta"' EXIT
  mkdir "$pasta/lock" "$pasta/tmp"
  cp "$SEGURANCA_SISTEMA" "$pasta/security3.fdb"
  chown firebird:firebird "$pasta/lock" "$pasta/tmp" "$pasta/security3.fdb"
  chmod 0600 "$pasta/security3.fdb"
  chgrp firebird "$pasta"
  chmod 0750 "$pasta"
  prepara_raiz "$pasta"
  configura "$pasta" 0
  local como_firebird
  prefixo_firebird "$pasta"
  cria_usuario "$pasta"
  local porta
  for _ in $(seq 1 "$TENTATIVAS"); do
    porta=$(porta_livre)
    if inicia_em "$pasta" "$porta"; then
      trap - EXIT
      echo "$pasta"
      return 0
    fi
  done
  echo "O servidor Firebird de teste não foi iniciado após $TENTATIVAS tentativas." >&2
  exit 1
}

MODO_SERVIDOR=
case "${1:-}" in
  start)
    [ $# -le 2 ] || { echo "uso: $0 start [Super|SuperClassic|Classic]" >&2; exit 2; }
    case "${2:-}" in
      '' | Super | SuperClassic | Classic) MODO_SERVIDOR=${2:-} ;;
      *) echo "Modo de servidor desconhecido: $2 (use Super, SuperClassic ou Classic)." >&2; exit 2 ;;
    esac
    inicia
    ;;
  stop)
    [ $# -eq 2 ] || { echo "uso: $0 stop PASTA" >&2; exit 2; }
    para "$2"
    ;;
  *) echo "uso: $0 start [Super|SuperClassic|Classic] | $0 stop PASTA" >&2; exit 2 ;;
esac
