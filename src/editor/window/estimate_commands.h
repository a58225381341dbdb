// The register of the estimate window's command handlers by name
// ("Save1Click", "K11Click").
//
// The window handles the commands of its own shell itself (pages, width,
// tree levels); the commands that other parts of the editor provide are
// registered here by name at start-up. A menu item whose handler is neither
// the window's own nor registered stays disabled.
#pragma once

#include "editor/window/faces/estimate_host.h"

#include <QString>
#include <functional>
#include <map>

namespace nm {

class TFrmMis;

// A handler gets the window and the component name of the menu item or tool
// button that chose it.
using EstimateHandler = std::function<void(TFrmMis& window, const QString& sender)>;

class EstimateCommands {
public:
    void add(const QString& handler, EstimateHandler fn) { handlers_[handler] = std::move(fn); }
    // A handler of a part that works on one face of the window (EstimateHost
    // or an interface derived from it): `fn(Face&, sender)`.
    template <class Face, class Fn>
    void addOn(const QString& handler, Fn fn) {
        add(handler, [fn = std::move(fn)](TFrmMis& window, const QString& sender) { fn(faceOf<Face>(window), sender); });
    }
    void remove(const QString& handler) { handlers_.erase(handler); }
    bool has(const QString& handler) const { return handlers_.count(handler) != 0; }
    EstimateHandler find(const QString& handler) const {
        const auto it = handlers_.find(handler);
        return it == handlers_.end() ? EstimateHandler() : it->second;
    }

private:
    std::map<QString, EstimateHandler> handlers_;
};

// The register of the running program.
EstimateCommands& estimateCommands();

}  // namespace nm
