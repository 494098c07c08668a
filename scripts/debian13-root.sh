#!/usr/bin/env bash
# Makes (once) a Debian 13 root beside this machine's system, with Debian 13's sway, its Xwayland and foot,
# for the test of the game on today's Xwayland, and mounts /proc, /sys, /dev and /tmp into it: the test's
# sockets and folders lie under /tmp, at the same paths inside and out. Run as root.
#   scripts/debian13-root.sh [DIR]            DIR: $VELMORA_DEBIAN13_ROOT, else /srv/debian13
#   scripts/debian13-root.sh --unmount [DIR]  takes the mounts out again
# Never delete DIR while the mounts are in it: /dev and /tmp are this machine's own.
set -euo pipefail
if [ "${1:-}" = --unmount ]; then
  root=${2:-${VELMORA_DEBIAN13_ROOT:-/srv/debian13}}
  for m in tmp dev sys proc; do
    if mountpoint -q "$root/$m"; then umount -R "$root/$m"; fi
  done
  exit 0
fi
root=${1:-${VELMORA_DEBIAN13_ROOT:-/srv/debian13}}
if [ ! -x "$root/usr/bin/sway" ] || [ ! -x "$root/usr/bin/Xwayland" ] || [ ! -x "$root/usr/bin/foot" ]; then
  if [ -e "$root" ]; then
    echo "$root exists without sway, Xwayland and foot: name another folder" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
  # The Debian archive this machine's apt already uses.
  mirror=$( { sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources; grep -v '^ *#' /etc/apt/sources.list | awk '$1 == "deb" {print $2}'; } 2>/dev/null | grep -v security | head -n1 || true)
  partial="$root.partial"
  # Nothing is ever mounted into the partial root: it may go.
  rm -rf "$partial"
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase --include=sway,xwayland,foot trixie "$partial" ${mirror:+"$mirror"}
  mv "$partial" "$root"
fi
for m in proc sys dev; do
  if ! mountpoint -q "$root/$m"; then
    mount --rbind "/$m" "$root/$m"
    mount --make-rslave "$root/$m"
  fi
done
if ! mountpoint -q "$root/tmp"; then mount --bind /tmp "$root/tmp"; fi
echo "$root"
