// Run-time defaults of the sanitizer builds, compiled into every program of the asan and leak
// presets (see cmake/Warnings.cmake). ASAN_OPTIONS or LSAN_OPTIONS in the environment still add
// to them or override them.
//
// intercept_tls_get_addr=0: GCC 12's leak checker records where each dynamically allocated TLS
// block lies by guessing: when a block starts 16 bytes into a page it takes the 16 bytes before it
// for a header of glibc's and reads the block's start and size from there. The small TLS block
// that the main thread gets for Mesa's GL driver (loaded with dlopen by the headless renderer) is
// an ordinary heap chunk and lands on such an address about once in 128 runs; the "header" is then
// the neighbouring heap bytes, and the leak check at exit crashes while scanning that range
// ("Tracer caught signal 11"). Without the guess nothing is missed: the block is a heap chunk
// reachable from the thread's table of TLS blocks, so the leak check still scans it.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// The same for the leak checker on its own (the leak preset), which reads its own options.
extern "C" const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}
