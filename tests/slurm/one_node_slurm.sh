#!/bin/bash
# A one-node Slurm cluster for the tests, in a folder of its own:
#   one_node_slurm.sh start DIR   generates a munge key and a slurm.conf bound
#                                 to localhost (ports above 16000), starts
#                                 munged, slurmctld and slurmd, waits until the
#                                 node takes jobs and prints SLURM_CONF=...;
#   one_node_slurm.sh stop DIR    stops the three daemons it started.
# When a daemon does not come up, start prints the daemon's log and fails.
set -u

command=${1:-}
dir=${2:-}
if [[ -z "$command" || -z "$dir" ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
dir=$(realpath -m "$dir")

stop_daemon() {
  local pidfile=$1
  [[ -s "$pidfile" ]] || return 0
  local pid
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
}

if [[ "$command" == stop ]]; then
  stop_daemon "$dir/slurmd.pid"
  stop_daemon "$dir/slurmctld.pid"
  stop_daemon "$dir/munged.pid"
  # The watchdog and its sleep, as one process group.
  [[ -s "$dir/watchdog.pid" ]] && kill -- "-$(cat "$dir/watchdog.pid")" 2>/dev/null
  exit 0
fi
[[ "$command" == start ]] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

# Prints the log of a daemon that did not come up, and fails.
fail() {
  echo "one_node_slurm: $1" >&2
  for log in "${@:2}"; do
    echo "----- $log -----" >&2
    cat "$log" >&2 2>/dev/null || echo "(no log written)" >&2
  done
  "$0" stop "$dir"
  exit 1
}

# Two free TCP ports above 16000, differing per run so clusters of tests
# running side by side do not meet.
free_port() {
  local port
  for _ in $(seq 200); do
    port=$((16000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo 16817
}
ctld_port=$(free_port)
slurmd_port=$(free_port)
while [[ "$slurmd_port" == "$ctld_port" ]]; do slurmd_port=$(free_port); done

mkdir -p "$dir/state" "$dir/spool" "$dir/munge"
# munged refuses keys and folders others can read or write.
chmod 700 "$dir" "$dir/munge"
dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$dir/munge/munge.key"
socket="$dir/munge/munge.socket"

munged --force --key-file="$dir/munge/munge.key" --socket="$socket" --pid-file="$dir/munged.pid" \
  --log-file="$dir/munged.log" --seed-file="$dir/munge/munge.seed" >>"$dir/munged.log" 2>&1 ||
  fail "munged did not start" "$dir/munged.log"

cpus=$(nproc)
user=$(id -un)
cat >"$dir/slurm.conf" <<CONF
ClusterName=karveltest
SlurmctldHost=localhost
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=1
SlurmctldTimeout=30
SlurmdTimeout=30
InactiveLimit=0
MinJobAge=300
KillWait=5
NodeName=localhost NodeHostname=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=tiles Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$dir/slurm.conf"

slurmctld -i -f "$SLURM_CONF" >>"$dir/slurmctld.log" 2>&1 || fail "slurmctld did not start" "$dir/slurmctld.log"
slurmd -N localhost -f "$SLURM_CONF" >>"$dir/slurmd.log" 2>&1 || fail "slurmd did not start" "$dir/slurmd.log"

# The node takes jobs once slurmctld has heard from slurmd.
for _ in $(seq 150); do
  state=$(sinfo -h -n localhost -o %t 2>/dev/null)
  case "$state" in
    idle*|mix*|alloc*)
      # Stops the cluster after 10 minutes should the test that started it
      # die before stopping it.
      setsid bash -c "sleep 600; exec '$0' stop '$dir'" </dev/null >/dev/null 2>&1 &
      echo $! >"$dir/watchdog.pid"
      echo "SLURM_CONF=$SLURM_CONF"
      exit 0
      ;;
  esac
  sleep 0.2
done
fail "the node did not come up (state \"$state\")" "$dir/slurmctld.log" "$dir/slurmd.log" "$dir/munged.log"
