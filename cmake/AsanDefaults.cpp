// Built into every executable of the AddressSanitizer build; the environment's ASAN_OPTIONS still
// overrides any of these.
//
// intercept_tls_get_addr=0: GCC 12's runtime finds the start of a thread's dynamic TLS block by
// guessing glibc's block header with a rule from glibc 2.19. When the software GL driver's compiler
// (libLLVM, thread-local data made at the first shader compile) gets a block that starts just past a
// page boundary, the guess reads the allocator's own record as a size, and the leak check at exit
// scans a range that is not mapped and crashes. With it off, the leak check no longer treats dynamic
// TLS as roots; none of our code keeps memory there (our thread_locals are static TLS, still scanned).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
