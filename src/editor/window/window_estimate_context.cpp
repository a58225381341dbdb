// The calculation context of an estimate window; see window_estimate_context.h.
#include "editor/window/window_estimate_context.h"

#include "editor/window/faces/estimate_host.h"
#include "editor/window/main_window_port.h"

namespace nm {

EstimateContext estimateContextOf(EstimateHost& w) {
    EstimateContext ctx;
    if (!w.TblKen.IsEmpty()) LoadHeaderValues(ctx, w.TblKen);
    const ProgramSettings s = mainWindowPort().settings();
    ctx.gSyori = s.gGSyori;
    ctx.tanSyo = s.gTanSyo;
    ctx.gKinHa = s.gKinHa;
    ctx.gTaniPer = s.gTaniPer;
    return ctx;
}

}  // namespace nm
