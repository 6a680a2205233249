#pragma once
// The root object of the analytics bridge module. The program knows it only
// as an `Object` whose items are three operations, called by name with
// untyped arguments:
//
//   init(API key, user id[, options])  makes the client once (later calls
//                                      only take the id) and answers true;
//                                      options: "endpoint", the address the
//                                      client posts to (none: it sends nothing)
//   send(name)                         tracks an event of that name for the
//                                      user id; answers the name
//   applicationAdded()                 tracks an application-added message
//
// Nothing is reported back: the client works on its own thread and drops
// what it cannot deliver. An operation called before `init` does nothing.
// The operations hold the root only through a cell that it clears when it
// goes, so one kept beyond it does nothing.

#include <memory>

#include "core/types/Object.h"
#include "modules/statistics/AnalyticsClient.h"

namespace modules::statistics {

class Root : public core::types::Object {
public:
    Root();
    ~Root() override;
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    // The analytics client, made by the first `init`.
    core::types::Ref<AnalyticsClient> analyticsApi;
    // The id handed over at initialisation.
    double user_id = 0;

    bool init(const std::string& apiKey, double userId, const core::types::Ref<core::types::Object>& options);
    std::string send(const std::string& name);
    void applicationAdded();

    // The client's options from the options map; every other value at its
    // default.
    static AnalyticsClient::Options clientOptions(const core::types::Ref<core::types::Object>& options);

private:
    std::shared_ptr<Root*> self_;
};

}  // namespace modules::statistics
