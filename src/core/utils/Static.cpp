#include "core/utils/Static.h"

#include <algorithm>

namespace core::utils {

std::vector<Statics::Entry*>& Statics::entries() {
    // Made on first use: fields register during the program's static
    // initialisation, in whatever order its files are initialised, or at
    // their first write. Never destroyed: fields initialised at compile
    // time are destroyed after every list made at run time, and leave it
    // then.
    static auto* list = new std::vector<Entry*>;
    return *list;
}

Statics::Entry::Entry() { listIn(); }

void Statics::Entry::listIn() {
    listed_ = true;
    entries().push_back(this);
}

Statics::Entry::~Entry() {
    if (listed_) std::erase(entries(), this);
}

void Statics::resetAll() {
    // Taken by index: a destructor run below may register no field, but a
    // field's reset must not see the list move under it.
    std::vector<std::shared_ptr<void>> old;
    old.reserve(entries().size());
    for (std::size_t i = 0; i < entries().size(); ++i) old.push_back(entries()[i]->takeAndRestart());
    old.clear();
}

std::size_t Statics::count() { return entries().size(); }

std::vector<std::string> Statics::notAtStart() {
    std::vector<std::string> out;
    for (const Entry* e : entries())
        if (!e->atStart()) out.emplace_back(e->typeName());
    return out;
}

}  // namespace core::utils
