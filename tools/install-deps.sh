#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not installed yet.
# Idempotent: a machine that has everything installs nothing and runs no apt command.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$here/debian-packages.txt"

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

# The browser tests' Node.js packages (package.json, pinned by package-lock.json), installed into
# node_modules/ of the project whenever the lock file is newer than the installed tree.
install_node_packages() {
  local project
  project="$(dirname "$here")"
  [[ -f "$project/package-lock.json" ]] || return 0
  if ! command -v npm >/dev/null; then
    echo "install-deps: no npm on the PATH: the browser tests cannot run (install Node.js 20)" >&2
    return 0
  fi
  local installed="$project/node_modules/.package-lock.json"
  if [[ -f "$installed" && "$installed" -nt "$project/package-lock.json" ]]; then
    return 0
  fi
  echo "install-deps: npm ci (the browser tests' packages)"
  (cd "$project" && npm ci --no-audit --no-fund --loglevel=error)
}

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#wanted[@]} Debian packages are installed"
  install_node_packages
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_node_packages
