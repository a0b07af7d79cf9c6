#include "look/LookState.h"

#include "look/LookHistory.h"

namespace look {

LookState& state() {
    // Built on the first call with the initial values given in the struct.
    static LookState current;
    return current;
}

void reset() {
    state() = LookState{};
    history() = History{};
}

// Returns a copy of the values, each converted to double. The list is written by hand: a new field
// shows up only once it is added here.
std::vector<std::pair<std::string, double>> describeLookState() {
    const LookState& s = state();
    return {
        {"HairNo", s.HairNo},
        {"LensNo", s.LensNo},
        {"WhicheyeBrow", s.WhicheyeBrow},
        {"WhichEyelash", s.WhichEyelash},
        {"EyelashNo", s.EyelashNo},
        {"EyeShadowNo", s.EyeShadowNo},
        {"GlowNo", s.GlowNo},
        {"LipsNo", s.LipsNo},
        {"EarringNo", s.EarringNo},
        {"NeckLaceNo", s.NeckLaceNo},
        {"DressNo", s.DressNo},
        {"TopNo", s.TopNo},
        {"BottomNo", s.BottomNo},
        {"SandalNo", s.SandalNo},
        {"SocksNo", s.SocksNo},
        {"BraceletNo", s.BraceletNo},
        {"HandsonNo", s.HandsonNo},
        {"BgNo", s.BgNo},
        {"Hairpercent", s.Hairpercent},
        {"LensPercent", s.LensPercent},
        {"EyebrowPercent", s.EyebrowPercent},
        {"LashesPercent", s.LashesPercent},
        {"EyeshadowPercent", s.EyeshadowPercent},
        {"GlowPercent", s.GlowPercent},
        {"LipsPercent", s.LipsPercent},
        {"EarringPercent", s.EarringPercent},
        {"NecklacePercent", s.NecklacePercent},
        {"DressPercent", s.DressPercent},
        {"TopPercent", s.TopPercent},
        {"BottomPercent", s.BottomPercent},
        {"SandalPercent", s.SandalPercent},
        {"BraceletPercent", s.BraceletPercent},
        {"CrownPercent", s.CrownPercent},
        {"HandonPercent", s.HandonPercent},
        {"BgPercent", s.BgPercent},
        {"Sound_flag", s.Sound_flag},
        {"HandDisplay", s.HandDisplay},
        {"IsEyeGlow", s.IsEyeGlow},
        {"IsCheekGlowApply", s.IsCheekGlowApply},
    };
}

} // namespace look
