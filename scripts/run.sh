#!/usr/bin/env bash
# Installs what is needed and builds the module.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
echo "Módulo compilado em build/bin. As janelas do programa ainda não existem; nada a iniciar."
