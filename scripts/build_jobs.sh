#!/usr/bin/env bash
# Prints how many compile jobs this machine can take at once: one per core, and no more than its
# available memory holds at about 1 GB each (a compile of this code peaks near 470 MB, a link
# of the tests higher), so a small machine or container builds slower instead of swapping or
# having the compiler killed. QP_MB_PER_JOB changes the share; QP_JOBS sets a lower ceiling (on
# a machine shared with others).
set -euo pipefail

mb_per_job="${QP_MB_PER_JOB:-1024}"
cores="$(nproc)"

available_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)"
available_mb=$(( ${available_kb:-0} / 1024 ))
# A container's memory limit is often below what the machine has free.
limit="$(cat /sys/fs/cgroup/memory.max 2>/dev/null || echo max)"
if [[ "$limit" =~ ^[0-9]+$ ]]; then
  used="$(cat /sys/fs/cgroup/memory.current 2>/dev/null || echo 0)"
  cgroup_mb=$(( (limit - used) / 1024 / 1024 ))
  if (( available_mb == 0 || cgroup_mb < available_mb )); then available_mb=$cgroup_mb; fi
fi

jobs=$cores
if (( available_mb > 0 )); then
  by_memory=$(( available_mb / mb_per_job ))
  if (( by_memory < jobs )); then jobs=$by_memory; fi
fi
if [[ "${QP_JOBS:-}" =~ ^[0-9]+$ ]] && (( QP_JOBS < jobs )); then jobs=$QP_JOBS; fi
if (( jobs < 1 )); then jobs=1; fi
echo "$jobs"
