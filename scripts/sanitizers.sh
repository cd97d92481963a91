# shellcheck shell=bash
# Sourced by scripts/test --sanitize and scripts/fuzz: how the sanitized programs run.
# Every report ends the process (the builds also stop recovering from UB), and leaks
# are checked at exit against scripts/lsan.supp.
#
#   sanitizer_options [REPORT_PREFIX]
#
# With REPORT_PREFIX, reports go to files REPORT_PREFIX.<program>.<pid> instead of
# stderr: the suite's tests spawn corvane and read its output, and a report there
# would otherwise be seen only as an odd exit status (or not at all, by a test that
# expects the run to fail).

sanitizer_options() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local log=""
  if [ $# -gt 0 ] && [ -n "$1" ]; then
    log=":log_path=$1:log_exe_name=1"
  fi
  # fast_unwind_on_malloc=0: system libraries built without frame pointers (Mesa) cut
  # the fast unwinder's stacks short, and a leak suppression must see our frame
  # below them. abort_on_error: a report is a signal, never an exit status a test
  # could take for the program's own.
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1${log}"
  export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:report_error_type=1${log}"
  export LSAN_OPTIONS="suppressions=${root}/scripts/lsan.supp:print_suppressions=0"
  # Mesa's llvmpipe compiles shaders with LLVM, whose JIT registers unwind tables through
  # the same unwinder lock the slow unwinder above holds while it records an allocation:
  # the first shader deadlocks. softpipe draws the same pictures without a JIT.
  export GALLIUM_DRIVER=softpipe
  if command -v llvm-symbolizer-14 >/dev/null; then
    export ASAN_SYMBOLIZER_PATH
    ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
  fi
}
