#include "frontend/viewer/viewer_parameters.h"

#include "engine/parameters.h"
#include "frontend/shell/decimal_text.h"

namespace dravlin::frontend {

uint16_t ViewerOptionFlags(const AppSettings& settings) {
    engine::OptionSwitches switches;
    switches.header = settings.viewerHeader;
    switches.message = settings.viewerMessage;
    switches.maxHeader = settings.viewerMaxHeader;
    switches.messageMap = settings.viewerMessageMap;
    switches.charset = engine::OutputCharset::kAnsi;
    switches.wrap = settings.viewerWrap;
    switches.viewer = true;
    return engine::OptionFlags(switches);
}

ViewerParamForm ViewerParamForm::From(const AppSettings& settings) {
    ViewerParamForm form;
    form.lineLengthText = std::to_string(settings.viewerLineLength);  // signed, as stored
    form.fixedFont = settings.viewerFixedFont;
    form.message = settings.viewerMessage;
    form.header = settings.viewerHeader;
    form.maxHeader = settings.viewerMaxHeader;
    form.messageMap = settings.viewerMessageMap;
    form.wrap = settings.viewerWrap;
    return form;
}

// The pointer leads into this form, so it is valid only as long as the form lives; an id without a
// flag here gives null.
bool* ViewerParamForm::CheckBox(int id) {
    switch (id) {
        case kParamViewerMessage: return &message;
        case kParamViewerHeader: return &header;
        case kParamViewerMaxHeader: return &maxHeader;
        case kParamViewerMessageMap: return &messageMap;
        case kParamViewerWrap: return &wrap;
        default: return nullptr;
    }
}

// Expects the clicked flag to hold its new state already. The message map excludes the other three
// contents, and the maximal header needs the header: ticking maxHeader while messageMap is set
// clears messageMap and sets header.
void ViewerParamForm::Click(int id) {
    switch (id) {
        case kParamViewerMessage:
            if (message) messageMap = false;
            break;
        case kParamViewerHeader:
            if (header) messageMap = false;
            if (!header) maxHeader = false;
            break;
        case kParamViewerMaxHeader:
            if (maxHeader) {
                messageMap = false;
                header = true;
            }
            break;
        case kParamViewerMessageMap:
            if (messageMap) message = header = maxHeader = false;
            break;
        default: break;  // wrapping only enables the line-length field
    }
}

bool ViewerParamForm::Accept(AppSettings& settings) const {
    const std::optional<unsigned> lineLength = ParseUnsignedDecimal(lineLengthText);
    // Checked before the first assignment, so a refused form leaves the settings untouched. Both
    // limits are themselves accepted, and the length must be valid even when wrapping is off.
    if (!lineLength || *lineLength < engine::kMinLineLength || *lineLength > engine::kMaxLineLength) return false;
    settings.viewerLineLength = static_cast<int>(*lineLength);
    settings.viewerFixedFont = fixedFont;
    settings.viewerMessage = message;
    settings.viewerHeader = header;
    settings.viewerMaxHeader = maxHeader;
    settings.viewerMessageMap = messageMap;
    settings.viewerWrap = wrap;
    return true;
}

}  // namespace dravlin::frontend
