#pragma once
// A shared library opened by name when first needed, rather than linked, so
// that it and the libraries it brings load only in a run that uses it; its
// functions are found by name. It stays loaded for the whole run.

namespace platform::dl {

class SharedLibrary {
public:
    // Opens `file`; when it cannot be, a trace line names it after `what`.
    SharedLibrary(const char* file, const char* what);

    // Sets `fn` to the library's function `name`; one that is missing
    // leaves it null, with a trace line, and the library incomplete.
    template <class F>
    void find(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(symbol(name));
    }
    // Opened, and every function asked for found.
    bool complete() const { return handle_ && complete_; }

private:
    void* symbol(const char* name);

    const char* what_;
    void* handle_ = nullptr;
    bool complete_ = true;
};

}  // namespace platform::dl
