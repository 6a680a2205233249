/*
 * Wraps the analytics client in three named functions that unpack loosely typed arguments and
 * forward them to typed methods. Those methods share one client, null until the first `init`, and
 * the user id put into each tracked message.
 */
#include "modules/statistics/Root.h"

#include <vector>

#include "core/types/Function.h"

namespace modules::statistics {

using core::types::Function;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using Args = std::vector<Value>;

namespace {

// A missing argument reads as a default Value, so a short call never indexes past the list.
Value arg(const Args& a, size_t i) { return i < a.size() ? a[i] : Value(); }

}  // namespace

Root::Root() : self_(std::make_shared<Root*>(this)) {
    auto op = [this](const char* name, std::function<Value(Root&, const Args&)> body) {
        set(name, Function::of([cell = std::weak_ptr<Root*>(self_), body = std::move(body)](const Args& a) {
                auto c = cell.lock();
                // The lock fails once the cell is freed; the null test covers a cell that outlives
                // its root.
                if (!c || !*c) return Value();
                // Holds the root until the body returns, even if the last other reference goes
                // meanwhile.
                Ref<Root> keep(*c);
                return body(**c, a);
            }));
    };
    op("init", [](Root& r, const Args& a) {
        return Value(r.init(arg(a, 0).toText(), arg(a, 1).toNumber(), arg(a, 2).asObject()));
    });
    op("send", [](Root& r, const Args& a) { return Value(r.send(arg(a, 0).toText())); });
    op("applicationAdded", [](Root& r, const Args&) {
        r.applicationAdded();
        return Value();
    });
}

Root::~Root() { *self_ = nullptr; }

AnalyticsClient::Options Root::clientOptions(const Ref<Object>& options) {
    AnalyticsClient::Options o;
    if (options) {
        Value endpoint = options->get("endpoint");
        // Anything but text leaves the endpoint empty, which turns the client off.
        if (endpoint.isText()) o.endpoint = endpoint.asText();
    }
    return o;
}

bool Root::init(const std::string& apiKey, double userId, const Ref<Object>& options) {
    user_id = userId;
    // The id is already replaced here, so a repeated call switches the user while its key and
    // options are ignored.
    if (!analyticsApi) analyticsApi = core::types::make<AnalyticsClient>(apiKey, clientOptions(options));
    return true;
}

std::string Root::send(const std::string& name) {
    if (analyticsApi) analyticsApi->trackEvent(user_id, name);
    return name;
}

void Root::applicationAdded() {
    if (analyticsApi) analyticsApi->trackApplicationAdded(user_id);
}

}  // namespace modules::statistics
