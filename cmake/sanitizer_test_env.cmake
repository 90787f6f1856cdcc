# Read by ctest in the sanitizer build before it runs a test. After a test
# that loads the GL driver has passed, LeakSanitizer's leak check can die
# with "Tracer caught signal 11": the ranges it recorded from __tls_get_addr
# (the thread-local blocks of libraries loaded at run time) hold a bogus one
# by then ("DTLS 12 at 0x000000000f39-0x00180000203b" with log_threads=1).
# Without that interception those blocks go unscanned; heap leaks are found
# as before.
if(NOT "$ENV{ASAN_OPTIONS}" MATCHES "intercept_tls_get_addr")
  set(ENV{ASAN_OPTIONS} "intercept_tls_get_addr=0:$ENV{ASAN_OPTIONS}")
endif()
