// The register of the detail-line entry's services; see entry_services.h.
#include "editor/lines/entry_services.h"

namespace nm {

namespace {

EntryServices& standIn() {
    static EntryServices none;
    return none;
}

EntryServices*& current() {
    static EntryServices* services = nullptr;
    return services;
}

}  // namespace

EntryServices& entryServices() { return current() ? *current() : standIn(); }

void setEntryServices(EntryServices* services) { current() = services; }

}  // namespace nm
