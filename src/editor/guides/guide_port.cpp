// Registration of the guide windows' port; see guide_port.h.
#include "editor/guides/guide_port.h"

namespace nm {

namespace {
GuidePort* gGuidePort = nullptr;
}

GuidePort* guidePort() { return gGuidePort; }

void setGuidePort(GuidePort* port) { gGuidePort = port; }

}  // namespace nm
