#pragma once
// An event with one payload value: a number, a text, a node, a piece...

#include "core/events/Event.h"
#include "core/types/Value.h"

namespace core::events {

class EventData : public Event {
public:
    EventData(std::string type, core::types::Value data) : Event(std::move(type)), data(std::move(data)) {}

    core::types::Value data;
};

}  // namespace core::events
