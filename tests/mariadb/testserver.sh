#!/usr/bin/env bash
# A private MariaDB server for the usage-report tests: loopback only, its own data folder and
# socket in a temporary folder, a free port, and the report's database, user and two tables.
#
#   testserver.sh start STATEFILE   starts it and writes how to reach it into STATEFILE
#   testserver.sh stop STATEFILE    stops it by its process id and removes its folder
#
# STATEFILE holds shell assignments (DIR, PID, WATCHDOG, PORT, SOCKET, PASSWORD) and is readable
# by its owner only. A watchdog stops the server when the process that started it (ctest) ends,
# so that an interrupted run leaves nothing behind.
set -euo pipefail

action=${1:-}
state=${2:-}
[ -n "$action" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATEFILE" >&2; exit 2; }

find_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return 0; fi
    for dir in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
      [ -x "$dir/$name" ] && { echo "$dir/$name"; return 0; }
    done
  done
  echo "testserver: none of '$*' found (is mariadb-server installed? run scripts/setup.sh)" >&2
  return 1
}

stop_server() {
  [ -f "$state" ] || return 0
  # shellcheck disable=SC1090
  . "$state"
  if [ -n "${WATCHDOG:-}" ]; then kill "$WATCHDOG" 2>/dev/null || true; fi
  if [ -n "${PID:-}" ] && kill -0 "$PID" 2>/dev/null; then
    kill "$PID" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$PID" 2>/dev/null || true
  fi
  case "${DIR:-}" in /tmp/tavix-mariadb.*) rm -rf "$DIR" ;; esac
  rm -f "$state"
}

free_port() {
  perl -MIO::Socket::INET -e \
    'my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or die "$!\n";
     print $s->sockport, "\n";'
}

if [ "$action" = stop ]; then
  stop_server
  exit 0
fi
[ "$action" = start ] || { echo "usage: $0 start|stop STATEFILE" >&2; exit 2; }

server=$(find_tool mariadbd mysqld)
installdb=$(find_tool mariadb-install-db mysql_install_db)
client=$(find_tool mariadb mysql)
admin=$(find_tool mariadb-admin mysqladmin)

stop_server # a left-over from an interrupted run
mkdir -p "$(dirname "$state")"
dir=$(mktemp -d /tmp/tavix-mariadb.XXXXXX)
user=$(id -un)
socket="$dir/s.sock"
password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
small=(--innodb-buffer-pool-size=16M --innodb-log-file-size=8M --performance-schema=OFF
       --skip-log-bin --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci)

if ! "$installdb" --no-defaults --user="$user" --datadir="$dir/data" --auth-root-authentication-method=normal \
     --skip-test-db "${small[@]}" >"$dir/install.log" 2>&1; then
  cat "$dir/install.log" >&2
  rm -rf "$dir"
  exit 1
fi

started=""
for attempt in 1 2 3; do
  port=$(free_port)
  # setsid and closed standard streams: ctest waits for every holder of the test's output.
  setsid "$server" --no-defaults --user="$user" --datadir="$dir/data" --socket="$socket" --port="$port" \
    --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$dir/mariadbd.pid" \
    --log-error="$dir/error.log" "${small[@]}" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    if "$admin" --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1; then started=yes; break; fi
    sleep 0.1
  done
  [ -n "$started" ] && break
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
if [ -z "$started" ]; then
  echo "testserver: the server did not start" >&2
  cat "$dir/error.log" >&2 || true
  rm -rf "$dir"
  exit 1
fi

# The report derives its database and user names from the first eight characters of the host.
"$client" --no-defaults --socket="$socket" -uroot <<SQL
CREATE DATABASE localhos_pelmardb;
CREATE USER 'localhos_user'@'localhost' IDENTIFIED BY '$password';
CREATE USER 'localhos_user'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT SELECT, INSERT, UPDATE ON localhos_pelmardb.* TO 'localhos_user'@'localhost';
GRANT SELECT, INSERT, UPDATE ON localhos_pelmardb.* TO 'localhos_user'@'127.0.0.1';
USE localhos_pelmardb;
CREATE TABLE ProgTable (ProgName VARCHAR(40) PRIMARY KEY, ProgVers VARCHAR(20) NOT NULL,
                        ProgHits INT NOT NULL DEFAULT 0);
CREATE TABLE LogTable (LogId INT AUTO_INCREMENT PRIMARY KEY, LogProg VARCHAR(64), LogUser VARCHAR(128),
                       LogOS VARCHAR(128), LogDateTime DATETIME, LogAuth VARCHAR(64), LogData TEXT);
INSERT INTO ProgTable VALUES ('Tavix', '2023.02', 41);
SQL

# Stops the server when ctest (the starter's parent) is gone; the stop action ends this first.
starter=$PPID
setsid bash -c "while kill -0 $starter 2>/dev/null && kill -0 $pid 2>/dev/null; do sleep 1; done; \
  kill $pid 2>/dev/null; sleep 3; case '$dir' in /tmp/tavix-mariadb.*) rm -rf '$dir';; esac" \
  </dev/null >/dev/null 2>&1 &
watchdog=$!

umask 077
cat >"$state" <<STATE
DIR='$dir'
PID=$pid
WATCHDOG=$watchdog
PORT=$port
SOCKET='$socket'
PASSWORD='$password'
STATE
