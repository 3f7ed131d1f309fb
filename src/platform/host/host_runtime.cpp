/*
 * Implements the start-up services of HostRuntime. The constructor stores the instance in a
 * file-level pointer and makes its form active. Each runtime:: function reaches the instance
 * through running(), writes its step to the form's journal, and uses the runtime's bindings, exit
 * hook or loop callback.
 */
#include "platform/host/host_runtime.h"

#include "ui/layout.h"

namespace host {

namespace {
HostRuntime* current = nullptr;

HostRuntime& running() {
    if (!current) throw PortMisuse("a runtime service was called with no HostRuntime in place");
    return *current;
}
} // namespace

HostRuntime::HostRuntime(HostForm& f, std::span<const bindings::Binding> table) : form(f), bindings(table) {
    current = this;
    setActiveForm(&form);
}

HostRuntime::~HostRuntime() {
    // The pointer is cleared only when no later runtime has taken its place, so destroying an
    // older one does not cut off the newer.
    if (current == this) current = nullptr;
}

int HostRuntime::run(int (*startRoutine)()) {
    int code;
    try {
        // An UnresolvedCall leaves through the catch with -1, so neither the exit hook nor its
        // journal line runs.
        code = startRoutine();
    } catch (const UnresolvedCall& e) {
        form.note(std::string("fatal ") + e.what());
        return -1;
    }
    form.note("exit hook");
    if (exitHook) exitHook();
    return code;
}

} // namespace host

namespace runtime {

void registerExitHook(ExitHook hook) {
    host::HostRuntime& r = host::running();
    r.form.note("registerExitHook");
    r.exitHook = hook;
}

void loadMainWindow() {
    host::HostRuntime& r = host::running();
    // Built hidden; the created event runs to completion before the first showing.
    r.form.note("created");
    if (bindings::Handler created = bindings::find(r.bindings, layout::mainWindowName, bindings::Event::Created))
        created(r.form, layout::mainWindowName);
    r.form.note("shown");
}

int runMessageLoop() {
    host::HostRuntime& r = host::running();
    r.form.note("messageLoop");
    if (r.whileLooping) r.whileLooping();
    r.form.note("window destroyed");
    return 0;
}

} // namespace runtime
