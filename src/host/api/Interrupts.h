#pragma once

#include <functional>
#include <memory>

namespace host {

// Ctrl-C and requests to terminate, caught for a while so that a command can stop what it
// started before it exits.
class Interrupts {
public:
    // Catching lasts while this lives.
    class Watch {
    public:
        virtual ~Watch() = default;
    };

    virtual ~Interrupts() = default;

    // Until the watch is destroyed, an interrupt or a request to terminate no longer ends the
    // process: each calls `interrupted` on the calling thread, through its event loop. The
    // previous behaviour comes back afterwards. One watch at a time.
    virtual std::unique_ptr<Watch> watch(std::function<void()> interrupted) = 0;
};

} // namespace host
