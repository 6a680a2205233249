#include "core/types/AjaxObject.h"

#include <utility>

#include "core/utils/Trace.h"
#include "core/utils/Utf8.h"
#include "platform/Http.h"
#include "platform/MainQueue.h"

namespace core::types {

AjaxObject::AjaxObject(const std::string& url, const std::string& /*unused*/, Ref<Function> on_complete,
                       Ref<Function> on_error)
    : on_complete(std::move(on_complete)), on_error(std::move(on_error)) {
    // The callbacks are taken now, so the reply needs nothing of this object.
    auto complete = [done = this->on_complete](const std::string& body) {
        if (done) done->call({Value(utils::Utf8::sanitize(body))});
    };
    // The trace names the address without its query, which may carry keys.
    auto error = [where = url.substr(0, url.find_first_of("?#")), failed = this->on_error](
                     const std::string& message) {
        TRACE("AjaxObject: ", where, ": ", message);
        if (failed) failed->call({Value("")});
    };
    loader = platform::Http::current();
    if (!loader) {
        platform::MainQueue::instance().post([error] { error("no HTTP transport"); });
        return;
    }
    loader->get(url, std::move(complete), std::move(error));
}

}  // namespace core::types
