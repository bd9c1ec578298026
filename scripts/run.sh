#!/usr/bin/env bash
# Installs what is needed, builds, prepares a local demonstration set-up and starts the program
# the way the product's main module does: Pelorin2013.exe xq - <user>.
#
# The demonstration database lives in demo/ (created once with criar-base --demo, embedded
# engine); build/bin/TAVO.INI points the program at it and is written only when missing.
# Without a graphical display the program serves its windows over VNC on port 5900.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

ano=2013
raiz="$PWD/demo/"
pasta_programa="$PWD/build/bin"

if [ ! -f "${raiz}ARQ${ano}/TAVO${ano}.FDB" ]; then
  "$pasta_programa/criar-base" --raiz "$raiz" --ano "$ano" --demo
fi

if ! find "$pasta_programa" -maxdepth 1 -iname 'tavo.ini' | grep -q .; then
  printf '[TAVO]\r\nTERMINAL_SERVICES=N\r\nano=%s\r\nServidor=\r\nCaminho_Base_Dados=%s\r\n' \
    "$ano" "$raiz" > "$pasta_programa/TAVO.INI"
  echo "Configuração gravada: $pasta_programa/TAVO.INI"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM="vnc:size=1280x800:port=5900"
  echo "Sem tela gráfica: conecte um cliente VNC em localhost:5900."
fi

exec "$pasta_programa/Pelorin2013.exe" xq - "$(id -un)"
