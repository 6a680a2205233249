// A small bridge module that proves loading: a few operations of different
// shapes, a property, and a callback from the module into the program.

#include <string>

#include "core/types/Array.h"
#include "core/types/Function.h"
#include "core/types/Object.h"
#include "modules/ModuleEntry.h"

using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;

namespace {

// State of this copy of the module: a module loaded twice counts apart.
int calls = 0;

Value arg(const std::vector<Value>& a, size_t i) { return i < a.size() ? a[i] : Value(); }

}  // namespace

TOL_MODULE_ROOT() {
    Ref<Object> root = make<Object>();
    root->set("name", "testmod");
    root->set("add", Function::of([](const std::vector<Value>& a) {
                  ++calls;
                  return Value(arg(a, 0).toNumber() + arg(a, 1).toNumber());
              }));
    root->set("greet", Function::of([](const std::vector<Value>& a) {
                  ++calls;
                  return Value("hello, " + arg(a, 0).toText());
              }));
    root->set("calls", Function::of([](const std::vector<Value>&) { return Value(calls); }));
    // Calls back the function it is given, with a list made here.
    root->set("finish", Function::of([](const std::vector<Value>& a) {
                  ++calls;
                  Ref<Function> done = arg(a, 0).asFunction();
                  if (done) done->call({Value(Array::of({1, "two", true}))});
                  return Value(done ? true : false);
              }));
    return root;
}
