#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  qt6-base-dev libgl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 opensp poppler-utils ccache time
  libreoffice-writer-nogui cups-client xvfb xdotool dosfstools fusefat qt6-translations-l10n
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # LibreOffice's first start after installing sets up the installation and
  # may convert nothing; one throwaway conversion gets that out of the way.
  if [[ " ${missing[*]} " == *" libreoffice-writer-nogui "* ]] && command -v soffice >/dev/null; then
    warm=$(mktemp -d)
    printf '{\\rtf1 x\\par}' > "$warm/first.rtf"
    timeout 180 soffice --headless --norestore -env:UserInstallation="file://$warm/profile" \
      --convert-to txt --outdir "$warm" "$warm/first.rtf" >/dev/null 2>&1 || true
    rm -rf "$warm"
  fi
fi
# The number fields of the property sheets are tested under a French locale.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi
