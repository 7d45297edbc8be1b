# A local Galera cluster of the shop's database: N nodes on this machine, each with its own
# folder, ports and socket. Sourced by scripts/db (`scripts/db cluster start|stop|status [N]`),
# which supplies the account and loading functions; never run alone.
#
#   TOKORIA_CLUSTER_DIR   the nodes' folders (default .run/cluster: node1, node2, ...)
#   TOKORIA_CLUSTER_PORT  the first node's client port (default 3310); node i listens on
#                         PORT+i-1 for clients, PORT+100+i-1 for replication, PORT+200+i-1 for
#                         incremental transfers and PORT+300+i-1 for full copies
#
# `start` bootstraps the cluster from the first node when no node runs (after a whole-cluster
# stop: from the node that stopped last), loads the schema and the demo shop there once, then
# starts the other nodes, which copy everything from a running one. Nodes already running are
# left alone, so `start` also brings back a node that died. `stop` stops the nodes one by one,
# the first last (it is then the one safe to bootstrap from). `status` prints every node's state
# and the size of the cluster it sees.

CLUSTER_DIR=${TOKORIA_CLUSTER_DIR:-$TOP/.run/cluster}
CLUSTER_PORT=${TOKORIA_CLUSTER_PORT:-3310}
CLUSTER_NAME=tokoria

galera_provider() {
  local f
  for f in /usr/lib/galera/libgalera_smm.so /usr/lib/galera-4/libgalera_smm.so \
           /usr/lib/libgalera_smm.so /usr/lib/x86_64-linux-gnu/galera/libgalera_smm.so; do
    [ -f "$f" ] && { echo "$f"; return 0; }
  done
  die "libgalera_smm.so not found (apt-get install galera-4)"
}

node_dir() { echo "$CLUSTER_DIR/node$1"; }
node_sock() { echo "$(node_dir "$1")/mysqld.sock"; }
node_port() { echo $((CLUSTER_PORT + $1 - 1)); }
node_gport() { echo $((CLUSTER_PORT + 100 + $1 - 1)); }

node_sql() { # node mariadb-args...
  local n=$1; shift
  mariadb --no-defaults --default-character-set=utf8mb4 --socket="$(node_sock "$n")" -uroot "$@"
}
node_running() {
  mariadb-admin --no-defaults --socket="$(node_sock "$1")" -uroot --connect-timeout=2 ping \
    >/dev/null 2>&1
}
node_status_var() { # node variable
  node_sql "$1" -N -e "select variable_value from information_schema.global_status
                       where variable_name = '$2'" 2>/dev/null
}
node_synced() { [ "$(node_status_var "$1" WSREP_LOCAL_STATE_COMMENT)" = Synced ]; }

# How many nodes the cluster has: the argument, else as many folders as were made, else 3.
cluster_size_wanted() { # [N]
  if [ -n "${1:-}" ]; then
    [[ "$1" =~ ^[1-9][0-9]?$ ]] || die "the number of nodes must be 1-99: $1"
    echo "$1"; return 0
  fi
  local n=0
  while [ -d "$(node_dir $((n + 1)))" ]; do n=$((n + 1)); done
  [ "$n" -gt 0 ] && echo "$n" || echo 3
}

cluster_address() { # N
  local i list=
  for i in $(seq 1 "$1"); do list+="${list:+,}127.0.0.1:$(node_gport "$i")"; done
  echo "gcomm://$list"
}

