// Leaks inside system libraries that SDL loads (libdbus keeps allocations
// it never frees at exit), which the sanitizer build's leak checker must not
// count against the program. Linked into the program and into every test
// binary, so each carries the list however it is started. The function's
// name is the leak checker's own hook.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
