// The allocator settings of the test program that runs the module's
// heaviest runs with the module unchecked. Those runs allocate and free
// millions of small matrices: with AddressSanitizer's quarantine (freed
// blocks held back from reuse, 256 MB of them) and a stack trace taken at
// every allocation, the allocator and the page faults it causes took about
// a third of their processor time. Here freed memory is reused at once and
// no allocation stack is kept; the bounds of every block the test files
// use are still checked. The environment's ASAN_OPTIONS are read after
// these and override them.

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:malloc_context_size=0";
}
