#include "platform/sdl/DlModuleLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "core/utils/Trace.h"

namespace platform::sdl {

using core::types::Object;
using core::types::Ref;
using core::types::RefCounted;

namespace {

#if defined(__x86_64__)
constexpr unsigned MACHINE = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned MACHINE = EM_AARCH64;
#else
#error "no ELF machine number for this processor"
#endif

// Writes the bytes into a new sealed memory file; -1 on failure.
int memoryFile(ModuleLoader::Bytes bytes, std::string& error) {
    int fd = memfd_create("tol_module", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        error = std::string("memfd_create: ") + std::strerror(errno);
        return -1;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("write: ") + std::strerror(errno);
            ::close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    // Nobody may change the code between the check and the mapping.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

// The loader maps segments straight from the file, and a segment that runs
// past the end of a cut-short file would fault when touched; so the headers
// must describe a shared object of this machine that the bytes hold whole.
bool plausibleSharedObject(ModuleLoader::Bytes bytes, std::string& error) {
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
        error = "not a shared object";
        return false;
    }
    Elf64_Ehdr eh;
    std::memcpy(&eh, bytes.data(), sizeof eh);
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_type != ET_DYN || eh.e_machine != MACHINE ||
        eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0) {
        error = "not a shared object of this machine";
        return false;
    }
    const uint64_t size = bytes.size();
    if (eh.e_phoff > size || uint64_t(eh.e_phnum) * sizeof(Elf64_Phdr) > size - eh.e_phoff) {
        error = "module cut short (program headers)";
        return false;
    }
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        std::memcpy(&ph, bytes.data() + eh.e_phoff + i * sizeof(Elf64_Phdr), sizeof ph);
        if (ph.p_type != PT_LOAD && ph.p_type != PT_DYNAMIC) continue;
        if (ph.p_offset > size || ph.p_filesz > size - ph.p_offset) {
            error = "module cut short (segment " + std::to_string(i) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

Ref<Object> DlModuleLoader::loadNow(Bytes bytes, Domain domain, std::string& error) {
    error.clear();
    if (bytes.empty()) {
        error = "empty module";
        TRACE("module load failed: ", error);
        return nullptr;
    }
    if (!plausibleSharedObject(bytes, error)) {
        TRACE("module load failed: ", error);
        return nullptr;
    }
    int fd = memoryFile(bytes, error);
    if (fd < 0) {
        TRACE("module load failed: ", error);
        return nullptr;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int flags = RTLD_NOW | (domain == Domain::Application ? RTLD_GLOBAL : RTLD_LOCAL);
    dlerror();
    void* handle = dlopen(path.c_str(), flags);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "dlopen failed";
        ::close(fd);
        TRACE("module load failed: ", error);
        return nullptr;
    }
    // The loader knows an opened object by its path: were the descriptor
    // closed, the next module would get the same number, hence the same
    // path, and the loader would hand back this module instead of mapping
    // the new one. So it stays open as long as the module stays mapped.
    using Entry = RefCounted* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, ENTRY));
    if (!entry) {
        error = std::string("no entry ") + ENTRY;
        TRACE("module load failed: ", error);
        return nullptr;
    }
    Ref<RefCounted> made;
    try {
        RefCounted* raw = entry();
        made = Ref<RefCounted>(raw);
        if (raw) raw->release();  // the entry handed over its own count
    } catch (const std::exception& e) {
        error = std::string("module entry threw: ") + e.what();
    } catch (...) {
        error = "module entry threw";
    }
    if (!error.empty()) {
        TRACE("module load failed: ", error);
        return nullptr;
    }
    Ref<Object> root = core::types::ref_cast<Object>(made);
    if (!root) {
        error = "module entry gave no root object";
        TRACE("module load failed: ", error);
        return nullptr;
    }
    return root;
}

}  // namespace platform::sdl
