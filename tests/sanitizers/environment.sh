# The sanitizers' settings for the programs of a sanitized build (sourced by scripts/fuzz.sh and
# scripts/test-sanitized.sh; the sanitized test suite sets the same through CTest). A finding stops
# the program with its report; Qt's and fontconfig's own process-long caches, which they free only
# at exit or never, are no leaks of ours (lsan.supp). The runtime does not follow __tls_get_addr: on
# this system it at times took a thread-local block of a library loaded later (libjpeg's, under Qt's
# JPEG plugin) for one at a wild address, and the leak check at the exit crashed on it.
sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$sanitizer_dir/ubsan.supp}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0}"
export QT_QPA_PLATFORM=offscreen
