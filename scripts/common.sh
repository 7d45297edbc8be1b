# Shared settings of the scripts; sourced, never run.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${TOKORIA_BUILD_DIR:-$TOP/build}
export CCACHE_DIR=${CCACHE_DIR:-${TOKORIA_CCACHE_DIR:-$HOME/.cache/tokoria-ccache}}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR=$TOP
export CCACHE_NOHASHDIR=1

# The demo shop's server port, unless TOKORIA_DB_PORT chooses another.
DEFAULT_DB_PORT=3052

die() { echo "error: $*" >&2; exit 1; }

# The database accounts' passwords of one server folder: made at its first start, different on
# every installation, kept beside its data and readable by this user only. Sets ADMIN_PASS,
# CLIENT_PASS and BACKUP_PASS.
load_accounts() { # server folder
  local f=$1/accounts
  if [ ! -s "$f" ]; then
    mkdir -p "$1"
    local k
    (
      umask 077
      for k in ADMIN_PASS CLIENT_PASS BACKUP_PASS; do
        echo "$k=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
      done >"$f.new" && mv "$f.new" "$f"
    ) || die "cannot write $f"
  fi
  # shellcheck disable=SC1090
  source "$f"
  [ -n "${ADMIN_PASS:-}" ] && [ -n "${CLIENT_PASS:-}" ] && [ -n "${BACKUP_PASS:-}" ] ||
    die "$f lacks a password; remove it and start the server again"
}
say() { echo "== $*"; }

# A port of our own for each clone, so several clones (and their test servers)
# can run side by side without colliding.
clone_port() { # base
  local h
  h=$(printf '%s' "$TOP" | cksum | cut -d' ' -f1)
  echo $(( $1 + h % 400 ))
}

build_tokoria() { # [build type]
  "$TOP/scripts/setup"
  export TOKORIA_SETUP_DONE=1 # the scripts this one starts need not check the packages again
  local type=${1:-${TOKORIA_BUILD_TYPE:-RelWithDebInfo}}
  mkdir -p "$CCACHE_DIR"
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    say "configuring ($type)"
    cmake -S "$TOP" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null || die "cmake configure failed"
  fi
  say "building"
  cmake --build "$BUILD_DIR" -- -j"$(nproc)" || die "build failed"
}
