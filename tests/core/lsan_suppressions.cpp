// The font configuration library keeps its caches until the process ends;
// the leak checker of sanitized builds is told so, leaks of our own still count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
