# Shared by the scripts: paths and a parallel job count that fits the machine.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"  # JOBS=N in the environment overrides
export CTEST_OUTPUT_ON_FAILURE=1
configure() {  # configure BUILD_DIR [cmake args...]
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}
