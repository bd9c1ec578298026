#!/usr/bin/env bash
# Installs every Debian package the module needs to build, run and test.
# Idempotent and non-interactive; run as root on Debian 12.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libgtest-dev
  libxlsxwriter-dev zlib1g-dev libjpeg-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  unzip
  poppler-utils
  python3-openpyxl
  xdg-utils
  unrtf gnumeric libwps-tools python3 cups-client
  libcups2-dev cups-daemon
  locales
  libxcb1-dev
  xvfb x11-apps
  libreoffice-writer-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Faltam pacotes (${missing[*]}); execute este script como root." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal separator is a comma, for the tests that check that number
# formatting does not depend on the process locale.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Falta o locale pt_BR.UTF-8; execute este script como root." >&2
    exit 1
  fi
  localedef -i pt_BR -c -f UTF-8 pt_BR.UTF-8
fi

# An English locale, for the tests that check that the program's formats stay Brazilian
# whatever locale it starts in.
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Falta o locale en_US.UTF-8; execute este script como root." >&2
    exit 1
  fi
  localedef -i en_US -c -f UTF-8 en_US.UTF-8
fi
