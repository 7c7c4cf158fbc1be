#pragma once

#include <functional>

namespace host {

// The one running copy of the window per user session. A later launch hands over to it (it is
// asked to show itself) and ends; the command line never takes part.
class AppInstance {
public:
    enum class Claim {
        first,          // this process is the instance; it keeps the claim while it lives
        handedOver,     // another instance runs and was asked to show itself
        alreadyRunning, // another instance runs but cannot be reached to ask it
    };

    virtual ~AppInstance() = default;

    // Tries once, without waiting for an instance that does not answer.
    virtual Claim claim() = 0;
    // What the instance does when a later launch asks it to show itself, on the main thread.
    // A request that came before this was set is delivered now.
    virtual void onActivate(std::function<void()> activate) = 0;
};

} // namespace host