# Starts node I of N; BOOTSTRAP=1 makes it form a new cluster of its own.
node_start() { # i n bootstrap
  local i=$1 n=$2 bootstrap=$3 dir sock
  dir=$(node_dir "$i"); sock=$(node_sock "$i")
  [ ${#sock} -lt 100 ] || die "cluster directory path too long for a unix socket: $dir"
  mkdir -p "$dir"
  # As root the nodes run as the system's mysql account: the copy a joining node receives comes
  # through an rsync daemon that, started by root, would write as nobody.
  local as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    if id mysql >/dev/null 2>&1; then
      as_user=(--user=mysql); chown -R mysql:mysql "$dir"
    else
      as_user=(--user=root)
    fi
  fi
  if [ ! -d "$dir/data/mysql" ]; then
    rm -rf "$dir/data"
    mariadb-install-db --no-defaults --datadir="$dir/data" "${as_user[@]}" \
      --auth-root-authentication-method=normal --skip-test-db --lower-case-table-names=1 \
      >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; die "mariadb-install-db failed"; }
    [ "${as_user[0]:-}" = --user=mysql ] && chown -R mysql:mysql "$dir"
  fi
  local address
  if [ "$bootstrap" = 1 ]; then
    address=gcomm://
    # the node forming the cluster must be marked safe to bootstrap from
    [ -f "$dir/data/grastate.dat" ] &&
      sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$dir/data/grastate.dat"
  else
    address=$(cluster_address "$n")
  fi
  # A node that died (its grastate has no position) finds its last position in its own data
  # first, so that it catches up with only what it missed instead of a full copy.
  local start_position=()
  if [ "$bootstrap" != 1 ] && grep -q '^seqno: *-1' "$dir/data/grastate.dat" 2>/dev/null; then
    mariadbd --no-defaults "${as_user[@]}" --datadir="$dir/data" --lower-case-table-names=1 \
      --innodb-buffer-pool-size=128M --innodb-log-file-size=64M --binlog-format=ROW \
      --wsrep-on=ON --wsrep-provider="$(galera_provider)" --wsrep-cluster-address="$(cluster_address "$n")" \
      --wsrep-recover \
      --log-error="$dir/recover.log" </dev/null >/dev/null 2>&1 || true
    local position
    position=$(sed -n 's/.*WSREP: Recovered position: *//p' "$dir/recover.log" 2>/dev/null | tail -1) || true
    [ -n "$position" ] && start_position=(--wsrep-start-position="$position")
  fi
  local provider_options="gmcast.listen_addr=tcp://127.0.0.1:$(node_gport "$i");"
  provider_options+="ist.recv_addr=127.0.0.1:$((CLUSTER_PORT + 200 + i - 1));gcache.size=128M;"
  provider_options+="pc.wait_prim_timeout=PT30S"
  setsid mariadbd --no-defaults "${as_user[@]}" --datadir="$dir/data" --socket="$sock" \
    --port="$(node_port "$i")" --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" \
    --log-error="$dir/error.log" --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_general_ci --skip-name-resolve --lower-case-table-names=1 \
    --innodb-buffer-pool-size=128M --innodb-log-file-size=64M --innodb-flush-log-at-trx-commit=2 \
    --max-connections=200 --log-bin-trust-function-creators=1 \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --wsrep-on=ON --wsrep-provider="$(galera_provider)" --wsrep-cluster-name="$CLUSTER_NAME" \
    --wsrep-cluster-address="$address" --wsrep-node-name="node$i" \
    --wsrep-node-address="127.0.0.1:$(node_gport "$i")" \
    --wsrep-node-incoming-address="127.0.0.1:$(node_port "$i")" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((CLUSTER_PORT + 300 + i - 1))" \
    --wsrep-provider-options="$provider_options" --wsrep-slave-threads=2 "${start_position[@]}" \
    </dev/null >/dev/null 2>&1 &
  local pid=$! t
  # a joining node answers only once it holds a copy: a full copy may take a while
  for t in $(seq 1 1200); do
    node_running "$i" && node_synced "$i" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      tail -20 "$dir/error.log" >&2; die "node $i did not start"
    fi
    sleep 0.1
  done
  tail -20 "$dir/error.log" >&2
  die "node $i did not reach the Synced state within 120 s"
}

# A node whose grastate says it is safe to bootstrap from (it stopped last), else node 1.
bootstrap_node() { # n
  local i
  for i in $(seq 1 "$1"); do
    grep -q '^safe_to_bootstrap: 1' "$(node_dir "$i")/data/grastate.dat" 2>/dev/null &&
      { echo "$i"; return 0; }
  done
  echo 1
}

cmd_cluster_start() { # [N]
  "$TOP/scripts/setup"
  local n i first= boot
  n=$(cluster_size_wanted "${1:-}")
  for i in $(seq 1 "$n"); do node_running "$i" && { first=$i; break; }; done
  if [ -z "$first" ]; then
    boot=$(bootstrap_node "$n")
    say "bootstrapping the cluster from node $boot (port $(node_port "$boot"))"
    node_start "$boot" "$n" 1
    first=$boot
  fi
  # Accounts and the schema go in through one node; the cluster copies them to the others.
  cluster_on_node "$first"
  ensure_accounts
  ensure_backup_account
  ensure_loaded
  for i in $(seq 1 "$n"); do
    node_running "$i" && continue
    say "starting node $i (port $(node_port "$i"))"
    node_start "$i" "$n" 0
  done
  cmd_cluster_status "$n"
}

# Points the single-server functions of scripts/db at node I.
cluster_on_node() { # i
  DB_DIR=$CLUSTER_DIR
  DB_SOCK=$(node_sock "$1")
  DB_PORT=$(node_port "$1")
}

cmd_cluster_stop() { # [N]
  local n i
  n=$(cluster_size_wanted "${1:-}")
  for i in $(seq "$n" -1 1); do
    if node_running "$i"; then
      mariadb-admin --no-defaults --socket="$(node_sock "$i")" -uroot shutdown
      echo "node $i stopped"
    fi
  done
}

cmd_cluster_status() { # [N]
  local n i up=0
  n=$(cluster_size_wanted "${1:-}")
  for i in $(seq 1 "$n"); do
    if node_running "$i"; then
      up=$((up + 1))
      printf 'node %d: port %d, %s, %s, cluster size %s\n' "$i" "$(node_port "$i")" \
        "$(node_status_var "$i" WSREP_LOCAL_STATE_COMMENT)" \
        "$(node_status_var "$i" WSREP_CLUSTER_STATUS)" "$(node_status_var "$i" WSREP_CLUSTER_SIZE)"
    else
      printf 'node %d: port %d, stopped\n' "$i" "$(node_port "$i")"
    fi
  done
  [ "$up" -gt 0 ] || exit 3
}

cmd_cluster() { # start|stop|status [N]
  case "${1:-}" in
    start) cmd_cluster_start "${2:-}" ;;
    stop) cmd_cluster_stop "${2:-}" ;;
    status) cmd_cluster_status "${2:-}" ;;
    *) echo "usage: scripts/db cluster start|stop|status [N]" >&2; exit 2 ;;
  esac
}
