#!/usr/bin/env bash
# Starts or stops the Firebird server that the tests use. Debian's package cannot be started
# through systemd here, so it is started as its service unit would: fbguard as user firebird,
# with the runtime folder the unit names. "stop" ends only the processes that "start" began.
set -euo pipefail

state=${NEVARO_FB_STATE:-/tmp/nevaro-firebird.pid}
port=3050

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

case "${1:-}" in
  start)
    if answers; then
      echo "firebird-server: a server already answers on port $port; using it" >&2
      exit 0
    fi
    install -d -o firebird -g firebird -m 0775 /run/firebird3.0
    # fbguard forks itself into the background; remember its process group.
    (cd /tmp && setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/fbguard -daemon -forever)
    for _ in $(seq 1 100); do
      answers && break
      sleep 0.1
    done
    if ! answers; then
      echo "firebird-server: the server did not start" >&2
      exit 1
    fi
    pgrep -u firebird -x fbguard > "$state"
    ;;
  stop)
    if [ -s "$state" ]; then
      for pid in $(cat "$state"); do
        kill "$pid" 2>/dev/null || true   # fbguard takes its server down with it
      done
      for _ in $(seq 1 50); do
        answers || break
        sleep 0.1
      done
      rm -f "$state"
    fi
    ;;
  password)
    # The package keeps the SYSDBA password in its configuration folder.
    sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password
    ;;
  *)
    echo "usage: $0 start|stop|password" >&2
    exit 2
    ;;
esac
