#pragma once
// The program's settings: values that must not be built into the program
// (the analytics service's address and key, the store's public key, the
// social network's application id, the two install-publishing ids). An
// unset value is the empty text, and every service treats an empty value as
// "this service is off".
//
// A value is a secret or close to one: nothing here or in its owners ever
// writes a value to the trace output.
//
// The settings text is one setting a line, `name=value`. Blanks around the
// name and around an unquoted value are dropped; a value in double quotes is
// taken exactly as it stands between them, blanks included (the store's
// public key may carry blanks). Empty lines and lines that start with "#"
// are skipped. A line of any other form, or with a name not listed here, is
// traced by its number alone and skipped; a later line for the same name
// replaces the earlier one.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Service.h"

namespace platform {

class Settings : public Service<Settings> {
public:
    enum class Key {
        AnalyticsEndpoint,  // "analytics_endpoint": the address events are posted to
        AnalyticsApiKey,    // "analytics_api_key": the analytics service's key
        StorePublicKey,     // "store_public_key": the store's public key, passed on unchanged
        SocialAppId,        // "social_app_id": the social network's application id
        PurchaseInstallId,  // "purchase_install_id": published after a coin purchase
        PlayInstallId,      // "play_install_id": published on the first play taps
    };
    static constexpr std::size_t KEY_COUNT = 6;

    // The value of a setting; empty when unset.
    virtual std::string get(Key key) const = 0;

    // The name of a setting in the settings text.
    static const char* name(Key key);

    // The values of one settings text, read by the rules above.
    class Values {
    public:
        const std::string& get(Key key) const { return values_[static_cast<std::size_t>(key)]; }
        void set(Key key, std::string value) { values_[static_cast<std::size_t>(key)] = std::move(value); }

    private:
        std::array<std::string, KEY_COUNT> values_;
    };
    // `source` names the text in trace lines (never a value).
    static Values parse(std::string_view text, std::string_view source);
};

}  // namespace platform
