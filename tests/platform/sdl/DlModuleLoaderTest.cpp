/*
 * Loads a test module from bytes in memory and checks what the loader gives back: a root object
 * whose functions are looked up by name, or an empty one with an error text. The same bytes serve
 * for both domains, for repeated loads and, cut or altered, for the failures. loadNow answers at
 * once, while load answers through callbacks once the main queue is drained.
 */
#include "platform/sdl/DlModuleLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/types/Array.h"
#include "core/types/Function.h"
#include "modules/testmod/TestModuleBytes.h"
#include "platform/MainQueue.h"

namespace {

using core::types::Array;
using core::types::Function;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using platform::ModuleLoader;
using platform::sdl::DlModuleLoader;
using Domain = ModuleLoader::Domain;

// A missing function gives the text "<missing>" instead of a call through null, so the caller's
// comparison fails and shows why.
Value call(const Ref<Object>& root, const char* name, std::vector<Value> args = {}) {
    Ref<Function> f = root->get(name).asFunction();
    return f ? f->call(args) : Value("<missing>");
}

class DlModuleLoaderTest : public ::testing::TestWithParam<Domain> {};

TEST_P(DlModuleLoaderTest, LoadsFromBytesAndAnswersByName) {
    DlModuleLoader loader;
    std::string error;
    Ref<Object> root = loader.loadNow(modules::testmod::TestModuleBytes::data(), GetParam(), error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(root->get("name").toText(), "testmod");
    EXPECT_EQ(call(root, "add", {2, 40.5}).toNumber(), 42.5);
    EXPECT_EQ(call(root, "greet", {"vane"}).toText(), "hello, vane");
    // The add and greet calls make 2; the call that asks is not in the number it returns.
    EXPECT_EQ(call(root, "calls").toNumber(), 2);
    EXPECT_TRUE(root->get("no_such_operation").isNull());

    // The module calls back into the program with a list it made.
    Value got;
    // finish has to call this before it returns, since `got` is checked right after with no
    // pumping of the main loop.
    Ref<Function> done = Function::of([&](const std::vector<Value>& a) {
        got = a.at(0);
        return Value();
    });
    EXPECT_TRUE(call(root, "finish", {done}).toBool());
    ASSERT_TRUE(got.asArray());
    EXPECT_EQ(got.asArray()->toString(), "1,two,true");
}

INSTANTIATE_TEST_SUITE_P(Domains, DlModuleLoaderTest, ::testing::Values(Domain::Fresh, Domain::Application),
                         [](const auto& info) { return info.param == Domain::Fresh ? "Fresh" : "Application"; });

// Opening one file twice with dlopen gives the same copy with shared state. Here two adds on the
// first leave the second at 0, so each load has to bring a counter of its own.
TEST(DlModuleLoader, EveryLoadIsAFreshCopy) {
    DlModuleLoader loader;
    std::string error;
    auto bytes = modules::testmod::TestModuleBytes::data();
    Ref<Object> one = loader.loadNow(bytes, Domain::Fresh, error);
    Ref<Object> two = loader.loadNow(bytes, Domain::Fresh, error);
    ASSERT_TRUE(one && two);
    call(one, "add", {1, 1});
    call(one, "add", {1, 1});
    EXPECT_EQ(call(one, "calls").toNumber(), 2);
    EXPECT_EQ(call(two, "calls").toNumber(), 0);
}

TEST(DlModuleLoader, OnlyTheApplicationDomainShowsTheModulesSymbols) {
    // A global load made by an earlier test in this process may still be visible, and then the
    // first check below could not hold.
    if (dlsym(RTLD_DEFAULT, ModuleLoader::ENTRY)) GTEST_SKIP() << "a module was loaded globally before";
    DlModuleLoader loader;
    std::string error;
    auto bytes = modules::testmod::TestModuleBytes::data();
    // Fresh has to come first: after an Application load the symbol is found whatever Fresh does.
    ASSERT_TRUE(loader.loadNow(bytes, Domain::Fresh, error));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, ModuleLoader::ENTRY), nullptr);
    ASSERT_TRUE(loader.loadNow(bytes, Domain::Application, error));
    EXPECT_NE(dlsym(RTLD_DEFAULT, ModuleLoader::ENTRY), nullptr);
}

std::vector<unsigned char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the last segment the loader maps ends in the file (debug sections may
// follow it).
size_t loadedEnd(const std::vector<unsigned char>& elf) {
    // The headers are copied out with memcpy, as reading them through a cast pointer would depend
    // on alignment and break the aliasing rules.
    Elf64_Ehdr eh;
    std::memcpy(&eh, elf.data(), sizeof eh);
    size_t end = 0;
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        std::memcpy(&ph, elf.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
        if (ph.p_type == PT_LOAD) end = std::max<size_t>(end, ph.p_offset + ph.p_filesz);
    }
    return end;
}

TEST(DlModuleLoader, ADamagedModuleIsReportedNotACrash) {
    auto good = modules::testmod::TestModuleBytes::data();
    std::vector<unsigned char> whole(good.begin(), good.end());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // The 64 bytes are just the ELF header, whose program headers are then missing. The deeper cut
    // is measured from the end of the last loaded segment, since bytes lost after it might not
    // matter to the loader.
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"header only", std::vector<unsigned char>(whole.begin(), whole.begin() + 64)},
        {"cut inside its code", std::vector<unsigned char>(whole.begin(), whole.begin() + loadedEnd(whole) - 100)},
        {"not this machine", whole},
    };
    // The field follows 16 identification bytes and the 2-byte type, hence offset 18. XOR with a
    // non-zero value always changes it. The index is tied to the order of the list above.
    cases[4].bytes[18] ^= 0x7F;  // e_machine
    // A real shared object that is no module: the C math library.
    for (const char* lib : {"/lib/x86_64-linux-gnu/libm.so.6", "/lib/aarch64-linux-gnu/libm.so.6"}) {
        auto bytes = readFile(lib);
        if (!bytes.empty()) {
            cases.push_back({"a library without the entry", bytes});
            break;
        }
    }
    DlModuleLoader loader;
    for (const auto& c : cases) {
        std::string error;
        Ref<Object> root = loader.loadNow(c.bytes, Domain::Fresh, error);
        EXPECT_FALSE(root) << c.name;
        EXPECT_NE(error, "") << c.name;
    }
}

TEST(DlModuleLoader, LoadReportsOnTheMainLoop) {
    DlModuleLoader loader;
    std::vector<std::string> log;
    const unsigned char junk[] = {1, 2, 3};
    loader.load(modules::testmod::TestModuleBytes::data(), Domain::Fresh,
                [&](const Ref<Object>& root) { log.push_back("loaded " + root->get("name").toText()); },
                [&](const std::string& why) { log.push_back("failed " + why); });
    loader.load(junk, Domain::Fresh, [&](const Ref<Object>&) { log.push_back("loaded junk"); },
                [&](const std::string&) { log.push_back("failed junk"); });
    // Neither load may report from within load() itself; after the drain the reports come in the
    // order of the calls.
    EXPECT_TRUE(log.empty());
    platform::MainQueue::instance().drain();
    EXPECT_EQ(log, (std::vector<std::string>{"loaded testmod", "failed junk"}));
}

}  // namespace
