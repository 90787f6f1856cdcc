#!/usr/bin/env bash
# The set-up as a newcomer meets it: an empty Debian 12 (debootstrap's
# minbase variant) in a folder, this checkout's HEAD cloned into it, and the
# README's commands run there as root without a display:
#   apt-get install git make; make test
# Prints the time of each step, the packages installed and the disk used.
#
#   sudo tools/fresh-machine-test.sh [--dir DIR] [--keep] [--mirror URL] [-- COMMAND...]
#
# --dir DIR     where the machine is made (default: a new folder under /var/tmp);
#               a machine already in DIR is reused as it stands (no debootstrap;
#               its clone is moved to this checkout's HEAD), to try a fix quickly
# --keep        leave the machine in place afterwards (it is removed otherwise)
# --mirror URL  Debian's mirror (default http://deb.debian.org/debian)
# COMMAND       what runs in the clone instead of `make test` (e.g. .ci/run)
# JOBS          passed on to make when set.
set -euo pipefail

say() { echo "fresh-machine: $*" >&2; }
die() {
  say "$*"
  exit 1
}

dir=""
keep=0
mirror=http://deb.debian.org/debian
command=(make test)
while [ $# -gt 0 ]; do
  case "$1" in
  --dir)
    dir="${2:?--dir needs a folder}"
    shift 2
    ;;
  --keep)
    keep=1
    shift
    ;;
  --mirror)
    mirror="${2:?--mirror needs an address}"
    shift 2
    ;;
  --)
    shift
    [ $# -gt 0 ] || die "-- needs a command"
    command=("$@")
    break
    ;;
  *) die "unknown option: $1 (see the comment at the top of $0)" ;;
  esac
done

[ "$(id -u)" -eq 0 ] || die "debootstrap and chroot need root: run this as root (or with sudo)"
command -v debootstrap >/dev/null || die "debootstrap is missing: apt-get install debootstrap"
repo="$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)"
[ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] ||
  say "note: uncommitted changes in $repo are not part of the trial (it clones HEAD)"

reuse=0
if [ -z "$dir" ]; then
  dir="$(mktemp -d /var/tmp/brightpath-fresh.XXXXXX)"
elif [ -e "$dir/etc/debian_version" ]; then
  reuse=1
else
  mkdir -p "$dir"
fi
dir="$(cd "$dir" && pwd)"

mounted=()
cleanup() {
  local rc=$?
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || say "could not unmount ${mounted[i]}"
  done
  mounted=()
  if [ "$keep" -eq 0 ] && [ "$reuse" -eq 0 ]; then
    # Only once nothing is mounted inside: never delete through a live mount.
    if findmnt -rn -o TARGET | grep -q "^$dir/"; then
      say "mounts remain under $dir: not removing it"
    else
      rm -rf "$dir"
    fi
  else
    say "the machine stays in $dir"
  fi
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mount_in() { # mount_in TARGET mount-arguments...
  local target="$dir/$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

started=$SECONDS
step_started=$SECONDS
step() {
  say "$1 took $((SECONDS - step_started)) s"
  step_started=$SECONDS
}

if [ "$reuse" -eq 0 ]; then
  say "making an empty Debian 12 in $dir"
  debootstrap --variant=minbase bookworm "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1 ||
    die "debootstrap failed; its log: $dir.debootstrap.log"
  rm -f "$dir.debootstrap.log"
  # A Debian 12 as installed: the point releases and the security updates.
  security="${mirror%/debian}/debian-security"
  [ "$security" != "$mirror/debian-security" ] || security=http://security.debian.org/debian-security
  cat >"$dir/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
  step "debootstrap"
fi
cp /etc/resolv.conf "$dir/etc/resolv.conf"
# A network that inspects TLS needs this machine's own certificate
# authorities: ca-certificates takes them in when apt installs it, and Node.js,
# which keeps a list of its own, is pointed at the system's.
extra_ca=()
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$dir/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$dir/usr/local/share/ca-certificates/"
  [ ! -x "$dir/usr/sbin/update-ca-certificates" ] || chroot "$dir" update-ca-certificates >/dev/null
  extra_ca=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  say "carried this machine's certificate authorities in:" /usr/local/share/ca-certificates/*.crt
fi

mount_in proc -t proc proc
mount_in sys -t sysfs sysfs
mount_in dev --bind /dev
mount_in dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in dev/shm -t tmpfs -o mode=1777 shm

packages_before="$(chroot "$dir" dpkg-query -W -f='.\n' | wc -l)"
used_before="$(du -sxk "$dir" | cut -f1)"

# Root's shell on an empty machine: no display, no sound card, no user
# settings from this one.
in_machine() {
  chroot "$dir" env -i HOME=/root USER=root LOGNAME=root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${JOBS:+JOBS=$JOBS} "${extra_ca[@]}" bash -c "$1"
}

if [ "$reuse" -eq 0 ]; then
  # The README's first command, then the clone (from this checkout rather than
  # the network, so that the trial is of the commit in hand).
  in_machine "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git make >/dev/null"
  git clone -q --no-hardlinks "$repo" "$dir/root/brightpath"
  git -C "$dir/root/brightpath" checkout -q "$(git -C "$repo" rev-parse HEAD)"
  step "git and make, and the clone"
else
  git -C "$dir/root/brightpath" fetch -q "$repo" HEAD
  git -C "$dir/root/brightpath" checkout -q --detach FETCH_HEAD
fi

quoted="$(printf '%q ' "${command[@]}")"
say "running '$quoted' in /root/brightpath"
set +e
in_machine "cd /root/brightpath && $quoted" 2>&1 | tee "$dir.log"
status=${PIPESTATUS[0]}
set -e
step "'$quoted'"

packages_after="$(chroot "$dir" dpkg-query -W -f='.\n' | wc -l)"
used_after="$(du -sxk "$dir" | cut -f1)"
say "packages: $packages_before after debootstrap, $packages_after at the end ($((packages_after - packages_before)) installed)"
say "disk: $((used_before / 1024)) MB after debootstrap, $((used_after / 1024)) MB at the end"
say "total: $((SECONDS - started)) s; '$quoted' ended with status $status (its output: $dir.log)"
exit "$status"
