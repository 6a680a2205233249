#pragma once
// The classes of the program that the timeline builders place. Each is
// registered with `ClassUtils` under its name before the first builder
// runs, so a builder's class item makes an instance of the real class; the
// classes the program does not have yet are the generated stand-ins.

namespace config {

class AppClasses {
public:
    // Registers every placed class of the program; calling it again
    // changes nothing.
    static void registerAll();
};

}  // namespace config
