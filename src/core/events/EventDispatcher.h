#pragma once
// A dispatcher holds, for each event type, the listeners of that type in
// registration order, and calls them synchronously when an event of the
// type is invoked on it. A dispatcher with an owner node (see IEventNode)
// can also carry the event through the node tree:
//
//   INVOKE_TYPE_ONLY  this dispatcher only;
//   INVOKE_TYPE_UP    the owner's whole subtree first, depth-first, each node
//                     after its descendants, siblings in child order; then
//                     the owner;
//   INVOKE_TYPE_DOWN  the owner's ancestors from the root down, then the
//                     owner.
//
// A muted type (`addEventDisable`) stops the event where it stands: nothing
// runs on that dispatcher and the event goes no further through it.
//
// Changes during a dispatch. Each dispatch walks the listeners registered
// when it began on that dispatcher:
// - a listener added meanwhile is not called by it (it is by the next one);
// - a listener removed meanwhile is not called by it if its turn has not
//   come; its entry is dropped once no dispatch of its type runs here;
// - removing and adding it again meanwhile keeps its place: it is still
//   called if its turn has not come.
// This state belongs to each dispatch, so a listener may dispatch again,
// on this dispatcher too, without making the outer dispatch skip or repeat
// anyone.
//
// Lifetime: always made with `make<EventDispatcher>(...)`. A dispatch holds
// the dispatcher and its owner for its duration. Records keep their owner
// alive, except records whose owner is this dispatcher's own owner.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/Event.h"
#include "core/events/IEventNode.h"
#include "core/events/Listener.h"
#include "core/types/RefCounted.h"

namespace core::events {

class EventDispatcher : public core::types::RefCounted {
public:
    static constexpr int INVOKE_TYPE_ONLY = 0;
    static constexpr int INVOKE_TYPE_UP = 1;
    static constexpr int INVOKE_TYPE_DOWN = 2;

    // One registration of a listener for a type.
    class Record : public core::types::RefCounted {
    public:
        explicit Record(Listener l) : listener(std::move(l)) {}
        Listener listener;
        // Taken out during a dispatch of its type; the entry goes when no
        // dispatch of the type runs any more.
        bool removed = false;
    };

    // The listeners of one type, in registration order.
    class List : public core::types::RefCounted {
    public:
        explicit List(std::string t) : type(std::move(t)) {}
        std::string type;
        std::vector<core::types::Ref<Record>> items;
        // Dispatches of this type now running on the dispatcher.
        int running = 0;
        // Some entries are marked removed and wait for the dispatches to end.
        bool waiting = false;

        // Registered listeners (those not taken out).
        int count() const;
        // The registered record equal to the listener, or null.
        Record* find(const Listener& l) const;
        // Drops the entries marked removed.
        void purge();
    };

    // `owner` is the node that owns this dispatcher, or null.
    explicit EventDispatcher(IEventNode* owner = nullptr) : parent(owner) {}

    // The owner node, or null. Set by the constructor; cleared by
    // `detachOwner`.
    IEventNode* parent = nullptr;
    // One list per type ever registered (and not cleared), in the order the
    // types were first registered. A list stays, possibly empty, when its
    // last listener is removed.
    std::vector<core::types::Ref<List>> types;
    // The muted types; empty when none.
    std::vector<std::string> disabled_events;
    // The type whose own listeners are being called here (the innermost
    // running dispatch), "" otherwise.
    std::string current_event;

    // Registers the listener for the type unless it already is; cancels a
    // removal of it made during a running dispatch. An empty listener is
    // ignored.
    void addEventListener(std::string_view type, const Listener& listener);
    // Takes the listener out (nothing when it is not registered). The type's
    // list stays.
    void removeEventListener(std::string_view type, const Listener& listener);
    // Whether the listener is registered for the type.
    bool hasEventListener(std::string_view type, const Listener& listener) const;

    // Dispatches the event (see above). A null event does nothing.
    void invoke(const core::types::Ref<Event>& event, int mode = INVOKE_TYPE_ONLY);

    // True when any of the types has a list here, even an empty one.
    bool isEvents(std::initializer_list<std::string_view> list) const;
    bool isEvents(const std::vector<std::string>& list) const;
    // The number of listeners registered for the type; 0 without a list.
    int getCount(std::string_view type) const;
    // Drops the type's list; afterwards the type counts as absent. A running
    // dispatch of the type calls none of its listeners any more.
    void clearEvent(std::string_view type);
    // Drops every list and every mute.
    void clear();

    // Mutes the type (once).
    void addEventDisable(std::string_view type);
    // Unmutes it.
    void removeEventDisable(std::string_view type);
    bool isEventDisable(std::string_view type) const;

    // The owner is going away: forgets it and drops the records it owns.
    void detachOwner();

    // The type's list, or null.
    List* findList(std::string_view type) const;

private:
    void callListeners(List& list, Event& event);
    static void dropRecord(List& list, Record& record);
    static void dropAll(List& list);
};

}  // namespace core::events
